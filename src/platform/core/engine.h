// engine.h — one run of the game: the clock, the scenes, the services and the frame loop.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_time.h"
#include "platform/core/scene_manager.h"
#include "platform/services/services.h"
#include "platform/ui/ui_input.h"

// A part of the engine that lives beside the scenes (physics, the front end's drawing).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void sceneLoaded(Scene& scene) { (void)scene; }
    virtual void sceneUnloaded() {}
    virtual void fixedStep(Scene& scene, float dt) { (void)scene, (void)dt; }
    // A system without its own draw() is not asked again once this default has run (an
    // override should not call it).
    virtual void draw(Scene& scene) {
        (void)scene;
        drawsNothing_ = true;
    }

private:
    friend class Engine;
    bool drawsNothing_ = false;
};

class Engine {
public:
    Engine();
    ~Engine();

    GameTime& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    Services& services() { return services_; }
    Log& log() { return services_.log; }
    Prefs& prefs() { return services_.prefs; }
    UiInput& ui() { return ui_; }
    Scene* activeScene() const { return scenes_.active(); }

    void addSystem(std::unique_ptr<EngineSystem> system);
    // The first system that is a T. Systems are only ever added, so one found stays the first:
    // it is kept, and asked for every frame it costs no search.
    template <class T>
    T* system() const {
        const size_t slot = systemSlot<T>();
        if (slot < foundSystems_.size() && foundSystems_[slot]) return static_cast<T*>(foundSystems_[slot]);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1, nullptr);
                foundSystems_[slot] = t;
                return t;
            }
        return nullptr;
    }

    // Loads build index `index` at once (set-up and start run before the first frame).
    bool boot(int index = 0);

    // One frame, in this order:
    //   1. UI events since the last frame (clicks, pointer down/up, slider drags)
    //   2. fixed steps of 0.02 s game time while the accumulated time allows (physics,
    //      then trigger and collision reports)
    //   3. update() on every enabled component of active objects
    //   4. due timed sequences resume; due delayed calls run (not at time scale 0)
    //   5. lateUpdate()
    //   6. draw (front end only)
    //   7. deferred destroys and scene loads (the new scene is set up and started here)
    // Returns false when a scene failed to load; fatalError() says why.
    bool frame(float realDeltaTime);

    const std::string& fatalError() const { return fatalError_; }

    // Called by the scene manager around loads.
    void onSceneUnloaded();
    void onSceneLoaded(Scene& scene);

private:
    static constexpr int kMaxStepsPerFrame = 17;  // ~ the 1/3 s frame cap in 0.02 s steps

    GameTime time_;
    Services services_;
    SceneManager scenes_{*this};
    UiInput ui_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // system<T>()'s finds, by a number each T draws once.
    mutable std::vector<void*> foundSystems_;
    template <class T>
    static size_t systemSlot() {
        static const size_t slot = systemSlots_++;
        return slot;
    }
    inline static std::atomic<size_t> systemSlots_{0};
    double fixedAccumulator_ = 0.0;
    std::string fatalError_;
};
