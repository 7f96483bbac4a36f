/*
 * Plays the game in an SDL window, from starting SDL to saving the preferences at the end.
 * runWindowed prepares SDL and the signal handler, has openWindowedGame assemble the engine,
 * services and front end, then passes the game to a real-time loop or a scripted one with a fixed
 * time step. Both loops poll window events before an engine frame, and both stop on g_stopSignal,
 * the flag set by the signal handler. The game must be destroyed before SDL_Quit, so it lives in
 * an inner block.
 */
#include "windowed_runner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL.h>

#include "app/game_setup.h"
#include "app/headless_runner.h"
#include "app/scenario_hooks.h"
#include "app/scripted_run.h"
#include "desktop_frontend.h"
#include "desktop_services.h"
#include "platform/core/engine.h"

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;  // SIGINT / SIGTERM arrived: save and leave

// Only sets the flag, because file writes are not async-signal-safe; runWindowed does the saving
// once its loop has returned.
extern "C" void onStopSignal(int) { g_stopSignal = 1; }

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Scripted frames advance by this step however long they take to draw, so a wait of 2 seconds is
// 120 frames on any machine.
constexpr float kScriptedFrameTime = 1.0f / 60.0f;
constexpr long kGalleryFirstShot = 150;  // frames into a scene: past the fade-in and the message
constexpr long kGalleryWorkEvery = 480;  // frames between the pictures of a level at work
constexpr int kGalleryMenuFrames = 90;   // the menu stands untouched this long before its picture
constexpr int kGalleryWorkShots = 2;     // scenarios and the autopilot stay deterministic

// Sleeps out the rest of the frame when vsync did not already hold us back.
void paceFrame(Uint64 frameStart, int targetFrameRate) {
    const double period = 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // SDL_Delay takes whole milliseconds and the cast rounds down. At 60 frames a second with 5 ms
    // spent, 11.67 ms remain and the delay is 11.
    if (spent < period - 0.001) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
}

int runInteractive(WindowedGame& game) {
    Uint64 last = SDL_GetPerformanceCounter();
    while (!g_stopSignal) {
        const Uint64 start = SDL_GetPerformanceCounter();
        // Measured from start to start, so it includes the sleep in paceFrame; the first frame
        // gets almost zero.
        const float dt =
            static_cast<float>(static_cast<double>(start - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = start;
        // A quit and a fatal error both end the step with false; the error text tells them apart
        // and decides the exit code.
        if (!stepInteractive(game, dt)) return game.engine.fatalError().empty() ? 0 : 1;
        paceFrame(start, game.engine.services().app.targetFrameRate);
    }
    return 0;
}

}  // namespace

std::unique_ptr<WindowedGame> openWindowedGame(const RunOptions& options, const WindowedGameSetup& setup,
                                               std::string& error) {
    auto game = std::make_unique<WindowedGame>();
    Engine& engine = game->engine;
    game->scripted = !options.scenario.empty() || !options.autoplay.empty();
    configureGame(engine, {options.contentDir, options.dataDir});
    if (!game->scripted) {
        // Scripted runs keep the recording services: no dialog to answer, no browser opened.
        auto desktopConsent = std::make_unique<DesktopConsentTool>(options.dataDir, &engine.log());
        // Taken before the move, since the services own the tool afterwards. It stays null in a
        // scripted run.
        game->consent = desktopConsent.get();
        engine.services().consent = std::move(desktopConsent);
        engine.services().analytics = std::make_unique<DesktopAnalytics>(options.dataDir);
        if (setup.makeUrlOpener) engine.services().urls = setup.makeUrlOpener(engine.log());
    }
    installEngineSystems(engine);

    tw::render::FrontEndOptions fe;
    fe.width = options.width.value_or(1280);
    fe.height = options.height.value_or(720);
    fe.contentDir = options.contentDir;
    fe.dataDir = options.dataDir;
    fe.fontFiles = setup.fontFiles;
    fe.safeArea = {options.safeArea[0], options.safeArea[1], options.safeArea[2], options.safeArea[3]};
    // An unset option leaves the front end's own default in place, which keeps it distinct from an
    // explicit 0.
    if (options.msaaSamples) fe.msaaSamples = *options.msaaSamples;
    fe.gpuShaders = options.gpuShaders;
    if (const char* dump = std::getenv("TRACKWORKS_UI_DUMP"); dump && *dump) fe.uiDumpFile = dump;
    auto owned = std::make_unique<tw::render::DesktopFrontEnd>(engine);
    game->frontEnd = owned.get();
    // On failure `owned` is destroyed before `game`, being declared later, so the engine it was
    // built on still exists at that point.
    if (!owned->open(fe, &error)) {
        error = "cannot open the window: " + error;
        return nullptr;
    }
    owned->setConsentTool(game->consent);
    if (game->scripted && owned->overlay()) owned->overlay()->setAutoClose(true);
    // Ownership passes to the engine here, before boot, so the front end is already one of its
    // systems when the first scene loads.
    engine.addSystem(std::move(owned));

    if (!engine.boot(0)) {
        error = engine.fatalError();
        return nullptr;
    }
    if (game->consent) game->consent->askIfUnanswered();
    return game;
}

bool stepInteractive(WindowedGame& game, float dt) {
    Engine& engine = game.engine;
    // Quit is tested before and after the engine frame: here for a request made between steps,
    // below for one made during the frame.
    if (engine.services().app.quitRequested() || !game.frontEnd->pollEvents()) return false;
    if (!engine.frame(dt)) {
        std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
        return false;
    }
    return !engine.services().app.quitRequested();
}

int runScriptedInWindow(WindowedGame& game, const RunOptions& options, const std::function<bool()>& keepGoing) {
    Engine& engine = game.engine;
    tw::render::DesktopFrontEnd& frontEnd = *game.frontEnd;
    auto stepFrame = [&]() {
        // The stop test comes first, so a signal ends the run without another event poll or frame.
        if (!keepGoing() || !frontEnd.pollEvents()) return false;
        return engine.frame(kScriptedFrameTime) && !engine.services().app.quitRequested();
    };
    const auto dir = options.screenshotDir.empty() ? options.dataDir : options.screenshotDir;
    auto screenshot = [&frontEnd, &engine, dir](const std::string& name) {
        // The error code only keeps create_directories from throwing. A picture that cannot be
        // written is logged and the run goes on.
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string why;
        if (!frontEnd.screenshot(dir / (name + ".png"), &why)) engine.log().error("screenshot: " + why);
    };
    if (options.autoplay.empty() || options.screenshotDir.empty())
        return runScripted(engine, options, stepFrame, screenshot);

    // The gallery: the autopilot's run with a picture of the menu and of every level at its
    // start and at its work. Only those frames are drawn, so a whole run stays cheap.
    frontEnd.setDrawOnlyScreenshots(true);
    std::string lastScene;
    long sceneFrames = 0;
    int shotsInLevel = 0;
    bool menuShot = false;
    auto galleryStep = [&]() {
        if (!stepFrame()) return false;
        Scene* scene = engine.activeScene();
        const std::string name = scene ? scene->name() : "";
        if (name == "MainMenu" && !menuShot) {
            // The first time the menu opens, before the autopilot's first press: its main panel
            // with nothing over it but the banners, as a player first sees it.
            menuShot = true;
            // These frames run inside one call of the step, so the caller gets no turn before the
            // picture. They last 90 / 60 = 1.5 seconds of game time and count as a single frame in
            // sceneFrames.
            for (int i = 0; i < kGalleryMenuFrames; ++i)
                if (!stepFrame()) return false;
            screenshot("menu");
        }
        if (name != lastScene) {
            lastScene = name;
            sceneFrames = 0;
            shotsInLevel = 0;
        }
        ++sceneFrames;
        if (name != "GamePlay") return true;
        const std::string level = "level_" + std::to_string(engine.prefs().getInt("Level_No"));
        if (sceneFrames == kGalleryFirstShot) screenshot(level + "_start");
        // With 150 and 480 the work pictures fall on frames 630 and 1110 of the scene. The first
        // test keeps out frame 150 itself, where the remainder is also 0.
        if (sceneFrames > kGalleryFirstShot && (sceneFrames - kGalleryFirstShot) % kGalleryWorkEvery == 0 &&
            shotsInLevel < kGalleryWorkShots)
            screenshot(level + "_work_" + std::to_string(++shotsInLevel));
        return true;
    };
    return runScripted(engine, options, galleryStep, screenshot);
}

int runWindowed(const RunOptions& options) {
    // Has to precede SDL_Init, which would otherwise install SDL's own handlers for SIGINT and
    // SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours save the progress first
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "no display (%s): playing headless\n", SDL_GetError());
        RunOptions headless = options;
        headless.headless = true;
        // Nobody can play without a display, so a run with no script gets the autopilot on all
        // levels; a given scenario or autoplay is kept.
        if (headless.scenario.empty() && headless.autoplay.empty()) headless.autoplay = "all";
        return runHeadless(headless);
    }
    // Started apart from video, so a failure here costs the sound and not the window.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
    installStopSignals();

    int code = 0;
    {
        std::string error;
        WindowedGameSetup setup;
        setup.makeUrlOpener = [](Log& log) { return std::make_unique<DesktopUrlOpener>(&log); };
        std::unique_ptr<WindowedGame> game = openWindowedGame(options, setup, error);
        if (!game) {
            std::fprintf(stderr, "%s\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        if (game->scripted) code = runScriptedInWindow(*game, options, [] { return !g_stopSignal; });
        else code = runInteractive(*game);
        // Reached after a quit, a fatal error or a stop signal alike, because the loops return
        // instead of exiting.
        game->engine.prefs().saveIfChanged();
        if (g_stopSignal) std::fprintf(stderr, "stopped by signal; progress saved\n");
    }
    SDL_Quit();
    return code;
}
