/*
 * Carries out a one-time hand-over to another machine. The trigger only brings up the button;
 * Change() does the switch, and changed_ then shuts out both.
 */
#include "drive/machine_change.h"

#include "drive/vehicle_controller.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

void ChangeMachine::onTriggerEnter(Collider& other) {
    if (changed_) return;
    // Only the machine in use brings up the button: a parked or passing body does not.
    RigidBody* body = other.attachedRigidBody();
    VehicleController* arriving = body ? body->object().getComponent<VehicleController>() : nullptr;
    if (!arriving || arriving != VehicleController::current(scene())) return;
    show(Button, true);
}

void ChangeMachine::Change() {
    if (changed_) return;  // a second press (or a late binding) changes nothing
    Object* next = Next.get();
    VehicleController* drive = next ? next->getComponent<VehicleController>() : nullptr;
    // Tested before changed_ is set, so a failed press leaves the zone usable.
    if (!drive) {
        engine().log().errorOnce("ChangeMachine: " + object().name + " has no next machine to drive; no change");
        return;
    }
    changed_ = true;
    next->setActive(true);
    // Draws a fresh enable order, so this machine outranks the old one even if it was already
    // active.
    drive->takeControl();
    // Hiding comes first, so an object in both lists ends up shown.
    for (const Ref<Object>& o : Hide) show(o, false);
    for (const Ref<Object>& o : Show) show(o, true);
    show(Button, false);
    for (const Binding& b : onChange) b.invoke();
    object().setActive(false);
}

REGISTER_COMPONENT(ChangeMachine) {
    FIELDS(Next, Button, Show, Hide, onChange);
    OPS(Change);
}
