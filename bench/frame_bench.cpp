// What a frame costs by what is live, not by what the scene holds: the same 200 live objects
// alone, and beside ten times as many inactive ones (other levels, hidden panels, spares).
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

// A little per-frame work, as a typical component does.
struct Spinner : Behaviour {
    float angle = 0.0f;
    void update() override { angle += 90.0f * engine().time().deltaTime; }
};

void BM_FrameWithInactive(benchmark::State& state) {
    constexpr int kLive = 200;
    const int inactivePerLive = static_cast<int>(state.range(0));
    Engine engine;
    engine.log().setEcho(false);
    engine.scenes().setBuildList({{"Bench", ""}});
    engine.scenes().setBuilder([inactivePerLive](Engine& e, const SceneEntry&, int index, std::string&) {
        auto s = std::make_unique<Scene>(e, "Bench", index);
        Object& live = s->createObject("Live");
        for (int i = 0; i < kLive; ++i) s->createObject("Part", &live).addComponent<Spinner>();
        for (int level = 0; level < inactivePerLive; ++level) {
            Object& hidden = s->createObject("Level");
            hidden.setActive(false);
            for (int i = 0; i < kLive; ++i) s->createObject("Part", &hidden).addComponent<Spinner>();
        }
        return s;
    });
    if (!engine.boot(0)) {
        state.SkipWithError("cannot boot");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.frame(1.0f / 60.0f));
    state.SetLabel(std::to_string(kLive * inactivePerLive) + " inactive");
}
BENCHMARK(BM_FrameWithInactive)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
