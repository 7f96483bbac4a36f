// Level 15 (the drill crane) on the real content: one whole frame, and one step of the same
// Bullet world alone, so the cost of everything around physics shows side by side.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "drive/drive_input.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The gameplay scene on level 15, the crane rolling toward its drill zone.
struct Level15 {
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("trackworks-bench-" + std::to_string(::getpid()));
    Engine engine;
    bool ok = false;

    Level15() {
        engine.log().setEcho(false);
        std::filesystem::remove_all(data);
        configureGame(engine, {TRACKWORKS_BENCH_CONTENT_DIR, data});
        installEngineSystems(engine);
        engine.prefs().setInt("Level_No", 15);
        ok = engine.boot(2);
        if (!ok) return;
        for (int i = 0; i < 30; ++i) engine.frame(kFrame);  // set-up, first steps
        if (DriveInput* in = DriveInput::find(*engine.activeScene())) in->Accelerate_Down();
        for (int i = 0; i < 30; ++i) engine.frame(kFrame);
    }
    ~Level15() { std::filesystem::remove_all(data); }
};

void BM_Level15Frame(benchmark::State& state) {
    Level15 level;
    if (!level.ok) {
        state.SkipWithError(level.engine.fatalError().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(level.engine.frame(kFrame));
    state.counters["physics steps/frame"] = kFrame / 0.02f;
}
BENCHMARK(BM_Level15Frame)->Unit(benchmark::kMicrosecond);

void BM_Level15BulletStepAlone(benchmark::State& state) {
    Level15 level;
    if (!level.ok) {
        state.SkipWithError(level.engine.fatalError().c_str());
        return;
    }
    physics::PhysicsWorld& world = PhysicsSystem::of(level.engine).world();
    for (auto _ : state) benchmark::DoNotOptimize(&world.step(0.02f));
}
BENCHMARK(BM_Level15BulletStepAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
