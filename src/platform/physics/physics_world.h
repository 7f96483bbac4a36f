// physics_world.h — the Bullet world behind the game: bodies, colliders, fixed steps and their reports.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/physics_types.h"

namespace physics {

// Runs on the fixed-step clock: the engine calls step() once per 0.02 s of game time.
//
// Pairs and reports:
// - A pair is two colliders, at least one a trigger, at least one on a rigid body (a
//   kinematic body counts), or two solid colliders of which one is on a dynamic body.
//   Colliders of the same body never pair with each other.
// - Pairs are per collider: a body with two colliders inside one trigger makes two pairs.
// - Each pair is confirmed by the narrowphase (contact points), not just bounding boxes,
//   and all of Bullet's manifolds for one pair fold into one.
// - Reports are computed after the step and returned as sorted lists; nothing calls back.
//   They reflect the contacts Bullet found during the step, i.e. kinematic and static poses
//   set before the step and dynamic poses as the previous step left them.
// - Disabling a collider (or changing it from trigger to solid) ends its pairs: the next
//   step reports their exits. Destroying a collider ends its pairs silently, since there is
//   nothing left to name; disable it first if the other side must hear an exit.
//
// Calls with an unknown or destroyed id do nothing; getters then return defaults.
class PhysicsWorld {
public:
    static constexpr float kFixedStep = 0.02f;  // seconds of game time per step

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(const glm::vec3& g);  // m/s², default (0, -9.81, 0)
    glm::vec3 gravity() const;

    // Bodies. The centre of mass is the body's origin.
    BodyId createBody(const BodySettings& settings);
    // Its colliders stay where they are, as static colliders.
    void destroyBody(BodyId id);
    bool exists(BodyId id) const;

    // Switching keeps the pose; a body that becomes dynamic starts at rest.
    void setKinematic(BodyId id, bool kinematic);
    bool isKinematic(BodyId id) const;
    void setUseGravity(BodyId id, bool on);
    bool usesGravity(BodyId id) const;
    void setMass(BodyId id, float kg);
    float mass(BodyId id) const;
    // A frozen body is never turned by forces or contacts (characters, driven machines).
    void setFreezeRotation(BodyId id, bool frozen);
    bool rotationFrozen(BodyId id) const;

    // A kinematic body moves to its set pose during the next step, pushing dynamic bodies
    // on the way (unless `teleport`); a dynamic body is placed there at once.
    Pose bodyPose(BodyId id) const;
    // False while Bullet has put the body to sleep: its pose does not change then.
    bool bodyAwake(BodyId id) const;
    void setBodyPose(BodyId id, const Pose& pose, bool teleport = false);
    glm::vec3 linearVelocity(BodyId id) const;              // m/s
    void setLinearVelocity(BodyId id, const glm::vec3& v);  // ignored for kinematic bodies
    glm::vec3 angularVelocity(BodyId id) const;             // rad/s
    void setAngularVelocity(BodyId id, const glm::vec3& w);

    // Colliders.
    ColliderId createCollider(const ColliderSettings& settings);
    void destroyCollider(ColliderId id);
    bool exists(ColliderId id) const;
    void setShape(ColliderId id, const Shape& shape);
    // In the body's frame when the collider has a body, else the world pose.
    void setColliderPose(ColliderId id, const Pose& pose);
    Pose colliderPose(ColliderId id) const;
    Pose colliderWorldPose(ColliderId id) const;
    // Moves a collider to another body (or none: static); `pose` as for setColliderPose.
    void attachCollider(ColliderId id, BodyId body, const Pose& pose);
    BodyId bodyOf(ColliderId id) const;
    void setTrigger(ColliderId id, bool trigger);
    bool isTrigger(ColliderId id) const;
    void setEnabled(ColliderId id, bool enabled);
    bool isEnabled(ColliderId id) const;

    // Terrain: solid ground for dynamic bodies only. It never pairs with triggers, kinematic
    // bodies or static colliders and never appears in reports, so shaping the land around a
    // level cannot change what its zones hear. Fewer than 2 × 2 samples make no terrain.
    TerrainId createTerrain(TerrainSettings settings);
    void destroyTerrain(TerrainId id);
    bool exists(TerrainId id) const;

    // Queries. Sweeps a sphere of `radius` from `from` to `to` against the fixed world:
    // solid colliders without a body (rock, walls, tunnels) and the terrain; triggers and
    // bodies (machines, loads) are never hit. Returns the fraction of the way it travels
    // before it touches, 1 when the way is clear (and for a zero-length sweep).
    float sphereCast(const glm::vec3& from, const glm::vec3& to, float radius) const;
    // Changes whenever what sphereCast can meet may have changed; never the same number in
    // two worlds. The same sweep with the same number gives the same answer.
    std::uint64_t fixedGeneration() const;
    // Benchmarks: the queries' time is added to *seconds (null: queries are not timed). One
    // query in eight, drawn at random, is timed and counts eight times: an estimate of them all
    // that keeps two clock reads out of most queries (and so out of the frames around them).
    void timeQueries(double* seconds) { queryClock_ = seconds; }
    // Benchmarks: the time of Bullet's own simulation in every step is added to *seconds
    // (null: not timed); the trigger and contact bookkeeping around it is ours, not counted.
    void timeSimulation(double* seconds) { simulationClock_ = seconds; }
    // Tests: off, every sweep is asked of Bullet in full (no answer kept, the land not met
    // apart), to check that the shortcuts give the same answers bit for bit.
    void useSweepShortcuts(bool on) { shortcuts_ = on; }

    // Simulates `dt` seconds (0 or less: no simulation, no reports) and returns the reports.
    const StepReports& step(float dt = kFixedStep);
    const StepReports& lastReports() const;
    std::uint64_t stepCount() const;

    // Trigger pairs alive after the last step, sorted.
    const std::vector<ColliderPair>& triggerPairs() const;
    // Solid pairs touching after the last step, sorted.
    const std::vector<ColliderPair>& contactPairs() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double* queryClock_ = nullptr;
    mutable std::uint32_t queryDraw_ = 0;  // the draw of the queries that are timed
    double* simulationClock_ = nullptr;
    bool shortcuts_ = true;
};

}  // namespace physics
