/*
 * Builds the points of each unit primitive and hands out references to them, which mesh colliders
 * stretch into convex hulls. Round shapes are put together from ring(), directly or through
 * dome(), and the flat-sided ones are listed by hand. The lists are constant and live until the
 * program ends, so a caller scales copies of the points.
 */
#include "platform/physics/hull_points.h"

#include <cmath>

namespace physics {

namespace {

// Points sit on the true circle and facets cut inside it: at radius 0.5 a facet's middle is about
// 0.483 from the axis.
constexpr int kSegments = 12;  // facets around a round primitive's axis
constexpr float kPi = 3.14159265358979f;

void ring(std::vector<glm::vec3>& out, float radius, float y) {
    // Stops short of a full turn, which would repeat the first point.
    for (int i = 0; i < kSegments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
        out.push_back({radius * std::cos(a), y, radius * std::sin(a)});
    }
}

// Rings of a half sphere of radius r around (0, cy, 0), bulging towards `dir` (+1 or -1).
void dome(std::vector<glm::vec3>& out, float r, float cy, float dir) {
    for (int k = 0; k < 3; ++k) {
        float a = 0.5f * kPi * static_cast<float>(k) / 3.0f;  // 0 (equator) .. 60 degrees
        ring(out, r * std::cos(a), cy + dir * r * std::sin(a));
    }
    // The pole is one point, since a ring there would have no radius. With r = 0.5 and cy = 0 the
    // heights are 0, 0.25, 0.433 and 0.5.
    out.push_back({0.0f, cy + dir * r, 0.0f});
}

std::vector<glm::vec3> makeCylinder() {
    std::vector<glm::vec3> p;
    ring(p, 0.5f, -0.5f);
    ring(p, 0.5f, 0.5f);
    return p;
}

// With gap 0 both domes write the same equator ring; repeated points leave a hull unchanged. With
// 0.5 the shape spans y from -1 to 1.
std::vector<glm::vec3> makeRound(float halfGap) {  // sphere (gap 0) or capsule (gap 0.5)
    std::vector<glm::vec3> p;
    dome(p, 0.5f, halfGap, 1.0f);
    dome(p, 0.5f, -halfGap, -1.0f);
    return p;
}

}  // namespace

const std::vector<glm::vec3>& primitiveHullPoints(PrimitiveKind kind) {
    static const std::vector<glm::vec3> box = {{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f},
                                               {-0.5f, 0.5f, 0.5f},   {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},
                                               {0.5f, 0.5f, -0.5f},   {0.5f, 0.5f, 0.5f}};
    static const std::vector<glm::vec3> cylinder = makeCylinder();
    static const std::vector<glm::vec3> sphere = makeRound(0.0f);
    static const std::vector<glm::vec3> capsule = makeRound(0.5f);
    // All at y = 0, so stretching along y leaves it flat.
    static const std::vector<glm::vec3> plane = {
        {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}};
    // Full height at z = -0.5, down to the floor at z = +0.5.
    static const std::vector<glm::vec3> wedge = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                                                 {0.5f, 0.5f, -0.5f},   {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}};
    static const std::vector<glm::vec3> cone = [] {
        std::vector<glm::vec3> p;
        ring(p, 0.5f, -0.5f);
        p.push_back({0.0f, 0.5f, 0.0f});
        return p;
    }();
    switch (kind) {
        case PrimitiveKind::Cylinder: return cylinder;
        case PrimitiveKind::Sphere:
        case PrimitiveKind::Rock: return sphere;  // a boulder rolls like the ball it nearly is
        case PrimitiveKind::Cone: return cone;
        case PrimitiveKind::Capsule: return capsule;
        case PrimitiveKind::Plane: return plane;
        case PrimitiveKind::Wedge: return wedge;
        // A bevelled box collides as the full box, and so does a value outside the list.
        case PrimitiveKind::Box:
        case PrimitiveKind::Bevel: break;
    }
    return box;
}

}  // namespace physics
