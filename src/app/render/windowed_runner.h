// windowed_runner.h — runs the game in a desktop window: interactive play, or a scenario or
// the autopilot drawn on screen (with screenshots). Falls back to headless without a display.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/run_options.h"
#include "platform/core/engine.h"

class DesktopConsentTool;
class UrlOpener;
namespace tw::render {
class DesktopFrontEnd;
}

// Returns the process exit code.
int runWindowed(const RunOptions& options);

// One game on screen: the engine with its services and the front end that draws it. The
// desktop loop and a frame-callback loop (the browser's) both drive it a frame at a time.
struct WindowedGame {
    Engine engine;
    tw::render::DesktopFrontEnd* frontEnd = nullptr;  // owned by the engine as one of its systems
    DesktopConsentTool* consent = nullptr;            // interactive runs only
    bool scripted = false;
};

// What differs between the places the window runs (the desktop, a browser page).
struct WindowedGameSetup {
    std::function<std::unique_ptr<UrlOpener>(Log& log)> makeUrlOpener;  // interactive runs; empty: the recorder
    std::vector<std::string> fontFiles;                                 // the UI font; empty: the system's
};

// Needs SDL_Init(VIDEO | EVENTS). Opens the window and boots the first scene; on failure returns
// nullptr with the reason in `error`.
std::unique_ptr<WindowedGame> openWindowedGame(const RunOptions& options, const WindowedGameSetup& setup,
                                               std::string& error);
// One interactive frame of `dt` real seconds: pending input, then the engine. False once the
// game should stop (window closed, the game quit, or a fatal error, which is printed).
bool stepInteractive(WindowedGame& game, float dt);
// Plays the run's scenario or autopilot levels in the window; returns the exit code.
// `keepGoing` is asked before every frame (a stop signal ends the run).
int runScriptedInWindow(WindowedGame& game, const RunOptions& options, const std::function<bool()>& keepGoing);
