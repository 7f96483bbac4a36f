#include "platform/physics/bullet_shapes.h"

#include <algorithm>

#include "platform/physics/bullet_convert.h"

namespace physics {

namespace {

// Bullet's default margin; boxes keep it inside their faces, so the box stays exact.
constexpr float kBoxMargin = 0.04f;
// Hulls grow by their margin; a small one keeps a tile's hull close to the tile.
constexpr float kHullMargin = 0.01f;

std::unique_ptr<btCollisionShape> makeBox(glm::vec3 he) {
    he = glm::max(he, glm::vec3(kMinShapeSize));
    auto box = std::make_unique<btBoxShape>(toBt(he));
    float smallest = std::min({he.x, he.y, he.z});
    box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
    return box;
}

std::unique_ptr<btCollisionShape> makeCapsule(float radius, float height, int axis) {
    float r = std::max(radius, kMinShapeSize);
    float between = std::max(height - 2.0f * r, 0.0f);  // Bullet's height is between cap centres
    switch (axis) {
        case 0: return std::make_unique<btCapsuleShapeX>(r, between);
        case 2: return std::make_unique<btCapsuleShapeZ>(r, between);
        default: return std::make_unique<btCapsuleShape>(r, between);
    }
}

std::unique_ptr<btCollisionShape> makeHull(const std::vector<glm::vec3>& points) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : points) hull->addPoint(toBt(p), false);
    if (points.empty()) hull->addPoint(btVector3(0, 0, 0), false);  // a point: still a valid shape
    if (points.size() > 8) hull->optimizeConvexHull();              // drop inner points of big meshes
    hull->setMargin(kHullMargin);
    hull->recalcLocalAabb();
    return hull;
}

}  // namespace

std::unique_ptr<btCollisionShape> makeBulletShape(const Shape& shape) {
    switch (shape.type) {
        case ShapeType::Box: return makeBox(shape.halfExtents);
        case ShapeType::Sphere: return std::make_unique<btSphereShape>(std::max(shape.radius, kMinShapeSize));
        case ShapeType::Capsule: return makeCapsule(shape.radius, shape.height, shape.axis);
        case ShapeType::ConvexHull: return makeHull(shape.points);
    }
    return makeBox(shape.halfExtents);
}

}  // namespace physics
