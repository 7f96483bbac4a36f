// collider.h — the collider components: box, sphere, capsule and mesh (as a convex hull).
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/media/primitive_kind.h"
#include "platform/physics/physics_types.h"

class MeshRenderer;

class PhysicsSystem;

// What decides the shape a collider writes, in a few numbers: two writes with equal keys write
// equal shapes, so the physics system compares keys each step instead of writing shapes.
struct ShapeKey {
    int kind = -1;
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    bool operator==(const ShapeKey&) const = default;
};
class RigidBody;

// A collider belongs to the nearest RigidBody on its object or an ancestor; without one it
// is static and follows its Transform. Disabling the component (or deactivating the
// object) takes it out of the world: its pairs end with an exit at the next step.
// Sizes are in the object's frame and grow with the object's scale.
class Collider : public Behaviour {
public:
    bool isTrigger = false;  // reports overlaps, never pushes
    glm::vec3 center{0.0f};  // offset from the object's origin, in its frame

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

class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};  // full edge lengths, metres
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;  // metres; the largest scale axis stretches it
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;  // metres
    float height = 2.0f;  // end to end including the caps, metres
    int direction = 1;    // long axis: 0 x, 1 y, 2 z
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override;
};

// The convex hull of a primitive mesh (by default the one its MeshRenderer draws, at the
// renderer's size) or of an explicit points list.
class MeshCollider final : public Collider {
public:
    std::string mesh;               // primitive name; empty: the MeshRenderer's mesh, else a box
    glm::vec3 size{0.0f};           // metres; zero: the MeshRenderer's size, else 1
    std::vector<glm::vec3> points;  // when given, the hull of these (object frame) instead
    void writeShape(const glm::vec3& scale, physics::Shape& out) const override;
    bool shapeKey(const glm::vec3& scale, ShapeKey& key) const override;

private:
    // The primitive followed (without listed points), and how its unit hull is stretched.
    PrimitiveKind primitive(const glm::vec3& scale, glm::vec3& stretch) const;
    // Looked up again only when the object gains a component or the name changes: the shape
    // is written every physics step.
    mutable const MeshRenderer* renderer_ = nullptr;
    mutable size_t componentsSeen_ = 0;
    mutable std::string nameSeen_;
    mutable PrimitiveKind kindSeen_ = PrimitiveKind::Box;
    mutable bool kindKnown_ = false;
};
