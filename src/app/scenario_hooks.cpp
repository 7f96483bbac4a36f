/*
 * Adds the physics system to an engine and builds scenario hooks from a frame step and a zone
 * placement, leaving the screenshot hook unset.
 */
#include "app/scenario_hooks.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/placement.h"

void installEngineSystems(Engine& engine) { PhysicsSystem::of(engine); }

ScenarioRunner::Hooks scenarioHooks(Engine& engine, std::function<bool()> stepFrame) {
    (void)engine;
    ScenarioRunner::Hooks hooks;
    hooks.stepFrame = std::move(stepFrame);
    hooks.enterZone = [](Object& object, Object& zone) { return placeOverlapping(object, zone); };
    return hooks;
}
