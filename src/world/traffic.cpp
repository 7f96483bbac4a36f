#include "world/traffic.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"

namespace {
glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void WayPoint::update() {
    auto* body = object().getComponent<RigidBody>();
    if (!body) {
        engine().log().errorOnce("WayPoint: " + object().path() + " has no rigid body to drive");
        return;
    }
    const glm::vec3 here = transform().position();
    const glm::vec3 moving = body->velocity();
    const size_t count = Waypooints.size();
    if (curwayPoint >= 0 && static_cast<size_t>(curwayPoint) < count) {
        if (Object* point = Waypooints[static_cast<size_t>(curwayPoint)].get()) Target = point->transform().position();
        MoveDirection = flat(Target - here);
        Velocity = moving;
        if (glm::length(MoveDirection) < kReachedWithin) {
            curwayPoint += 1;  // this frame the car keeps the velocity it has
        } else {
            Velocity = glm::normalize(MoveDirection) * Speed;
            Velocity.y = moving.y;  // gravity's, not the route's
        }
    } else if (doPatrol) {
        curwayPoint = 0;  // Velocity and Target keep their last values for this frame
    } else {
        Velocity = glm::vec3(0.0f, moving.y, 0.0f);
    }
    body->setVelocity(Velocity);
    // Face the target across the ground; a target straight above or below turns nothing.
    const glm::vec3 ahead{Target.x, here.y, Target.z};
    if (glm::length(ahead - here) > 1e-4f) transform().lookAt(ahead);
}

void Level2_Player::update() {
    transform().translate(transform().forward() * (movingSpeed * engine().time().deltaTime * kFactor));
}

REGISTER_COMPONENT(WayPoint) {
    c.field("Waypooints", &WayPoint::Waypooints)
        .field("Speed", &WayPoint::Speed)
        .field("curwayPoint", &WayPoint::curwayPoint)
        .field("doPatrol", &WayPoint::doPatrol)
        .field("Target", &WayPoint::Target)
        .field("MoveDirection", &WayPoint::MoveDirection)
        .field("Velocity", &WayPoint::Velocity);
}

REGISTER_COMPONENT(Level2_Player) { c.field("movingSpeed", &Level2_Player::movingSpeed); }
