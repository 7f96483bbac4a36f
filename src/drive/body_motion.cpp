/*
 * Converts between yaw angles and directions, and moves objects by a horizontal velocity. An
 * enabled dynamic body is given a velocity, an enabled kinematic one is left alone, and an object
 * with no enabled body has its transform moved.
 */
#include "drive/body_motion.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"

namespace drive {

// Height is ignored; a vector with no horizontal part gives 0.
float yawOf(const glm::vec3& f) { return glm::degrees(std::atan2(f.x, f.z)); }

glm::vec3 forwardOfYaw(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), 0.0f, std::cos(r)};
}

Heading Heading::of(float yawDegrees) {
    return {yawDegrees, forwardOfYaw(yawDegrees), glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0))};
}

bool bodyFrozen(const Object& o) { return bodyFrozen(o.getComponent<RigidBody>()); }

bool bodyFrozen(const RigidBody* rb) { return rb && rb->isActiveAndEnabled() && rb->isKinematic; }

namespace {

// Height stays as it is, but any tilt is lost.
void walkTransform(Object& o, const glm::vec3& v, const glm::quat& upright, float dt) {
    Transform& t = o.transform();
    t.setPosition(t.position() + glm::vec3(v.x, 0.0f, v.z) * dt);
    t.setRotation(upright);
}

}  // namespace

void walkTransform(Object& o, const glm::vec3& v, float yaw, float dt) {
    walkTransform(o, v, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)), dt);
}

void driveBody(Object& o, const glm::vec3& v, float yaw, float dt) {
    driveBody(o, o.getComponent<RigidBody>(), o.transform().rotation(), v, Heading::of(yaw), dt);
}

void driveBody(Object& o, RigidBody* rb, const glm::quat& rotation, const glm::vec3& v, const Heading& heading,
               float dt) {
    if (rb && rb->isActiveAndEnabled() && rb->isKinematic) return;  // frozen (bodyFrozen)
    if (!rb || !rb->isActiveAndEnabled()) {
        walkTransform(o, v, heading.upright, dt);
        return;
    }
    // Physics moves it (so walls stop it); the drive layer owns its heading, kept upright.
    const glm::quat& upright = heading.upright;
    // q and -q are the same turn, hence the absolute value. Errors under about 0.16 degrees are
    // left, which spares needless writes to the transform.
    if (glm::abs(glm::dot(rotation, upright)) < 0.999999f) o.transform().setRotation(upright);
    rb->setVelocity({v.x, rb->velocity().y, v.z});
    // Clears spin picked up from contacts, which would turn the machine off its heading.
    rb->setAngularVelocity(glm::vec3(0.0f));
}

}  // namespace drive
