// monkey.h — a monkey player: random taps, holds, drags and multi-finger touches on the live
// controls of every laid-out level, seeded, written down as a scenario file that replays it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/run_options.h"

class Engine;

struct MonkeyOptions {
    unsigned seed = 1;
    std::string levels = "all";    // "all" (every laid-out level) or "3" or "3,15"
    double minutes = 2.0;          // game minutes of random play per level
    std::filesystem::path record;  // folder for the scenario files (default: the data folder)
    double hangSeconds = 0;        // wall seconds before a level counts as hung; 0: from `minutes`
};

class Prefs;

// The soak's progress rule: a level once unlocked stays unlocked and no unlock key
// disappears. `seen` keeps the highest value of each key so far; returns what broke, or "".
std::string progressWentBack(const Prefs& prefs, std::map<std::string, int32_t>& seen);

// The levels whose root in the gameplay scene holds anything: the ones laid out so far.
std::vector<int> laidOutLevels(const std::filesystem::path& contentDir, std::string& error);

// One level: from the splash to the level, then random play. Every action goes through the
// scenario language and is written to `scenarioFile` before it runs (so a crash leaves the
// file that replays it). Fails (returns 1) when a scene fails to load or a progress key goes
// backwards; prints what went wrong.
int playMonkeyLevel(Engine& engine, const MonkeyOptions& options, int level, const std::filesystem::path& scenarioFile,
                    const std::function<bool()>& stepFrame);

// The whole soak: every level of `options.levels` in a process of its own (`self` is this
// binary), each watched for a crash, a sanitizer report or a hang. Returns the exit code.
int runMonkey(const RunOptions& run, const MonkeyOptions& options, const std::filesystem::path& self);
