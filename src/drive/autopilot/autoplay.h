// autoplay.h — `--autoplay LEVEL|all`: the autopilot plays levels from the menu through each win.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

class Engine;

namespace autopilot {

// Plays the levels named by `which` ("15", "1,2,9" or "all": every level with a plan) with
// the plans of `contentDir`/autopilot, printing one line per level, and returns the process
// exit code. `stepFrame` runs one frame of the game; false means the game stopped.
int autoplay(Engine& engine, const std::filesystem::path& contentDir, const std::string& which,
             const std::function<bool()>& stepFrame);

}  // namespace autopilot
