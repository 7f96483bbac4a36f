// physics_system.h — the scene's physics: keeps Bullet in line with the components, steps it, delivers reports.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

class Collider;
class MeshCollider;
class Object;
class RigidBody;

// Runs on the fixed-step clock. Each step, in this order:
//   1. sync: bodies take their components' settings; kinematic bodies and static colliders
//      move to their Transforms; a dynamic body whose Transform was moved by game code
//      jumps there; colliders join the nearest ancestor's body and take size and flags
//   2. one Bullet step of 0.02 s game time
//   3. dynamic bodies write their poses back to their Transforms
//   4. reports, in this order: trigger exits, trigger enters, trigger stays, collision
//      enters; each list in collider creation order. For a pair (A, B), A's side hears
//      first, then B's. A side is the components of the collider's object, then those of
//      its rigid body's object (if that is another object); each is told the other collider.
//      Only enabled components of active objects hear. Enters, stays and collision enters
//      are dropped when either collider was disabled or deactivated earlier in the same
//      delivery (a tile switched off on its first entry never counts twice); exits always go.
// A collider or body that is destroyed leaves the world at once and its pairs end without
// an exit (nothing would be left to name); one deactivated or disabled reports its exits.
class PhysicsSystem final : public EngineSystem {
public:
    // The engine's physics system, installed on first use.
    static PhysicsSystem& of(Engine& engine);

    PhysicsSystem();
    ~PhysicsSystem() override;

    void sceneLoaded(Scene& scene) override;
    void sceneUnloaded() override;
    void fixedStep(Scene& scene, float dt) override;

    physics::PhysicsWorld& world();
    // Benchmarks: time spent inside Bullet's own simulation step since profiling was turned on
    // (not our trigger and contact bookkeeping after it), so a frame can be set against the
    // physics work it holds, on the same world in the same play.
    void setProfiling(bool on) {
        profiling_ = on;
        bulletSeconds_ = querySeconds_ = 0.0;
        if (world_) {
            world_->timeQueries(on ? &querySeconds_ : nullptr);
            world_->timeSimulation(on ? &bulletSeconds_ : nullptr);
        }
    }
    double bulletSeconds() const { return bulletSeconds_; }
    // And inside the queries components make (a chase camera's sweep), which are not the step.
    double querySeconds() const { return querySeconds_; }

    // Brings the world in line with the components now (placement and tests).
    void sync();
    // The next sync moves the bodies under `root` straight to their Transforms, at rest,
    // instead of sweeping kinematic ones there.
    void teleport(Object& root);
    Collider* colliderFor(physics::ColliderId id) const;

    // Component hooks.
    void add(Collider& c);
    void remove(Collider& c);
    void add(RigidBody& rb);
    void remove(RigidBody& rb);
    void applySettings(RigidBody& rb);  // kinematic, gravity, mass, rotation lock, now

private:
    struct BodyRec;
    struct ColliderRec;
    struct Watch;
    struct MeshWatch;
    struct Node;
    enum class Report { Exit, Enter, Stay, CollisionEnter };

    void reset();
    void drop(ColliderRec& r);  // out of the world and the look-ups; swept at the next sync
    void syncBody(BodyRec& r);
    void applySettings(BodyRec& r);
    void syncCollider(ColliderRec& r, bool hierarchyMoved);
    void resolveOwner(ColliderRec& r);
    bool chainUnchanged(const ColliderRec& r) const;
    void watch(const ColliderRec& r);
    inline bool unchanged(size_t i) const;  // in the loop of every step
    bool followedUnchanged(size_t i) const;
    bool checkedEveryStep(size_t i) const;
    void followTransforms();
    void checkUnmoved() const;
    std::uint32_t nodeFor(const Object& o);
    void refreshNodes();
    void writeBack();
    void deliver(const physics::StepReports& reports);
    void deliver(Report kind, physics::ColliderPair pair);
    void tell(Report kind, ColliderRec& self, Collider& other);
    std::vector<Behaviour*> hearers_;  // reused by tell()
    physics::StepReports reports_;     // the step's reports as they are delivered
    bool delivering_ = false;          // reports_ is being delivered

    std::unique_ptr<physics::PhysicsWorld> world_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;         // in order of arrival
    std::vector<std::unique_ptr<ColliderRec>> colliders_;  // in order of arrival
    std::vector<Watch> watches_;                           // colliders_[i]'s inputs, packed, at [i]
    std::vector<MeshWatch> meshWatches_;                   // and what a mesh collider follows
    // Which colliders sit at or below each transform that has any (a transform's followMark
    // names its group while its generation is followGeneration_): group g holds
    // groupSlots_[groupStart_[g] .. groupStart_[g + 1]), in slot order. Made again whenever
    // the structure or the records change; until then a step checks only the colliders of
    // the transforms written since the last step, and those checked every step (everyStep_).
    std::uint32_t followGeneration_ = 0;
    bool followStale_ = true;
    std::vector<std::uint32_t> groupStart_, groupSlots_;
    std::vector<std::uint64_t> groupScratch_;
    std::vector<std::uint32_t> everyStep_, toCheck_, nextEveryStep_;
    std::vector<std::uint32_t> checked_;  // with the cross-check: the colliders this step checked
    std::vector<std::uint8_t> checkMarks_;  // a mark per collider, when many are to be checked
    std::vector<Node> nodes_;                              // ancestors of static colliders, parents first
    std::unordered_map<const Object*, std::uint32_t> nodeOf_;
    std::uint64_t nodeVersions_ = 0;  // the last version a node took
    std::unordered_map<const RigidBody*, BodyRec*> bodyOf_;
    std::unordered_map<const Collider*, ColliderRec*> colliderOf_;
    std::unordered_map<const Object*, BodyRec*> bodyAt_;  // objects with a body in the world
    unsigned long bodyAtGeneration_ = ~0ul;               // the bodies' generation bodyAt_ was made at
    std::vector<ColliderRec*> byId_;                      // world collider id -> record
    std::vector<BodyRec*> awake_;                         // written back this step
    physics::Shape scratch_;                              // reused by every collider's sync
    unsigned long bodiesGeneration_ = 0;                  // bumped when a body enters or leaves the world
    unsigned long ownersGeneration_ = 0;                  // the generation colliders last looked their bodies up at
    Scene* scene_ = nullptr;                              // the scene of the last step; its epoch tells what changed
    unsigned long syncedEpoch_ = 0;
    bool dropped_ = false;  // a record was dropped since the last sweep
    bool profiling_ = false;
    double bulletSeconds_ = 0.0;
    double querySeconds_ = 0.0;
};
