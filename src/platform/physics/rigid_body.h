// rigid_body.h — the RigidBody component: mass, kinematic switch, gravity and velocity of its object.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/physics/physics_types.h"

class PhysicsSystem;

// Colliders on its object and on descendants without a nearer RigidBody move with it.
// Fields may be written directly; the physics system applies them before the next step.
// The setters below apply at once, so a release followed by a push in one call works.
class RigidBody final : public Behaviour {
public:
    float mass = 1.0f;         // kg
    bool isKinematic = false;  // held still by physics and moved only by its Transform
    bool useGravity = true;
    bool freezeRotation = false;  // contacts never turn it

    void setKinematic(bool on);  // a body released from kinematic starts at rest
    void makeKinematic() { setKinematic(true); }
    void makeDynamic() { setKinematic(false); }
    void setUseGravity(bool on);

    glm::vec3 velocity() const;  // m/s
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // rad/s
    void setAngularVelocity(const glm::vec3& w);

    // The Bullet body while it is in the world (active, enabled, and stepped at least once).
    physics::BodyId physicsId() const { return id_; }

    void awake() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    physics::BodyId id_;
    glm::vec3 pendingVelocity_{0.0f};  // held until the body enters the world
    glm::vec3 pendingAngular_{0.0f};
};
