#include "app/headless_runner.h"

#include <cstdio>
#include <fstream>

#include "app/autoplay_hook.h"
#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "app/scenario_runner.h"
#include "platform/core/engine.h"

AutoplayFn& autoplayEntry() {
    static AutoplayFn entry;
    return entry;
}

std::filesystem::path& autoplayContentDir() {
    static std::filesystem::path dir = defaultContentDir();
    return dir;
}

namespace {
constexpr int kPlainStartFrames = 60 * 4;  // splash (2 s) and a moment of the menu
}

int runHeadless(const RunOptions& options) {
    Engine engine;
    configureGame(engine, {options.contentDir, options.dataDir});
    installEngineSystems(engine);
    if (!engine.boot(0)) {
        std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
        return 1;
    }
    auto stepFrame = [&engine]() { return engine.frame(kHeadlessFrameTime) && !engine.services().app.quitRequested(); };

    int code = 0;
    if (!options.scenario.empty()) {
        std::ifstream in(options.scenario);
        if (!in) {
            std::fprintf(stderr, "cannot read scenario %s\n", options.scenario.c_str());
            return 2;
        }
        ScenarioRunner runner(engine, scenarioHooks(engine, stepFrame));
        std::string failure;
        if (runner.run(in, failure)) {
            std::printf("scenario passed\n");
        } else {
            std::printf("%s\n", failure.c_str());
            code = 1;
        }
    } else if (!options.autoplay.empty()) {
        if (!autoplayEntry()) {
            std::fprintf(stderr, "this build has no autopilot\n");
            return 2;
        }
        autoplayContentDir() = options.contentDir;
        code = autoplayEntry()(engine, options.autoplay, stepFrame);
    } else {
        for (int i = 0; i < kPlainStartFrames; ++i)
            if (!stepFrame()) break;
        if (!engine.fatalError().empty()) {
            std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
            code = 1;
        } else {
            std::printf("started: scene %s after %ld frames\n", engine.activeScene()->name().c_str(),
                        engine.time().frameCount);
        }
    }
    engine.prefs().saveIfChanged();
    return code;
}
