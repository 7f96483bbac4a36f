// render_bench.cpp — the cost of drawing one frame at 1280×720, 3D pass and UI, in a real
// window: level 11 with its trains running, and every level a few seconds after its start.
// Each prints its draw calls and triangles. Run under a display, e.g.:
//   xvfb-run -a -s "-screen 0 1280x720x24" ./render_bench   (Mesa's software renderer)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "desktop_frontend.h"
#include "drive/autopilot/autoplay.h"
#include "gl_loader.h"
#include "key_controls.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "screenshot.h"

namespace {

constexpr int kLevels = 18;

// One running game with the window. The window is made once and lives as long as the run;
// each level boots the gameplay scene again in it.
struct Game {
    Engine engine;
    tw::render::DesktopFrontEnd* frontEnd = nullptr;
    std::filesystem::path data = std::filesystem::temp_directory_path() / "trackworks-render-bench";
    bool ok = false;

    Game() {
        engine.log().setEcho(false);
        std::filesystem::remove_all(data);
        configureGame(engine, {defaultContentDir(), data});
        installEngineSystems(engine);
        auto owned = std::make_unique<tw::render::DesktopFrontEnd>(engine);
        frontEnd = owned.get();
        tw::render::FrontEndOptions options;
        // TRACKWORKS_MSAA / TRACKWORKS_SHADOW_MAP set the samples and the shadow map's side, and
        // TRACKWORKS_FLUSH_TRIANGLES how many triangles a software rasteriser gets at a time, to
        // weigh what each costs.
        if (const char* v = std::getenv("TRACKWORKS_MSAA")) options.msaaSamples = std::atoi(v);
        if (const char* v = std::getenv("TRACKWORKS_SHADOW_MAP")) options.shadowMapSize = std::atoi(v);
        if (const char* v = std::getenv("TRACKWORKS_FLUSH_TRIANGLES")) options.flushTriangles = std::atol(v);
        options.contentDir = defaultContentDir();
        options.dataDir = data;
        std::string error;
        if (!frontEnd->open(options, &error)) {
            std::fprintf(stderr, "render_bench: %s\n", error.c_str());
            return;
        }
        SDL_GL_SetSwapInterval(0);  // measure drawing, not the display's refresh
        engine.addSystem(std::move(owned));
        ok = true;
    }
    ~Game() { std::filesystem::remove_all(data); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    // Level `n`, its message confirmed, `seconds` into play.
    bool startLevel(int n, float seconds) {
        engine.prefs().setInt("Level_No", n);
        if (!engine.boot(2)) return false;  // GamePlay
        if (Button* gotIt = tw::render::KeyControls::findButton(*engine.activeScene(), {"Got_It"})) gotIt->click();
        frames(static_cast<int>(seconds * 60.0f));
        return true;
    }
};

// Made on first use and destroyed by main() before SDL_Quit: the front end's GL context and
// window must go while SDL is still up (a static left to the exit handlers crashed there).
std::unique_ptr<Game>& gameSlot() {
    static std::unique_ptr<Game> g;
    return g;
}

Game& game() {
    std::unique_ptr<Game>& g = gameSlot();
    if (!g) g = std::make_unique<Game>();
    return *g;
}

// CPU seconds of the whole process, every thread: the software rasteriser's worker threads'
// work shows here even when the shared machine's load stretches the wall time.
double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// TRACKWORKS_BENCH_PICTURES=DIR saves each measured frame as DIR/NAME.png, to set the look
// of two builds side by side.
void savePicture(Game& g, const std::string& name) {
    const char* dir = std::getenv("TRACKWORKS_BENCH_PICTURES");
    if (!dir || !*dir) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(g.frontEnd->window(), &w, &h);
    std::string error;
    if (!tw::render::savePng((std::filesystem::path(dir) / (name + ".png")).string(), tw::render::readFramebuffer(w, h),
                             &error))
        std::fprintf(stderr, "render_bench: %s\n", error.c_str());
}

// `full`: every frame drawn in full, as in play, where something always moves (here the same
// state is drawn again and again, which the renderer would otherwise show again unchanged).
void measure(benchmark::State& state, const std::string& picture, bool full = false) {
    Game& g = game();
    const double cpuStart = processSeconds();
    for (auto _ : state) {
        if (full) g.frontEnd->forgetLastPicture();
        g.frontEnd->renderFrame(g.engine.activeScene());
        tw::gl::Finish();  // count the (software) rasteriser's work too
    }
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["all_threads_cpu_ms"] = (processSeconds() - cpuStart) * 1000.0 / frames;
    savePicture(g, picture);
    const auto& stats = g.frontEnd->renderStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["particles"] = static_cast<double>(g.frontEnd->liveParticles());
    state.counters["reused"] = stats.reused ? 1 : 0;  // nothing changed: the last picture shown again
    state.counters["budget_60fps_ms"] = 1000.0 / 60.0;
}

void BM_DrawLevel11Frame(benchmark::State& state) {
    Game& g = game();
    if (!g.ok || !g.startLevel(11, 8.0f)) {
        state.SkipWithError("no window or level (needs a display)");
        return;
    }
    if (Object* o = g.engine.activeScene()->find("TrainSpeed"))
        if (auto* s = o->getComponent<Slider>()) s->setValue(12.0f);
    g.frames(60);
    measure(state, "level_11_trains", true);
}
// The main menu over its site backdrop, a second after it opens.
void BM_DrawMenuFrame(benchmark::State& state) {
    Game& g = game();
    if (!g.ok || !g.engine.boot(1)) {
        state.SkipWithError("no window or menu (needs a display)");
        return;
    }
    g.frames(60);
    measure(state, "menu", state.range(0) == 1);
}
// /0: the menu as it sits (its backdrop unchanged, the picture reused); /1: drawn in full.
BENCHMARK(BM_DrawMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK(BM_DrawLevel11Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// CPU seconds of the calling thread alone: with software GL that is our code plus the
// driver's vertex work, clipping and binning (the rasteriser's threads are not in it).
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A level played through by its autopilot with every frame drawn, as in play: the machine,
// the camera, trains and traffic move, effects play, the sun's map follows the camera. The
// figures are over the gameplay frames drawn afresh (a paused message shown again unchanged is
// left out, and counted in reused_frames); the picture is the 600th of them.
void BM_PlayLevel(benchmark::State& state) {
    Game& g = game();
    const int level = static_cast<int>(state.range(0));
    if (!g.ok || !g.engine.boot(1)) {
        state.SkipWithError("no window or menu (needs a display)");
        return;
    }
    long frames = 0, rebuilds = 0, reused = 0;
    double mainCpu = 0.0, allCpu = 0.0, worst = 0.0, wall = 0.0;
    for (auto _ : state) {
        const auto step = [&]() {
            const auto wallStart = std::chrono::steady_clock::now();
            const double t0 = threadSeconds(), p0 = processSeconds();
            const bool ok = g.engine.frame(1.0f / 60.0f) && !g.engine.services().app.quitRequested();
            tw::gl::Finish();
            const double spent = threadSeconds() - t0, all = processSeconds() - p0;
            Scene* scene = g.engine.activeScene();
            if (!scene || scene->name() != "GamePlay") return ok;
            const auto& stats = g.frontEnd->renderStats();
            if (stats.reused) {
                ++reused;
                return ok;
            }
            ++frames;
            mainCpu += spent;
            allCpu += all;
            worst = std::max(worst, spent);
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            if (stats.shadowRebuilt) ++rebuilds;
            if (frames == 600) savePicture(g, "play_level_" + std::to_string(level));
            return ok;
        };
        if (autopilot::autoplay(g.engine, defaultContentDir(), std::to_string(level), step) != 0)
            state.SkipWithError("the autopilot did not win the level");
    }
    const double n = static_cast<double>(std::max(frames, 1L));
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["reused_frames"] = static_cast<double>(reused);
    state.counters["main_thread_cpu_ms"] = mainCpu * 1000.0 / n;
    state.counters["worst_main_thread_ms"] = worst * 1000.0;
    state.counters["wall_ms"] = wall * 1000.0 / n;
    state.counters["all_threads_cpu_ms"] = allCpu * 1000.0 / n;
    state.counters["sun_map_redrawn_share"] = static_cast<double>(rebuilds) / n;
}
BENCHMARK(BM_PlayLevel)->Arg(11)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// Every level three seconds after its message is confirmed: its site, machine and markers.
void BM_DrawLevelFrame(benchmark::State& state) {
    Game& g = game();
    if (!g.ok || !g.startLevel(static_cast<int>(state.range(0)), 3.0f)) {
        state.SkipWithError("no window or level (needs a display)");
        return;
    }
    measure(state, "level_" + std::to_string(state.range(0)), true);
}
BENCHMARK(BM_DrawLevelFrame)->DenseRange(1, kLevels)->Unit(benchmark::kMillisecond)->MinTime(0.5);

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
    gameSlot().reset();
    SDL_Quit();
    return 0;
}
