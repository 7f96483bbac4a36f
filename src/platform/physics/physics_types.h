// physics_types.h — the plain values the physics world speaks in: ids, poses, shapes, settings, reports.
#pragma once
#include <compare>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace physics {

// Ids are never reused, so a stale id names nothing rather than someone else's body.
struct BodyId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const BodyId&) const = default;
};

struct ColliderId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const ColliderId&) const = default;
};

struct TerrainId {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const TerrainId&) const = default;
};

// Ground shaped by a grid of heights: nx × nz samples `cell` metres apart, row by row along
// x; sample (0, 0) lies at `origin` (world), heights are metres above it.
struct TerrainSettings {
    int nx = 0, nz = 0;
    float cell = 1.0f;
    glm::vec3 origin{0.0f};
    std::vector<float> heights;
};

// A rigid placement: rotation first, then translation. Metres.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const Pose&) const = default;
};

// `local` expressed in `parent`'s frame, turned into the frame `parent` lives in.
inline Pose operator*(const Pose& parent, const Pose& local) {
    return {parent.position + parent.rotation * local.position, parent.rotation * local.rotation};
}
Pose inverse(const Pose& p);

enum class ShapeType { Box, Sphere, Capsule, ConvexHull };

// Sizes are final world sizes (the caller applies object scale). Sizes below 1 mm are
// raised to 1 mm so that Bullet never sees an empty or inside-out shape.
struct Shape {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};    // box, metres from centre to face
    float radius = 0.5f;            // sphere and capsule, metres
    float height = 2.0f;            // capsule, end to end including both caps, metres
    int axis = 1;                   // capsule's long axis: 0 x, 1 y, 2 z
    std::vector<glm::vec3> points;  // convex hull, in the collider's frame

    static Shape box(const glm::vec3& halfExtents);
    static Shape sphere(float radius);
    static Shape capsule(float radius, float height, int axis = 1);
    static Shape convexHull(std::vector<glm::vec3> points);
    bool operator==(const Shape&) const = default;
};

struct BodySettings {
    float mass = 1.0f;       // kg; values below 1 g are raised to 1 g
    bool kinematic = false;  // moved only by setBodyPose, never by forces
    bool useGravity = true;
    Pose pose;  // world pose
};

struct ColliderSettings {
    Shape shape;
    BodyId body;             // empty: a static collider
    Pose pose;               // in the body's frame; the world pose when there is no body
    bool isTrigger = false;  // reports overlaps, never pushes
    bool enabled = true;     // a disabled collider neither collides nor reports
};

// Two colliders that touch; always a < b, so a pair has one spelling.
struct ColliderPair {
    ColliderId a, b;
    auto operator<=>(const ColliderPair&) const = default;
};
ColliderPair makePair(ColliderId x, ColliderId y);

// What one step found. Each list is sorted by pair. A pair's first step is an enter, each
// later step while it lasts is a stay, and the first step without it is an exit.
struct StepReports {
    std::vector<ColliderPair> triggerEnter;
    std::vector<ColliderPair> triggerStay;
    std::vector<ColliderPair> triggerExit;
    std::vector<ColliderPair> collisionEnter;  // solid pairs that started touching

    void clear();
    bool empty() const;
};

}  // namespace physics
