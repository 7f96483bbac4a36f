// parking.h — parking spots that record whether the player's vehicle stands in them.
#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

// Trigger reports come on the physics clock. A collider counts as the player's vehicle when
// the vehicle it belongs to is tagged "Player": the object of its rigid body (wheels, body
// and attachments all belong to it), or for a collider without one the root of its
// hierarchy. Levels keep their machines under one scene root, so the hierarchy root alone
// would never be the vehicle. The flag holds while any collider of the vehicle is inside,
// so a vehicle parks once and leaves once.
template <class Spot>
class ParkingSpot : public Behaviour {
public:
    // True while the player's vehicle stands in a spot of this class (shared by its spots).
    static bool parkOk;

    void awake() override { parkOk = false; }
    void onTriggerEnter(Collider& other) override {
        if (!isPlayer(other)) return;
        for (const Ref<Collider>& c : inside_)
            if (c.get() == &other) return;  // already counted
        inside_.emplace_back(&other);
        parkOk = true;
    }
    void onTriggerExit(Collider& other) override {
        if (!isPlayer(other)) return;
        std::erase_if(inside_, [&](const Ref<Collider>& c) { return !c || c.get() == &other; });
        if (inside_.empty()) parkOk = false;
    }

    size_t collidersInside() const { return inside_.size(); }

private:
    static bool isPlayer(Collider& c) {
        RigidBody* body = c.attachedRigidBody();
        Object& vehicle = body ? body->object() : c.object().root();
        return vehicle.compareTag("Player");
    }
    std::vector<Ref<Collider>> inside_;  // the vehicle's colliders now in this spot
};

template <class Spot>
bool ParkingSpot<Spot>::parkOk = false;

// Four spot classes, each with a flag of its own, so a level can tell four spots apart.
class parkingPoint : public ParkingSpot<parkingPoint> {};
class parkingPoint1 : public ParkingSpot<parkingPoint1> {};
class parkingPoint2 : public ParkingSpot<parkingPoint2> {};
class parkingPoint3 : public ParkingSpot<parkingPoint3> {};
