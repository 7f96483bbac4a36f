#include "drive/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "drive/body_motion.h"
#include "drive/enable_order.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/rigid_body.h"

float VehicleController::heading() const { return drive::yawOf(transform().forward()); }

void VehicleController::onEnable() {
    enabledOrder_ = drive::nextEnableOrder();
    drive::LiveList<VehicleController>::add(this);
}

void VehicleController::takeControl() {
    player = true;  // a machine waiting for its turn is not the player's until now
    enabledOrder_ = drive::nextEnableOrder();
}

void VehicleController::onDisable() { drive::LiveList<VehicleController>::remove(this); }

void VehicleController::lateUpdate() {
    const float dt = engine().time().deltaTime;
    // A frozen machine (a task step holds it) keeps no speed to lurch off with later.
    RigidBody* rb = body();
    if (drive::bodyFrozen(rb)) {
        speed_ = 0.0f;
        return;
    }
    if (dt <= 0.0f) return;
    const float t = std::clamp(throttle, 0.0f, 1.0f), b = std::clamp(brake, 0.0f, 1.0f);
    if (t > 0.0f && speed_ < 0.0f) {
        speed_ = std::min(0.0f, speed_ + brakeDecel * t * dt);  // stop reversing first
    } else if (t > 0.0f) {
        speed_ += acceleration * t * dt;
    } else if (b > 0.0f && speed_ > 0.0f) {
        speed_ = std::max(0.0f, speed_ - brakeDecel * b * dt);
    } else if (b > 0.0f) {
        speed_ -= reverseAccel * b * dt;
    } else {
        const float drop = coastDecel * dt;
        speed_ = std::abs(speed_) <= drop ? 0.0f : speed_ - std::copysign(drop, speed_);
    }
    speed_ = std::clamp(speed_, -maxReverse, maxSpeed);

    // Steering turns the machine only while it rolls, and the wheel's sense flips in reverse.
    const float grip = turnSpeed > 0.0f ? std::min(std::abs(speed_) / turnSpeed, 1.0f) : 1.0f;
    // The machine's turn, read once for its heading and for keeping it upright.
    const glm::quat now = transform().rotation();
    // A machine standing or driving straight keeps its turn's bits frame after frame (the drive
    // sets it upright and stops its spin): the angle maths is kept with the bits it came from.
    const float facing = facingYaw_.get({now.x, now.y, now.z, now.w}, [&] { return drive::yawOf(now * glm::vec3(0, 0, 1)); });
    const float yaw = facing + std::clamp(steer, -1.0f, 1.0f) * turnRate * grip * (speed_ < 0 ? -1.0f : 1.0f) * dt;
    const drive::Heading& heading = heading_.get({yaw}, [&] { return drive::Heading::of(yaw); });
    drive::driveBody(object(), rb, now, heading.forward * speed_, heading, dt);
}

RigidBody* VehicleController::body() const {
    if (!body_) body_ = object().getComponent<RigidBody>();
    return body_;
}

VehicleController* VehicleController::current(Scene& scene) { return drive::latestPlayer<VehicleController>(scene); }

REGISTER_COMPONENT(VehicleController) {
    FIELDS(maxSpeed, maxReverse, acceleration, brakeDecel, reverseAccel, coastDecel, turnRate, turnSpeed, player);
}
