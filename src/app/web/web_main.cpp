// web_main.cpp — the game in a browser page. The same engine and window front end as the
// desktop, driven by the browser's frame callback instead of a loop of our own; content and the
// UI font come from the files packed with the page, progress from a folder the page keeps in
// the browser's persistent storage (web/pre.js mounts it before main runs).
#include <emscripten.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/render/desktop_frontend.h"
#include "app/render/windowed_runner.h"
#include "app/run_options.h"
#include "app/web/web_url_opener.h"
#include "platform/core/engine.h"

namespace {

constexpr const char* kContentDir = "/content";     // --preload-file content@/content
constexpr const char* kDataDir = "/data";           // mounted on IndexedDB by web/pre.js
constexpr const char* kFontFile = "/fonts/ui.ttf";  // --preload-file <font>@/fonts/ui.ttf

// A frame after the tab was hidden for a while would be one long step; the engine caps a
// frame's game time, this keeps the real clock of the overlay sane too.
constexpr double kLongestFrameSeconds = 0.25;

struct WebSession {
    std::unique_ptr<WindowedGame> game;
    double lastFrameMs = 0;
};

WebSession* g_session = nullptr;  // lives until the page goes; the frame callback's argument

// Tells the page how the run ended (web/page.js shows it).
void reportEnd(int code) {
    EM_ASM(
        {
            if (Module['gameEnded']) Module['gameEnded']($0);
        },
        code);
}

void frame(void* arg) {
    auto* session = static_cast<WebSession*>(arg);
    const double now = emscripten_get_now();
    double dt = (now - session->lastFrameMs) / 1000.0;
    session->lastFrameMs = now;
    if (dt < 0 || dt > kLongestFrameSeconds) dt = kLongestFrameSeconds;
    if (stepInteractive(*session->game, static_cast<float>(dt))) return;
    Engine& engine = session->game->engine;
    engine.prefs().saveIfChanged();
    emscripten_cancel_main_loop();
    reportEnd(engine.fatalError().empty() ? 0 : 1);
}

// The page's own arguments come first, so any given in the address (?autoplay=1) win.
std::vector<std::string> withPageDefaults(int argc, char** argv) {
    std::vector<std::string> args{argc > 0 ? argv[0] : "trackworks", "--content", kContentDir, "--data-dir", kDataDir};
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

}  // namespace

// Called by the page when it is hidden (another tab, the phone locked): held controls let go,
// a running level pauses through its own pause button, and progress is written out.
extern "C" EMSCRIPTEN_KEEPALIVE void trackworks_page_hidden() {
    if (!g_session) return;
    WindowedGame& game = *g_session->game;
    game.frontEnd->pollEvents();  // SDL has queued the window's "hidden" event; the front end pauses on it
    game.engine.prefs().saveIfChanged();
}

int main(int argc, char** argv) {
    std::vector<std::string> args = withPageDefaults(argc, argv);
    std::vector<char*> argvWithDefaults;
    for (std::string& a : args) argvWithDefaults.push_back(a.data());
    RunOptions options;
    std::string error;
    if (!parseRunOptions(static_cast<int>(argvWithDefaults.size()), argvWithDefaults.data(), options, error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), usageText());
        reportEnd(2);
        return 2;
    }
    options.headless = false;  // the page always draws; the canvas size comes from the page
    options.width.reset();
    options.height.reset();

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "cannot start: %s\n", SDL_GetError());
        reportEnd(1);
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) std::fprintf(stderr, "no audio: %s\n", SDL_GetError());

    WindowedGameSetup setup;
    setup.makeUrlOpener = [](Log& log) { return std::make_unique<WebUrlOpener>(&log); };
    setup.fontFiles = {kFontFile};
    std::unique_ptr<WindowedGame> game = openWindowedGame(options, setup, error);
    if (!game) {
        std::fprintf(stderr, "%s\n", error.c_str());
        reportEnd(1);
        return 1;
    }
    if (game->scripted) {
        // A scenario or the autopilot runs to its end at once (the page waits, so its frames
        // are not drawn), then the game stays on screen where the run left it.
        game->frontEnd->setDrawing(false);
        const int code = runScriptedInWindow(*game, options, [] { return true; });
        game->frontEnd->setDrawing(true);
        game->engine.prefs().saveIfChanged();
        std::printf("scripted run ended with %d\n", code);
        std::fflush(stdout);
        EM_ASM(
            {
                if (Module['scriptEnded']) Module['scriptEnded']($0);
            },
            code);
    }

    g_session = new WebSession{std::move(game), emscripten_get_now()};
    EM_ASM({
        if (Module['gameStarted']) Module['gameStarted']();
    });
    // 0: the browser's own frame rate (requestAnimationFrame); main returns and the page runs on.
    emscripten_set_main_loop_arg(frame, g_session, 0, false);
    return 0;
}
