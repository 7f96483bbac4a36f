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
    for (Object* o = &object(); o; o = o->parent())
        if (RigidBody* rb = o->getComponent<RigidBody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

glm::vec3 Collider::worldCenter() const {
    return glm::vec3(object().transform().worldMatrix() * glm::vec4(center, 1.0f));
}

physics::Shape BoxCollider::shapeFor(const glm::vec3& scale) const {
    return physics::Shape::box(0.5f * size * glm::abs(scale));
}

physics::Shape SphereCollider::shapeFor(const glm::vec3& scale) const {
    glm::vec3 s = glm::abs(scale);
    return physics::Shape::sphere(radius * std::max({s.x, s.y, s.z}));
}

physics::Shape CapsuleCollider::shapeFor(const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(scale);
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return physics::Shape::capsule(radius * across, height * s[axis], axis);
}

physics::Shape MeshCollider::shapeFor(const glm::vec3& scale) const {
    if (!points.empty()) {
        std::vector<glm::vec3> scaled = points;
        for (glm::vec3& p : scaled) p *= scale;
        return physics::Shape::convexHull(std::move(scaled));
    }
    std::string m = mesh;
    glm::vec3 sz = size;
    if (const MeshRenderer* r = object().getComponent<MeshRenderer>()) {
        if (m.empty()) m = r->mesh;
        if (sz == glm::vec3(0.0f)) sz = r->size;
    }
    std::vector<glm::vec3> hull = physics::primitiveHullPoints(m);
    if (hull.empty()) {  // no mesh to follow: a unit box, as the renderer would draw
        m = "box";
        hull = physics::primitiveHullPoints(m);
    }
    if (sz == glm::vec3(0.0f)) sz = glm::vec3(1.0f);
    const glm::vec3 k = sz / physics::primitiveExtent(m) * scale;
    for (glm::vec3& p : hull) p *= k;
    return physics::Shape::convexHull(std::move(hull));
}
