// primitive_meshes.h — CPU-side triangle meshes for the primitive shapes scenes are built from.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace tw::render {

enum class PrimitiveKind : std::uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Wedge };
inline constexpr int kPrimitiveKindCount = 6;

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the shape
};

// Counter-clockwise triangles seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Sizes in object space, centred on the origin, y up:
//   Box       1 × 1 × 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 (axis y)
//   Capsule   diameter 1, height 2 including the caps (axis y)
//   Plane     1 × 1 in x and z at y = 0, facing +y
//   Wedge     1 × 1 × 1 ramp: full height at z = -0.5, zero height at z = +0.5
// Cylinder and capsule are two tall so a scale of 1 gives the familiar pillar and body shapes.
MeshData makePrimitive(PrimitiveKind kind);

// Lower-level generators; `segments` is the number of facets around the axis.
MeshData makeBox(glm::vec3 size);
MeshData makeSphere(float radius, int segments, int rings);
MeshData makeCylinder(float radius, float height, int segments);
MeshData makeCapsule(float radius, float height, int segments, int capRings);
MeshData makePlane(float width, float depth);
MeshData makeWedge(glm::vec3 size);

// "box", "cube", "cylinder", "sphere", "capsule", "plane", "quad", "wedge" (any case).
bool primitiveKindFromName(std::string_view name, PrimitiveKind& out);

}  // namespace tw::render
