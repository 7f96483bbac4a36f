// What a frame costs by what is live, not by what the scene holds: the same 200 live objects
// alone, and beside ten times as many inactive ones (other levels, hidden panels, spares).
// And the UI's draw order in the real gameplay scene, which the front end asks for every frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/widget.h"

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

// The widgets of the gameplay scene (level 15 open, all eighteen levels loaded) in the order
// they are drawn and hit: what the front end's UI pass starts every frame with.
void BM_WidgetDrawOrder(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("trackworks-frame-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    Engine engine;
    engine.log().setEcho(false);
    configureGame(engine, {TRACKWORKS_BENCH_CONTENT_DIR, data});
    engine.prefs().setInt("Level_No", 14);
    engine.services().ads->initialize();
    if (!engine.boot(2)) {
        state.SkipWithError(("cannot boot: " + engine.fatalError()).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);
    size_t widgets = 0;
    for (auto _ : state) widgets = widgetObjectsInDrawOrder(*engine.activeScene()).size();
    state.SetLabel(std::to_string(widgets) + " live widget objects");
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_WidgetDrawOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
