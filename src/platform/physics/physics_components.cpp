// Registers the physics components with the component registry, for scene files and bindings.
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace {

template <class T>
void colliderFields(ClassBuilder<T>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

}  // namespace

REGISTER_COMPONENT(RigidBody) {
    c.field("mass", &RigidBody::mass)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("freezeRotation", &RigidBody::freezeRotation);
    c.op("makeKinematic", &RigidBody::makeKinematic).op("makeDynamic", &RigidBody::makeDynamic);
}

REGISTER_COMPONENT(BoxCollider) {
    colliderFields(c);
    c.field("size", &BoxCollider::size);
}

REGISTER_COMPONENT(SphereCollider) {
    colliderFields(c);
    c.field("radius", &SphereCollider::radius);
}

REGISTER_COMPONENT(CapsuleCollider) {
    colliderFields(c);
    c.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

REGISTER_COMPONENT(MeshCollider) {
    colliderFields(c);
    c.field("mesh", &MeshCollider::mesh).field("size", &MeshCollider::size).field("points", &MeshCollider::points);
}
