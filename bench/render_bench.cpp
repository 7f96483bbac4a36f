// render_bench.cpp — the cost of drawing one frame of level 11 (trains running) at 1280×720,
// 3D pass and UI, in a real window. Run under a display, e.g.:
//   xvfb-run -a -s "-screen 0 1280x720x24" ./render_bench   (Mesa's software renderer)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include <SDL.h>

#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "desktop_frontend.h"
#include "gl_loader.h"
#include "key_controls.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace {

// One running game with the window, in level 11 with its trains under way.
struct Level11 {
    Engine engine;
    tw::render::DesktopFrontEnd* frontEnd = nullptr;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "trackworks-render-bench";
    bool ok = false;

    Level11() {
        engine.log().setEcho(false);
        std::filesystem::remove_all(data);
        configureGame(engine, {defaultContentDir(), data});
        installEngineSystems(engine);
        auto owned = std::make_unique<tw::render::DesktopFrontEnd>(engine);
        frontEnd = owned.get();
        tw::render::FrontEndOptions options;
        options.contentDir = defaultContentDir();
        options.dataDir = data;
        std::string error;
        if (!frontEnd->open(options, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return;
        }
        SDL_GL_SetSwapInterval(0);  // measure drawing, not the display's refresh
        engine.addSystem(std::move(owned));
        engine.prefs().setInt("Level_No", 11);
        if (!engine.boot(2)) return;  // GamePlay
        if (Button* gotIt = tw::render::KeyControls::findButton(*engine.activeScene(), {"Got_It"})) gotIt->click();
        for (int i = 0; i < 60 * 8; ++i) engine.frame(1.0f / 60.0f);  // past the horn
        if (Object* o = engine.activeScene()->find("TrainSpeed"))
            if (auto* s = o->getComponent<Slider>()) s->setValue(12.0f);
        for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
        ok = true;
    }
    ~Level11() { std::filesystem::remove_all(data); }
};

void BM_DrawLevel11Frame(benchmark::State& state) {
    static Level11 game;
    if (!game.ok) {
        state.SkipWithError("no window or level (needs a display)");
        return;
    }
    for (auto _ : state) {
        game.frontEnd->renderFrame(game.engine.activeScene());
        tw::gl::Finish();  // count the (software) rasteriser's work too
    }
    const auto& stats = game.frontEnd->renderStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["budget_60fps_ms"] = 1000.0 / 60.0;
}
BENCHMARK(BM_DrawLevel11Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "render_bench needs a display: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
