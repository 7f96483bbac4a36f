// behaviour.h — the base of every component: lifecycle callbacks, physics reports, timed work.
#pragma once
#include <string>

#include "platform/core/ref.h"
#include "platform/core/sequence.h"

class Object;
class Transform;
class Scene;
class Engine;
class Collider;
struct ClassInfo;

class Behaviour {
public:
    virtual ~Behaviour() = default;

    Object& object() const { return *object_; }
    bool attached() const { return object_ != nullptr; }  // added to an object yet
    // Kept from the moment it is added to an object (an object never changes scene, nor a
    // scene its engine): asked for every frame, they cost no walk through the object.
    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }
    Lifetime& lifetime() { return lifetime_; }

    // The registered class (name, fields, operations); null for unregistered classes.
    const ClassInfo* classInfo() const { return classInfo_; }
    const std::string& className() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and its onEnable() has run.
    bool isActiveAndEnabled() const { return live_; }

    // Lifecycle, called by the scene in this order (see the engine contract).
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // A class without its own update() or lateUpdate() is left out of that pass after its first
    // frame (these defaults note that they ran); an override should not call them.
    virtual void update() { noUpdate_ = true; }
    virtual void lateUpdate() { noLateUpdate_ = true; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Physics reports, after each fixed step; `other` is the collider on the other side.
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerStay(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(Collider& other) { (void)other; }

    // Runs `seq` at once up to its first wait; it then resumes in game time until it ends,
    // its object is deactivated or destroyed, or the scene unloads.
    void startSequence(Sequence seq);
    void stopAllSequences();
    // Calls the registered operation `operation` (no argument) after `seconds` of game time.
    // Deactivation does not cancel it; destroying the object does.
    void invokeLater(const std::string& operation, float seconds);
    void cancelInvoke(const std::string& operation);
    bool isInvoking(const std::string& operation) const;

protected:
    static WaitSeconds wait(float seconds) { return {seconds}; }

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    Transform* transform_ = nullptr;  // object_'s, and its scene and engine (set with it)
    Scene* scene_ = nullptr;
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // onEnable() ran without a matching onDisable()
    bool started_ = false;
    bool noUpdate_ = false;      // update() is the empty default
    bool noLateUpdate_ = false;  // lateUpdate() is the empty default
    bool changedInPass_ = false;  // went live or out during the running pass; then:
    bool liveAtPass_ = false;     // whether it was live as that pass began
    unsigned long listedIn_ = 0;  // the number of the scene's live list that holds it; 0: none yet
    bool ranSequence_ = false;    // it has started a sequence: the scene ends its own when it goes inactive
    // Read seldom: after the flags the passes read every frame.
    const ClassInfo* classInfo_ = nullptr;
    Lifetime lifetime_;
};
