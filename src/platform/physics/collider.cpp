/*
 * Turns a collider's settings and its object's world scale into the shape description that the
 * physics system compares and passes on to Bullet. A collider joins the engine's physics system in
 * awake() and leaves it on destruction. Each writeShape() resets the caller's reused Shape before
 * filling in its own fields. MeshCollider takes both its key and its primitive's hull from
 * primitive(), so the two agree on mesh and stretch.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/hull_points.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

void Collider::awake() {
    system_ = &PhysicsSystem::of(engine());
    system_->add(*this);
}

void Collider::onDestroy() {
    if (system_) system_->remove(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    // A switched-off body is passed over and the search goes on upward.
    for (Object* o = &object(); o; o = o->parent())
        if (RigidBody* rb = o->getComponent<RigidBody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

glm::vec3 Collider::worldCenter() const {
    return glm::vec3(object().transform().worldMatrix() * glm::vec4(center, 1.0f));
}

namespace {

// Sets every field of `out` to its default for `type`, keeping the points' storage.
void reset(physics::Shape& out, physics::ShapeType type) {
    // Fields this type does not use need fixed values too: the Shape is reused between colliders
    // and compared with the last one.
    out.type = type;
    out.halfExtents = glm::vec3(0.5f);
    out.radius = 0.5f;
    out.height = 2.0f;
    out.axis = 1;
    out.points.clear();
}

}  // namespace

void BoxCollider::writeShape(const glm::vec3& scale, physics::Shape& out) const {
    reset(out, physics::ShapeType::Box);
    // abs() keeps a mirrored object's extents positive: size 2 at scale -3 gives 3.
    out.halfExtents = 0.5f * size * glm::abs(scale);
}

void SphereCollider::writeShape(const glm::vec3& scale, physics::Shape& out) const {
    reset(out, physics::ShapeType::Sphere);
    const glm::vec3 s = glm::abs(scale);
    out.radius = radius * std::max({s.x, s.y, s.z});
}

void CapsuleCollider::writeShape(const glm::vec3& scale, physics::Shape& out) const {
    reset(out, physics::ShapeType::Capsule);
    out.axis = std::clamp(direction.value(), 0, 2);
    const glm::vec3 s = glm::abs(scale);
    // The two axes across the capsule: for axis 2 they are 0 and 1.
    out.radius = radius * std::max(s[(out.axis + 1) % 3], s[(out.axis + 2) % 3]);
    out.height = height * s[out.axis];
}

void MeshCollider::writeShape(const glm::vec3& scale, physics::Shape& out) const {
    reset(out, physics::ShapeType::ConvexHull);
    if (!points.empty()) {
        for (const glm::vec3& p : points) out.points.push_back(p * scale);
        return;
    }
    glm::vec3 k;
    const PrimitiveKind kind = primitive(scale, k);
    for (const glm::vec3& p : physics::primitiveHullPoints(kind)) out.points.push_back(p * k);
}

bool MeshCollider::shapeKey(const glm::vec3& scale, ShapeKey& key) const {
    if (!points.empty()) return false;  // listed points: no key short of the points themselves
    glm::vec3 k;
    const PrimitiveKind kind = primitive(scale, k);
    // `k` already includes the scale; the kind tells apart primitives stretched alike.
    key = {ShapeKey::kHull, k, glm::vec3(static_cast<float>(kind), 0.0f, 0.0f)};
    return true;
}

PrimitiveKind MeshCollider::primitive(const glm::vec3& scale, glm::vec3& stretch) const {
    // The count seen starts at 0 and the object holds at least this collider, so the first call
    // looks the renderer up.
    if (object().components().size() != componentsSeen_) {
        renderer_ = object().getComponent<MeshRenderer>();
        componentsSeen_ = object().components().size();
    }
    const MeshRenderer* r = renderer_;
    const std::string& name = followedName(mesh, r ? &r->mesh : nullptr);
    if (!kindKnown_ || !sameName(name, nameSeen_)) {
        kindSeen_ = PrimitiveKind::Box;  // no mesh to follow: a box, as drawn
        primitiveKindFromName(name, kindSeen_);
        nameSeen_ = name;
        kindKnown_ = true;
    }
    const PrimitiveKind kind = kindSeen_;
    // Size 4 over an extent of 2 at scale 3 gives 6, so points at ±1 land at ±6, a span of 4 × 3.
    stretch = followedSize(size, r ? &r->size : nullptr) / primitiveExtent(kind) * scale;
    return kind;
}
