// vehicle_controller.h — drives a machine from throttle, brake/reverse and steering input.
#pragma once
#include <cstdint>

#include "drive/body_motion.h"
#include "platform/core/behaviour.h"
#include "platform/core/same_bits.h"

class RigidBody;
class Scene;

// Runs on the frame loop: speed changes by the rates below × game frame time, and the
// result is handed to the machine's rigid body as a velocity (see body_motion.h). A machine
// whose body a task step made kinematic stands still and loses its speed.
class VehicleController : public Behaviour {
public:
    // Tuning, scene data.
    float maxSpeed = 9.0f;      // m/s forward
    float maxReverse = 3.5f;    // m/s backward
    float acceleration = 5.0f;  // m/s² while the throttle is held
    float brakeDecel = 10.0f;   // m/s² while braking a moving machine
    float reverseAccel = 3.0f;  // m/s² backward once stopped with the brake held
    float coastDecel = 2.5f;    // m/s² with nothing held
    float turnRate = 55.0f;     // degrees per second at full lock and speed
    float turnSpeed = 2.5f;     // m/s at which steering reaches its full rate
    bool player = true;         // a machine of the player's: the drive input may route to it

    // Input, written by the drive input every frame.
    float throttle = 0.0f;  // 0..1
    float brake = 0.0f;     // 0..1 (brake, then reverse)
    float steer = 0.0f;     // -1 left .. +1 right

    float speed() const { return speed_; }  // m/s, negative when reversing
    float heading() const;                  // yaw in degrees, from the transform

    void onEnable() override;
    void onDisable() override;
    uint64_t enableOrder() const { return enabledOrder_; }
    // Makes this the player's machine in use, as if it had just been enabled (a "change machine").
    void takeControl();
    void lateUpdate() override;  // after the drive input wrote this frame's hands (update)

    // The player's machine enabled most recently (the one in use), or null.
    static VehicleController* current(Scene& scene);
    // The machine's body (the first RigidBody on its object), or null. One found is kept: a
    // component stays with its object for the object's life.
    RigidBody* body() const;

private:
    float speed_ = 0.0f;
    uint64_t enabledOrder_ = 0;
    mutable RigidBody* body_ = nullptr;
    KeptResult<4, float> facingYaw_;         // the yaw the machine faces, by its world turn's bits
    KeptResult<1, drive::Heading> heading_;  // the heading driven, by its yaw's bits
};
