// Loading the gameplay scene again and again, as every level start, restart and "Next" does:
// the whole load from the content files to a set-up, started scene, warm (files seen before);
// and cold, as the first load of a run: every content file read, parsed and expanded again.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/game_setup.h"
#include "platform/content/parsed_files.h"
#include "app/scenario_hooks.h"
#include "platform/core/engine.h"

namespace {

// range(0): 1 = cold (the parsed files forgotten before each load), 0 = warm.
void BM_LoadGameplay(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("trackworks-load-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    {
        Engine engine;
        engine.log().setEcho(false);
        configureGame(engine, {TRACKWORKS_BENCH_CONTENT_DIR, data});
        installEngineSystems(engine);
        engine.prefs().setInt("Level_No", 15);
        if (!engine.boot(2)) {
            state.SkipWithError(engine.fatalError().c_str());
            return;
        }
        engine.frame(1.0f / 60.0f);
        for (auto _ : state) {
            if (cold) ParsedFiles::shared().clear();
            engine.scenes().loadScene(2);
            engine.frame(1.0f / 60.0f);  // the load happens at the frame's end; set-up and start follow
            engine.frame(1.0f / 60.0f);
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LoadGameplay)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
