/*
 * Passes the component's settings and velocities on to the physics system, which awake() looks up
 * and joins. Until the body has a world id, velocities are read from and written to the pending
 * fields; from then on the world's own values are used.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/physics_system.h"

void RigidBody::awake() {
    system_ = &PhysicsSystem::of(engine());
    system_->add(*this);
}

void RigidBody::onDestroy() {
    // system_ stays null until awake() runs, and then there is nothing to leave.
    if (system_) system_->remove(*this);
}

void RigidBody::setKinematic(bool on) {
    isKinematic = on;
    if (system_) system_->applySettings(*this);
}

void RigidBody::setUseGravity(bool on) {
    useGravity = on;
    if (system_) system_->applySettings(*this);
}

glm::vec3 RigidBody::velocity() const {
    return system_ && id_ ? system_->world().linearVelocity(id_) : pendingVelocity_;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (system_ && id_) system_->world().setLinearVelocity(id_, v);
    else pendingVelocity_ = v;
}

glm::vec3 RigidBody::angularVelocity() const {
    return system_ && id_ ? system_->world().angularVelocity(id_) : pendingAngular_;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (system_ && id_) system_->world().setAngularVelocity(id_, w);
    else pendingAngular_ = w;
}
