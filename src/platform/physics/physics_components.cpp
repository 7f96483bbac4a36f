// Registers the physics components with the component registry, for scene files and bindings.
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain.h"

namespace {

template <class T>
void colliderFields(ClassBuilder<T>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

}  // namespace

REGISTER_COMPONENT(RigidBody) {
    FIELDS(mass, isKinematic, useGravity, freezeRotation);
    OPS(makeKinematic, makeDynamic);
    c.notNegative("mass", &RigidBody::mass);
}

REGISTER_COMPONENT(BoxCollider) {
    colliderFields(c);
    FIELDS(size);
    c.notNegative("size", &BoxCollider::size);
}

REGISTER_COMPONENT(SphereCollider) {
    colliderFields(c);
    FIELDS(radius);
    c.notNegative("radius", &SphereCollider::radius);
}

REGISTER_COMPONENT(CapsuleCollider) {
    colliderFields(c);
    FIELDS(radius, height, direction);
    c.notNegative("radius", &CapsuleCollider::radius).notNegative("height", &CapsuleCollider::height);
}

REGISTER_COMPONENT(MeshCollider) {
    colliderFields(c);
    FIELDS(mesh, size, points);
    c.notNegative("size", &MeshCollider::size);
}

REGISTER_COMPONENT(Terrain) {
    FIELDS(size, cell, shapes, solidDrop, grassColour, gravelColour, rockColour, sandColour);
    c.notNegative("cell", &Terrain::cell);
}
