// autoplay_hook.h — the entry the autopilot registers, so the runner needs no drive code.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

class Engine;

// Plays the levels named by `which` ("3" or "all") from the menu with the autopilot,
// printing one line per level; returns the process exit code.
using AutoplayFn = std::function<int(Engine& engine, const std::string& which, const std::function<bool()>& stepFrame)>;

AutoplayFn& autoplayEntry();
// The content folder the run plays (the autopilot reads its per-level plans there); the
// runner sets it from --content, else it is the folder built with the binary.
std::filesystem::path& autoplayContentDir();
