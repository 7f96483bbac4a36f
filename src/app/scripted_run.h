// scripted_run.h — plays a --scenario file or the --autoplay levels on a booted game, headless or in a window.
#pragma once
#include <functional>
#include <string>

#include "app/run_options.h"

class Engine;

// Returns the process exit code: 0 passed or won, 1 failed, 2 the run could not start.
// `screenshot` serves the scenario command of that name (window runs only).
int runScripted(Engine& engine, const RunOptions& options, const std::function<bool()>& stepFrame,
                std::function<void(const std::string& name)> screenshot = {});
