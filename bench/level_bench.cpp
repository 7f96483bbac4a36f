// Every level with an autopilot plan, played by the autopilot from the menu to its win on the
// real content: the mean cost of a whole headless frame, and of Bullet's own simulation steps
// inside those same frames (our trigger and contact bookkeeping counts on the frame's side), so
// the cost of everything around physics shows as one ratio per level.
// A level that gains a plan is measured with no edit here.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>

#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "drive/autopilot/pilot.h"
#include "drive/autopilot/plan.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "shell/progress.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::filesystem::path kContent = TRACKWORKS_BENCH_CONTENT_DIR;

void BM_LevelFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("trackworks-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        Engine engine;
        engine.log().setEcho(false);
        configureGame(engine, {kContent, data});
        installEngineSystems(engine);
        engine.prefs().setInt(progress::unlockedKey(level), 1);
        autopilot::Plan plan;
        std::string why;
        if (!engine.boot(1) || !autopilot::loadPlan(autopilot::planFile(kContent, level), plan, why)) {
            state.SkipWithError(("cannot start: " + engine.fatalError() + why).c_str());
            return;
        }
        PhysicsSystem& physics = PhysicsSystem::of(engine);
        double frameSeconds = 0.0;
        long frames = 0;
        bool timing = false;  // only frames of the gameplay scene count
        autopilot::Pilot pilot(engine, [&] {
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = engine.frame(kFrame);
            if (timing) {
                frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                ++frames;
            }
            return ok;
        });
        if (!pilot.openFromMenu(level, why)) {
            state.SkipWithError(("cannot open the level: " + why).c_str());
            return;
        }
        timing = true;
        physics.setProfiling(true);
        const autopilot::Pilot::Result r = pilot.play(plan);
        if (!r.won) {
            state.SkipWithError(("not won: " + r.why).c_str());
            return;
        }
        state.SetIterationTime(frameSeconds);
        const double frameUs = frameSeconds * 1e6 / double(frames);
        const double bulletUs = physics.bulletSeconds() * 1e6 / double(frames);
        state.counters["frames"] = double(frames);
        state.counters["frame_us"] = frameUs;
        state.counters["bullet_us/frame"] = bulletUs;
        // Bullet's queries (a chase camera's sweep) are not the step: shown apart.
        state.counters["queries_us/frame"] = physics.querySeconds() * 1e6 / double(frames);
        // A frame against the Bullet work it holds: 1.0 would be nothing but physics.
        state.counters["frame/bullet"] = frameUs / bulletUs;
        physics.setProfiling(false);
    }
    std::filesystem::remove_all(data);
}

void registerLevelsWithPlans() {
    auto* bench = benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame);
    // Each run is one whole play of the level; the median of five evens out a noisy machine.
    bench->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    for (int level = progress::kFirstLevel; level <= progress::kLastLevel; ++level)
        if (std::filesystem::exists(autopilot::planFile(kContent, level))) bench->Arg(level);
}

}  // namespace

int main(int argc, char** argv) {
    registerLevelsWithPlans();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
