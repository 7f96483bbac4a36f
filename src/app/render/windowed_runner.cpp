#include "windowed_runner.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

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

extern "C" void onStopSignal(int) { g_stopSignal = 1; }

void installStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

constexpr float kScriptedFrameTime = 1.0f / 60.0f;  // scenarios and the autopilot stay deterministic

// Sleeps out the rest of the frame when vsync did not already hold us back.
void paceFrame(Uint64 frameStart, int targetFrameRate) {
    const double period = 1.0 / (targetFrameRate > 0 ? targetFrameRate : 60);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / SDL_GetPerformanceFrequency();
    if (spent < period - 0.001) SDL_Delay(static_cast<Uint32>((period - spent) * 1000.0));
}

int runInteractive(Engine& engine, tw::render::DesktopFrontEnd& frontEnd) {
    Uint64 last = SDL_GetPerformanceCounter();
    while (!g_stopSignal && !engine.services().app.quitRequested()) {
        if (!frontEnd.pollEvents()) break;
        const Uint64 start = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(start - last) / SDL_GetPerformanceFrequency());
        last = start;
        if (!engine.frame(dt)) {
            std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
            return 1;
        }
        paceFrame(start, engine.services().app.targetFrameRate);
    }
    return 0;
}

}  // namespace

int runWindowed(const RunOptions& options) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // ours save the progress first
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "no display (%s): playing headless\n", SDL_GetError());
        RunOptions headless = options;
        headless.headless = true;
        if (headless.scenario.empty() && headless.autoplay.empty()) headless.autoplay = "all";
        return runHeadless(headless);
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
    installStopSignals();

    const bool scripted = !options.scenario.empty() || !options.autoplay.empty();
    int code = 0;
    {
        Engine engine;
        configureGame(engine, {options.contentDir, options.dataDir});
        DesktopConsentTool* consent = nullptr;
        if (!scripted) {
            // Scripted runs keep the recording services: no dialog to answer, no browser opened.
            auto desktopConsent = std::make_unique<DesktopConsentTool>(options.dataDir, &engine.log());
            consent = desktopConsent.get();
            engine.services().consent = std::move(desktopConsent);
            engine.services().analytics = std::make_unique<DesktopAnalytics>(options.dataDir);
            engine.services().urls = std::make_unique<DesktopUrlOpener>(&engine.log());
        }
        installEngineSystems(engine);

        tw::render::FrontEndOptions fe;
        fe.width = options.width.value_or(1280);
        fe.height = options.height.value_or(720);
        fe.contentDir = options.contentDir;
        fe.dataDir = options.dataDir;
        if (const char* dump = std::getenv("TRACKWORKS_UI_DUMP"); dump && *dump) fe.uiDumpFile = dump;
        auto owned = std::make_unique<tw::render::DesktopFrontEnd>(engine);
        tw::render::DesktopFrontEnd& frontEnd = *owned;
        std::string error;
        if (!frontEnd.open(fe, &error)) {
            std::fprintf(stderr, "cannot open the window: %s\n", error.c_str());
            SDL_Quit();
            return 1;
        }
        frontEnd.setConsentTool(consent);
        if (scripted && frontEnd.overlay()) frontEnd.overlay()->setAutoClose(true);
        engine.addSystem(std::move(owned));

        if (!engine.boot(0)) {
            std::fprintf(stderr, "%s\n", engine.fatalError().c_str());
            code = 1;
        } else if (!scripted) {
            if (consent) consent->askIfUnanswered();
            code = runInteractive(engine, frontEnd);
        } else {
            auto stepFrame = [&]() {
                if (g_stopSignal || !frontEnd.pollEvents()) return false;
                return engine.frame(kScriptedFrameTime) && !engine.services().app.quitRequested();
            };
            const auto dir = options.screenshotDir.empty() ? options.dataDir : options.screenshotDir;
            auto screenshot = [&frontEnd, &engine, dir](const std::string& name) {
                std::error_code ec;
                std::filesystem::create_directories(dir, ec);
                std::string why;
                if (!frontEnd.screenshot(dir / (name + ".png"), &why)) engine.log().error("screenshot: " + why);
            };
            code = runScripted(engine, options, stepFrame, screenshot);
        }
        engine.prefs().saveIfChanged();
        if (g_stopSignal) std::fprintf(stderr, "stopped by signal; progress saved\n");
    }
    SDL_Quit();
    return code;
}
