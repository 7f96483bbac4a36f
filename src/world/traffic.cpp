#include "world/traffic.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"

namespace {
glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void WayPoint::update() {
    // Components stay with their object for its life: the body is found once.
    if (!body_) body_ = object().getComponent<RigidBody>();
    RigidBody* body = body_;
    if (!body) {
        engine().log().errorOnce("WayPoint: " + object().path() + " has no rigid body to drive");
        return;
    }
    // The car's parents are checked once for its position and its turn (nothing between moves them).
    const Transform::WorldCache* above = transform().above(above_);
    const glm::vec3 here = transform().positionFrom(above);
    const glm::vec3 moving = body->velocity();
    const size_t count = Waypooints.size();
    if (curwayPoint >= 0 && static_cast<size_t>(curwayPoint) < count) {
        if (Object* point = Waypooints[static_cast<size_t>(curwayPoint)].get()) Target = point->transform().position(target_);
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
    // Face the target across the ground; a target straight above or below turns nothing. On a
    // straight run the car faces the same way frame after frame: the turn is kept.
    const glm::vec3 ahead{Target.x, here.y, Target.z};
    if (glm::length(ahead - here) > 1e-4f) transform().lookAtFrom(above, ahead, facing_);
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
