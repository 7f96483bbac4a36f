/*
 * Walks pedestrians along the street and reacts when trigger volumes meet them or traffic.
 * Passenger switches an animator between walking and idling, while MovePassenger steps its object
 * towards a target and deactivates it on arrival. RayCastPublic turns hits into effects, sounds
 * and two static flags that other code can read, and EngineerDestory destroys the pedestrians that
 * enter it. Both trigger handlers go by the tag on the collider's own object, not on its body or
 * root.
 */
#include "world/pedestrians.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

bool RayCastPublic::publicDie = false;
bool RayCastPublic::accident = false;

void Passenger::start() { setWalking(true); }

void Passenger::Stop() { setWalking(false); }

void Passenger::setWalking(bool walking) {
    Animator* a = Passenger_obj ? Passenger_obj->getComponent<Animator>() : nullptr;
    if (!a) {
        engine().log().errorOnce("Passenger: " + object().path() + " has no animated pedestrian");
        return;
    }
    // Both bools are written on each call so that they stay opposite and the animator is never
    // told to walk and idle at once.
    a->setBool("Walk", walking);
    a->setBool("Idle", !walking);
}

void MovePassenger::update() {
    if (!target) return;                            // nowhere to go: a scene fault, the pedestrian stands
    if (engine().time().timeScale <= 0.0f) return;  // the game is frozen behind a panel
    const glm::vec3 goal = target->transform().position(goal_);
    // The pedestrian's parents are checked once for its position, the step and where it landed.
    Transform& t = transform();
    const Transform::WorldCache* above = t.above(above_);
    // The step is not scaled by frame time, so the pace follows the frame rate: at 0.02 a frame,
    // one metre takes 50 frames.
    t.setPositionFrom(above, moveTowards(t.positionFrom(above), goal, moveSpeed));
    // Measured after the step, so the pedestrian disappears in the same frame that brings it
    // within 0.1 m.
    distance_ = glm::length(goal - t.positionFrom(above));
    if (distance_ <= kArrivedWithin) object().setActive(false);
}

namespace {

// The sound of the vehicle that was hit: on the collider's object, else on its body's.
AudioSource* vehicleSound(Collider& other) {
    if (auto* a = other.object().getComponent<AudioSource>()) return a;
    if (RigidBody* rb = other.attachedRigidBody()) return rb->object().getComponent<AudioSource>();
    return nullptr;
}

}  // namespace

void RayCastPublic::start() {
    // The flags are static and outlive the component, so without this reset a hit from an earlier
    // run would still count.
    publicDie = false;
    accident = false;
}

void RayCastPublic::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Public")) {
        // A missing audio source is only logged; the effect is still shown and the hit still
        // recorded.
        if (auto* a = object().getComponent<AudioSource>()) a->setEnabled(true);
        else engine().log().errorOnce("RayCastPublic: " + object().path() + " has no audio source for a hit");
        show(bloodPublic, true);
        publicDie = true;
    }
    if (o.compareTag("Traffic")) {
        if (AudioSource* a = vehicleSound(other)) a->setEnabled(true);
        else engine().log().errorOnce("RayCastPublic: vehicle " + o.path() + " has no audio source");
        show(breakMirrior, true);
        accident = true;
    }
}

void EngineerDestory::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Public")) other.object().destroy();
}

REGISTER_COMPONENT(Passenger) {
    c.field("Passenger_obj", &Passenger::Passenger_obj);
    c.op("Stop", &Passenger::Stop);
}

REGISTER_COMPONENT(MovePassenger) {
    c.field("target", &MovePassenger::target).field("moveSpeed", &MovePassenger::moveSpeed);
}

REGISTER_COMPONENT(RayCastPublic) {
    c.field("bloodPublic", &RayCastPublic::bloodPublic).field("breakMirrior", &RayCastPublic::breakMirrior);
}

REGISTER_COMPONENT(EngineerDestory) {}
