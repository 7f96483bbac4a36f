#include "app/headless_runner.h"

#include <cstdio>

#include "app/game_setup.h"
#include "app/monkey.h"
#include "app/scenario_hooks.h"
#include "app/scripted_run.h"
#include "platform/core/engine.h"

namespace {
constexpr int kPlainStartFrames = 60 * 4;  // splash (2 s) and a moment of the menu
}

int runHeadless(const RunOptions& options) {
    if (options.monkeySeed && options.monkeyScenario.empty()) {
        // The soak: each level in a process of its own, watched from here.
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        MonkeyOptions monkey{*options.monkeySeed, options.monkeyLevels, options.monkeyMinutes, options.monkeyRecord};
        return runMonkey(options, monkey, ec ? std::filesystem::path("trackworks") : self);
    }
    Engine engine;
    configureGame(engine, {options.contentDir, options.dataDir});
    installEngineSystems(engine);
    if (!engine.boot(0)) {
        std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
        return 1;
    }
    auto stepFrame = [&engine]() { return engine.frame(kHeadlessFrameTime) && !engine.services().app.quitRequested(); };

    int code = 0;
    if (!options.scenario.empty() || !options.autoplay.empty() || options.monkeySeed) {
        code = runScripted(engine, options, stepFrame);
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
    // Written while the engine is torn down; the store waits for it when it goes.
    engine.prefs().saveSoon();
    return code;
}
