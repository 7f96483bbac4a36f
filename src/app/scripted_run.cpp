/*
 * Drives a booted game without a player in one of three ways: a scenario file comes first, then a
 * monkey seed, and autoplay is what remains when neither is given. Whichever driver is chosen gets
 * the caller's stepFrame, and its result becomes the return value. Only the scenario branch uses
 * screenshot.
 */
#include "app/scripted_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/monkey.h"
#include "app/scenario_hooks.h"
#include "app/scenario_runner.h"
#include "drive/autopilot/autoplay.h"
#include "platform/core/engine.h"
#include "shell/progress.h"

int runScripted(Engine& engine, const RunOptions& options, const std::function<bool()>& stepFrame,
                std::function<void(const std::string& name)> screenshot) {
    if (!options.scenario.empty()) {
        // With an error code the check does not throw: a missing path reads as no folder and is
        // reported by the open test below.
        std::error_code ec;
        if (std::filesystem::is_directory(options.scenario, ec)) {
            // A folder opens as an empty stream on Linux: it must not read as a passed run.
            std::fprintf(stderr, "cannot read scenario %s: it is a folder\n", options.scenario.c_str());
            return 2;
        }
        std::ifstream in(options.scenario);
        if (!in) {
            std::fprintf(stderr, "cannot read scenario %s\n", options.scenario.c_str());
            return 2;
        }
        ScenarioRunner::Hooks hooks = scenarioHooks(engine, stepFrame);
        // Must be set before the runner is built, since the runner takes its hooks by value.
        hooks.screenshot = std::move(screenshot);
        ScenarioRunner runner(engine, hooks);
        std::string failure;
        if (!runner.run(in, failure)) {
            std::printf("%s\n", failure.c_str());
            return 1;
        }
        std::printf("scenario passed\n");
        return 0;
    }
    if (options.monkeySeed) {
        MonkeyOptions monkey{*options.monkeySeed, options.monkeyLevels, options.monkeyMinutes, options.monkeyRecord};
        int level = 0;
        // Text that does not parse as one level name ends the run here, before any frame is
        // stepped.
        if (!progress::parseLevelName(options.monkeyLevels, level)) {
            std::fprintf(stderr, "--monkey-scenario plays one level: --levels N\n");
            return 2;
        }
        return playMonkeyLevel(engine, monkey, level, options.monkeyScenario, stepFrame);
    }
    return autopilot::autoplay(engine, options.contentDir, options.autoplay, stepFrame);
}
