#include "app/scenario_hooks.h"

#include "platform/core/engine.h"

void installEngineSystems(Engine& engine) { (void)engine; }

ScenarioRunner::Hooks scenarioHooks(Engine& engine, std::function<bool()> stepFrame) {
    (void)engine;
    ScenarioRunner::Hooks hooks;
    hooks.stepFrame = std::move(stepFrame);
    return hooks;
}
