// Registers the physics components with the component registry, for scene files and bindings.
#include <string>
#include <type_traits>
#include <utility>

#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain.h"

// A collider's setting is read as its value, then written whole (so the physics sees it).
template <class T, bool B>
struct FieldCodec<ColliderSetting<T, B>> {
    static std::string read(const nlohmann::json& j, ColliderSetting<T, B>& v, const RefResolver& r) {
        // Works on a copy, so a failed read leaves the setting as it was and marks nothing as
        // moved.
        T value = v.value();
        std::string error = FieldCodec<T>::read(j, value, r);
        // This assignment is the setting's own operator=, which calls settingsWritten().
        if (error.empty()) v = std::move(value);
        return error;
    }
};

namespace {

template <class T>
void colliderFields(ClassBuilder<T>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

// Sizes and radii: a negative one is a load error.
template <class T, class V, class C>
void notNegative(ClassBuilder<T>& c, const std::string& field, ColliderSetting<V> C::*member) {
    // The member pointer is captured by value, so the check does not lean on this call's
    // parameters.
    c.check(field, [member](const T& t) {
        const V& v = (t.*member).value();
        bool negative;
        // Chosen at compile time because a float has no x, y or z. Zero passes, and one negative
        // axis is enough to fail a vector.
        if constexpr (std::is_same_v<V, float>) negative = v < 0.0f;
        else negative = v.x < 0.0f || v.y < 0.0f || v.z < 0.0f;
        return negative ? std::string("must not be negative") : std::string();
    });
}

}  // namespace

REGISTER_COMPONENT(RigidBody) {
    FIELDS(mass, isKinematic, useGravity, freezeRotation);
    OPS(makeKinematic, makeDynamic);
    // Uses the builder's own check: the helper above accepts only ColliderSetting members.
    c.notNegative("mass", &RigidBody::mass);
}

REGISTER_COMPONENT(BoxCollider) {
    colliderFields(c);
    FIELDS(size);
    notNegative(c, "size", &BoxCollider::size);
}

REGISTER_COMPONENT(SphereCollider) {
    colliderFields(c);
    FIELDS(radius);
    notNegative(c, "radius", &SphereCollider::radius);
}

REGISTER_COMPONENT(CapsuleCollider) {
    colliderFields(c);
    // direction has no check here because the collider clamps it when making its shape: 5 acts as
    // 2, the z axis.
    FIELDS(radius, height, direction);
    notNegative(c, "radius", &CapsuleCollider::radius);
    notNegative(c, "height", &CapsuleCollider::height);
}

REGISTER_COMPONENT(MeshCollider) {
    colliderFields(c);
    FIELDS(mesh, size, points);
    // Zero must stay legal: a size of zero on all axes means the renderer's size, or 1 without
    // one.
    notNegative(c, "size", &MeshCollider::size);
}

REGISTER_COMPONENT(Terrain) {
    FIELDS(size, cell, shapes, solidDrop, grassColour, gravelColour, rockColour, sandColour);
    c.notNegative("cell", &Terrain::cell);
}
