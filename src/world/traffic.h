// traffic.h — vehicles that drive a waypoint route by their rigid body's velocity, and props that roll forward.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class RigidBody;

// Drives its object's rigid body towards each waypoint in turn; runs on the frame loop, the
// velocity in metres per second, so physics moves the car by game time. Traffic keeps to the
// ground: the route is followed across the ground plane only, gravity keeps the car's
// vertical speed, and the car turns about the vertical axis alone. It never touches the time
// scale, so a car that wakes behind a pause or a win panel leaves the game frozen.
class WayPoint : public Behaviour {
public:
    static constexpr float kReachedWithin = 1.0f;  // metres (across the ground) to count a waypoint reached

    std::vector<Ref<Object>> Waypooints;  // the route, in order
    float Speed = 0.0f;                   // metres per second
    int32_t curwayPoint = 0;              // the waypoint being approached
    bool doPatrol = true;                 // after the last waypoint start again at the first, else stop
    glm::vec3 Target{0.0f};               // world position of the current waypoint
    glm::vec3 MoveDirection{0.0f};        // from the body to Target, across the ground
    glm::vec3 Velocity{0.0f};             // what the rigid body was given in the last frame

    void update() override;

private:
    RigidBody* body_ = nullptr;  // the object's own body, once found
    Transform::KeptTurn facing_;  // the last turn made facing the target
    Transform::KeptAbove above_;  // the car's parent state, kept while nothing above it moves
    Transform::KeptPosition target_;  // the waypoint's world position, kept while it stands
};

// Moves its object along its own forward axis: movingSpeed × 0.4 metres per game second.
class Level2_Player : public Behaviour {
public:
    static constexpr float kFactor = 0.4f;

    float movingSpeed = 0.0f;

    void update() override;
};
