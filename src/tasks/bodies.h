// bodies.h — what task steps do to rigid bodies: hold a machine still, release it, let rock fall.
#pragma once
#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"

namespace tasks {

// Makes the rigid body on `o` kinematic (held still) or not; an object without one is left alone.
inline void setKinematic(Object& o, bool on) {
    if (auto* rb = o.getComponent<RigidBody>()) rb->setKinematic(on);
}

// Gives `o` a rigid body with the default settings (not kinematic, gravity on) so it falls;
// an object that already has one keeps it unchanged.
inline void addFallingBody(Object& o) {
    if (!o.getComponent<RigidBody>()) o.addComponent<RigidBody>();
}

}  // namespace tasks
