/*
 * Drives the game: frame() advances the clock, passes UI events, fixed steps, component passes and
 * timed work to the active scene, then applies destroys and a pending load. Systems live beside
 * the scenes and are told of each load and unload. A failed load leaves its reason in fatalError_
 * and makes boot() or frame() return false.
 */
#include "platform/core/engine.h"

#include <algorithm>

Engine::Engine() = default;

Engine::~Engine() {
    // Unloading runs onDisable() and onDestroy(), so it comes while the systems those may ask for
    // still exist.
    if (Scene* s = scenes_.active()) s->unload();
    systems_.clear();
}

void Engine::addSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    if (Scene* s = scenes_.active()) systems_.back()->sceneLoaded(*s);
}

bool Engine::boot(int index) {
    scenes_.loadScene(index);
    if (!scenes_.applyPendingLoad()) {
        fatalError_ = scenes_.lastError();
        return false;
    }
    return true;
}

bool Engine::frame(float realDeltaTime) {
    services_.prefs.collectSaves();  // a save that failed off the frame is told of here
    time_.unscaledDeltaTime = realDeltaTime;
    time_.realTime += realDeltaTime;
    // The cap applies after scaling: a 0.2 s frame at scale 2 gives 1/3 s, not 0.4 s.
    time_.deltaTime = std::min(realDeltaTime * time_.timeScale, GameTime::maxDeltaTime);
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    if (Scene* scene = scenes_.active()) {
        ui_.dispatch(*scene);

        fixedAccumulator_ += time_.deltaTime;
        int steps = 0;
        while (fixedAccumulator_ >= GameTime::fixedDeltaTime - 1e-6 && steps < kMaxStepsPerFrame) {
            for (auto& s : systems_) s->fixedStep(*scene, GameTime::fixedDeltaTime);
            fixedAccumulator_ -= GameTime::fixedDeltaTime;
            ++steps;
        }
        // With 0.019 s left over, a capped frame brings 0.352 s: 17 steps use 0.34 s and the
        // remaining 0.012 s is dropped.
        if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0.0;  // never spiral after a hitch

        scene->updatePass();
        if (time_.deltaTime > 0.0f) {
            scene->sequences().resumeDue(time_.time);
            scene->runDueCalls(time_.time);
        }
        scene->lateUpdatePass();
        for (auto& s : systems_)
            if (!s->drawsNothing_) s->draw(*scene);
        scene->applyDestroys();
    }
    if (!scenes_.applyPendingLoad()) {
        fatalError_ = scenes_.lastError();
        return false;
    }
    return true;
}

void Engine::onSceneUnloaded() {
    ui_.releaseAll();
    fixedAccumulator_ = 0.0;
    for (auto& s : systems_) s->sceneUnloaded();
    services_.prefs.saveSoon();  // progress is never more than one scene behind on disk; no frame waits for it
}

void Engine::onSceneLoaded(Scene& scene) {
    for (auto& s : systems_) s->sceneLoaded(scene);
}
