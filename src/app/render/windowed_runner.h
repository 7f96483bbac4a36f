// windowed_runner.h — runs the game in a desktop window: interactive play, or a scenario or
// the autopilot drawn on screen (with screenshots). Falls back to headless without a display.
#pragma once

#include "app/run_options.h"

// Returns the process exit code.
int runWindowed(const RunOptions& options);
