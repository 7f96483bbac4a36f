// scenario_hooks.h — the engine systems every run installs, and the scenario runner's hooks for them.
#pragma once
#include <functional>

#include "app/scenario_runner.h"

class Engine;

void installEngineSystems(Engine& engine);
ScenarioRunner::Hooks scenarioHooks(Engine& engine, std::function<bool()> stepFrame);
