// headless_runner.h — runs the game without a window: scenarios, the autopilot, or a plain start.
#pragma once
#include "app/run_options.h"

// Returns the process exit code.
int runHeadless(const RunOptions& options);

// Fixed frame time of headless runs, so runs are deterministic.
constexpr float kHeadlessFrameTime = 1.0f / 60.0f;
