// collider.h — the collider components: box, sphere, capsule and mesh (as a convex hull).
#pragma once
#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"
#include "platform/media/primitive_kind.h"
#include "platform/physics/physics_types.h"

class MeshRenderer;

class PhysicsSystem;

// What decides the shape a collider writes, in a few numbers: two writes with equal keys write
// equal shapes, so the physics system compares keys each step instead of writing shapes.
struct ShapeKey {
    enum Kind : int { kNone = -1, kBox, kSphere, kCapsule, kHull };
    int kind = kNone;
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    bool operator==(const ShapeKey&) const = default;
};
class RigidBody;
class Collider;

// One of a collider's own settings (its centre, size, flag, mesh). It reads as its value;
// every whole write (=, +=, -=, *=, /=) tells the physics to check the collider again at its
// next step. A write that bypasses it (one component, `size.x = 2`, or through a reference or
// pointer to the value) is not seen: write the whole value, or call Collider::settingsWritten().
template <class T, bool = std::is_class_v<T>>
class ColliderSetting;

// Vectors, names and lists: the value itself, with the collider beside it.
template <class T>
class ColliderSetting<T, true> : public T {
public:
    ColliderSetting(Collider* owner, T v) : T(std::move(v)), owner_(owner) {}
    ColliderSetting(const ColliderSetting&) = delete;  // a copy would belong to no collider
    ColliderSetting& operator=(const ColliderSetting& v) { return *this = v.value(); }
    ColliderSetting& operator=(const T& v) {
        T::operator=(v);
        return written();
    }
    ColliderSetting& operator=(T&& v) {
        T::operator=(std::move(v));
        return written();
    }
    template <class U>
    ColliderSetting& operator+=(const U& v) {
        T::operator+=(v);
        return written();
    }
    template <class U>
    ColliderSetting& operator-=(const U& v) {
        T::operator-=(v);
        return written();
    }
    template <class U>
    ColliderSetting& operator*=(const U& v) {
        T::operator*=(v);
        return written();
    }
    template <class U>
    ColliderSetting& operator/=(const U& v) {
        T::operator/=(v);
        return written();
    }
    const T& value() const { return *this; }

private:
    inline ColliderSetting& written();
    Collider* owner_;
};

// Numbers and flags: read through a conversion (write `value()` where a template wants the type).
template <class T>
class ColliderSetting<T, false> {
public:
    ColliderSetting(Collider* owner, T v) : value_(v), owner_(owner) {}
    ColliderSetting(const ColliderSetting&) = delete;
    ColliderSetting& operator=(const ColliderSetting& v) { return *this = v.value_; }
    ColliderSetting& operator=(T v) {
        value_ = v;
        return written();
    }
    ColliderSetting& operator+=(T v) { return *this = value_ + v; }
    ColliderSetting& operator-=(T v) { return *this = value_ - v; }
    ColliderSetting& operator*=(T v) { return *this = value_ * v; }
    ColliderSetting& operator/=(T v) { return *this = value_ / v; }
    operator T() const { return value_; }
    const T& value() const { return value_; }

private:
    inline ColliderSetting& written();
    T value_;
    Collider* owner_;
};

// A collider belongs to the nearest RigidBody on its object or an ancestor; without one it
// is static and follows its Transform. Disabling the component (or deactivating the
// object) takes it out of the world: its pairs end with an exit at the next step.
// Sizes are in the object's frame and grow with the object's scale.
class Collider : public Behaviour {
public:
    ColliderSetting<bool> isTrigger{this, false};               // reports overlaps, never pushes
    ColliderSetting<glm::vec3> center{this, glm::vec3(0.0f)};  // offset from the object's origin, in its frame

    // Tells the physics that a setting changed in a way its own write did not see (a part of
    // a value written, or a list changed in place): it checks the collider at its next step.
    void settingsWritten() {
        if (attached()) transform().markMoved();
    }

    RigidBody* attachedRigidBody() const;
    // World position of the collider's centre.
    glm::vec3 worldCenter() const;
    // The shape for an object whose scale in the world is `scale`, centred on `center`,
    // written over `out` (every field), reusing its storage: the physics system asks each
    // collider every step, so this path allocates nothing.
    virtual void writeShape(const glm::vec3& scale, physics::Shape& out) const = 0;
    // The key of the shape writeShape(scale) would write; false when it has none (a hull of
    // listed points), and then the shape itself is written and compared.
    virtual bool shapeKey(const glm::vec3& scale, ShapeKey& key) const = 0;

    // The Bullet collider once the physics system has created it.
    physics::ColliderId physicsId() const { return id_; }

    void awake() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;
    physics::ColliderId id_;
};

// The keys of the three simple shapes are computed here, in the header, so the physics
// system's check of an unchanged collider inlines them. Each holds exactly the numbers its
// writeShape() computes, so equal keys write equal shapes.
class BoxCollider final : public Collider {
public:
    ColliderSetting<glm::vec3> size{this, glm::vec3(1.0f)};  // full edge lengths, metres
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override {
        key = {ShapeKey::kBox, 0.5f * size * glm::abs(scale), glm::vec3(0.0f)};
        return true;
    }
};

class SphereCollider final : public Collider {
public:
    ColliderSetting<float> radius{this, 0.5f};  // metres; the largest scale axis stretches it
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override {
        const glm::vec3 s = glm::abs(scale);
        key = {ShapeKey::kSphere, glm::vec3(radius.value() * std::max({s.x, s.y, s.z}), 0.0f, 0.0f), glm::vec3(0.0f)};
        return true;
    }
};

class CapsuleCollider final : public Collider {
public:
    ColliderSetting<float> radius{this, 0.5f};  // metres
    ColliderSetting<float> height{this, 2.0f};  // end to end including the caps, metres
    ColliderSetting<int> direction{this, 1};    // long axis: 0 x, 1 y, 2 z
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override {
        const int axis = std::clamp(direction.value(), 0, 2);
        const glm::vec3 s = glm::abs(scale);
        key = {ShapeKey::kCapsule,
               glm::vec3(radius.value() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), height.value() * s[axis],
                         static_cast<float>(axis)),
               glm::vec3(0.0f)};
        return true;
    }
};

// The convex hull of a primitive mesh (by default the one its MeshRenderer draws, at the
// renderer's size) or of an explicit points list.
class MeshCollider final : public Collider {
public:
    // (In the order the physics system reads them every step, next to the collider's centre.)
    ColliderSetting<glm::vec3> size{this, glm::vec3(0.0f)};  // metres; zero: the MeshRenderer's size, else 1
    ColliderSetting<std::string> mesh{this, {}};  // primitive name; empty: the MeshRenderer's mesh, else a box
    // When given, the hull of these (object frame) instead.
    ColliderSetting<std::vector<glm::vec3>> points{this, {}};
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override;

private:
    friend class PhysicsSystem;  // checks an unchanged collider by what primitive() follows
    // The primitive followed (without listed points), and how its unit hull is stretched.
    PrimitiveKind primitive(const glm::vec3& scale, glm::vec3& stretch) const;
    // The name and the size followed: the collider's own, else its renderer's (when it has one).
    static const std::string& followedName(const std::string& own, const std::string* rendererMesh) {
        return own.empty() && rendererMesh ? *rendererMesh : own;
    }
    static glm::vec3 followedSize(const glm::vec3& own, const glm::vec3* rendererSize) {
        glm::vec3 size = own;
        if (size == glm::vec3(0.0f) && rendererSize) size = *rendererSize;
        if (size == glm::vec3(0.0f)) size = glm::vec3(1.0f);
        return size;
    }
    // A mesh name is a few letters and is compared every physics step: a loop beats a call.
    static bool sameName(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    // Looked up again only when the object gains a component or the name changes: the shape
    // is written every physics step.
    mutable const MeshRenderer* renderer_ = nullptr;
    mutable size_t componentsSeen_ = 0;
    mutable std::string nameSeen_;
    mutable PrimitiveKind kindSeen_ = PrimitiveKind::Box;
    mutable bool kindKnown_ = false;
};

template <class T>
ColliderSetting<T, true>& ColliderSetting<T, true>::written() {
    owner_->settingsWritten();
    return *this;
}
template <class T>
ColliderSetting<T, false>& ColliderSetting<T, false>::written() {
    owner_->settingsWritten();
    return *this;
}
