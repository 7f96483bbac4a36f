/*
 * Builds shapes, inverted poses and ordered collider pairs as plain values, with no call into
 * Bullet.
 */
#include "platform/physics/physics_types.h"

#include <utility>

namespace physics {

// Undoing rotate-then-translate means subtracting first, so the offset is turned too: position (1,
// 0, 0) with 90° about y inverts to position (0, 0, -1).
Pose inverse(const Pose& p) {
    glm::quat inv = glm::inverse(p.rotation);
    return {inv * -p.position, inv};
}

// Fields a box doesn't use keep their defaults, so the memberwise == holds for equal boxes.
Shape Shape::box(const glm::vec3& halfExtents) {
    Shape s;
    s.type = ShapeType::Box;
    s.halfExtents = halfExtents;
    return s;
}

Shape Shape::sphere(float radius) {
    Shape s;
    s.type = ShapeType::Sphere;
    s.radius = radius;
    return s;
}

Shape Shape::capsule(float radius, float height, int axis) {
    Shape s;
    s.type = ShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    s.axis = axis;
    return s;
}

Shape Shape::convexHull(std::vector<glm::vec3> points) {
    Shape s;
    s.type = ShapeType::ConvexHull;
    s.points = std::move(points);
    return s;
}

// Ids 7 and 3 give {3, 7}; equal ids would break a < b.
ColliderPair makePair(ColliderId x, ColliderId y) { return x < y ? ColliderPair{x, y} : ColliderPair{y, x}; }

// Vectors keep their capacity, so a reused report seldom allocates.
void StepReports::clear() {
    triggerEnter.clear();
    triggerStay.clear();
    triggerExit.clear();
    collisionEnter.clear();
}

bool StepReports::empty() const {
    return triggerEnter.empty() && triggerStay.empty() && triggerExit.empty() && collisionEnter.empty();
}

}  // namespace physics
