// Loading the gameplay scene again and again, as every level start, restart and "Next" does:
// the whole load from the content files to a set-up, started scene, warm (files seen before).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "platform/core/engine.h"

namespace {

void BM_LoadGameplay(benchmark::State& state) {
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
            engine.scenes().loadScene(2);
            engine.frame(1.0f / 60.0f);  // the load happens at the frame's end; set-up and start follow
            engine.frame(1.0f / 60.0f);
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LoadGameplay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
