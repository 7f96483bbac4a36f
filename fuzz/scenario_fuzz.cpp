// scenario_fuzz.cpp — any bytes as a scenario file, played on the real game from the menu
// (a few seconds of game time at most): it passes or stops at "FAIL line N: ...", never a
// crash, a sanitizer report or a hang.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "app/scenario_runner.h"
#include "fuzz_support.h"
#include "platform/core/engine.h"

namespace fs = std::filesystem;

namespace {
constexpr int kFrameBudget = 600;  // ten seconds of game per input, then the run stops
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = fuzz::scratch() / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    Engine engine;
    engine.log().setEcho(false);
    configureGame(engine, {TRACKWORKS_FUZZ_CONTENT_DIR, dir});
    installEngineSystems(engine);
    if (!engine.boot(1)) fuzz::broken("the menu did not load: " + engine.fatalError());

    int frames = 0;
    ScenarioRunner runner(engine, scenarioHooks(engine, [&engine, &frames]() {
                              return ++frames <= kFrameBudget && engine.frame(1.0f / 60.0f);
                          }));
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string failure;
    if (!runner.run(in, failure) && failure.rfind("FAIL line ", 0) != 0)
        fuzz::broken("a failure without its line: " + failure);
    engine.prefs().saveIfChanged();
    return 0;
}
