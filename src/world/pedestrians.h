// pedestrians.h — people on the street: walking and standing, walking to a point, and what a hit or a
// keep-out volume does to them.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Sets a pedestrian walking when it first starts; Stop() makes it stand (bound by the scene).
class Passenger : public Behaviour {
public:
    Ref<Object> Passenger_obj;  // carries the Animator with the bools "Walk" and "Idle"

    void start() override;
    void Stop();

private:
    void setWalking(bool walking);
};

// Walks its object straight to `target`, moveSpeed metres per frame, and takes it out of play
// on arrival. Runs on the frame loop; while the game is frozen (pause, win) nobody walks.
class MovePassenger : public Behaviour {
public:
    static constexpr float kArrivedWithin = 0.1f;  // metres

    Ref<Object> target;      // where the pedestrian walks to
    float moveSpeed = 0.0f;  // metres per frame
    float distance() const { return distance_; }

    void update() override;

private:
    float distance_ = 0.0f;  // to target after the last step
    Transform::KeptAbove above_;     // the pedestrian's parent state, kept while nothing above moves
    Transform::KeptPosition goal_;   // the target's world position, kept while it stands
};

// On the player's machine, beside a trigger volume and an audio source: hitting a pedestrian
// ("Public") or a traffic vehicle ("Traffic") shows an effect, sounds and is remembered.
// Reports come on the physics clock.
class RayCastPublic : public Behaviour {
public:
    Ref<Object> bloodPublic;   // shown when a pedestrian is hit
    Ref<Object> breakMirrior;  // shown when a vehicle is hit (broken glass)

    static bool publicDie;  // a pedestrian has been hit since the last reset
    static bool accident;   // a vehicle has been hit since the last reset

    void start() override;
    void onTriggerEnter(Collider& other) override;
};

// A keep-out volume: a pedestrian that walks into it is removed for good.
class EngineerDestory : public Behaviour {
public:
    void onTriggerEnter(Collider& other) override;
};
