#include "platform/physics/placement.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace {

Collider* pickOn(const Object& o) {
    Collider* any = nullptr;
    for (auto& comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->isActiveAndEnabled()) {
            if (c->isTrigger) return c;
            if (!any) any = c;
        }
    return any;
}

// The object's own collider first, then its descendants' in hierarchy order.
Collider* pick(const Object& o) {
    if (Collider* c = pickOn(o)) return c;
    for (const Object* child : o.children())
        if (Collider* c = pick(*child)) return c;
    return nullptr;
}

}  // namespace

bool placeOverlapping(Object& obj, Object& zone) {
    Collider* mine = pick(obj);
    Collider* theirs = pick(zone);
    if (!mine || !theirs) return false;
    // What moves is the machine: the object of the rigid body that carries the collider
    // (levels keep their objects under one scene root, so the hierarchy root is no guide).
    RigidBody* body = mine->attachedRigidBody();
    Object& root = body ? body->object() : obj;
    if (&zone == &root || zone.isDescendantOf(root)) return false;  // it would move the zone too
    root.transform().translate(theirs->worldCenter() - mine->worldCenter());
    PhysicsSystem::of(obj.scene().engine()).teleport(root);
    return true;
}
