// primitive_meshes.h — CPU-side triangle meshes for the primitive shapes scenes are built from.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/media/primitive_kind.h"

namespace tw::render {

// The kinds, their names and unit extents are the engine's, shared with the mesh colliders.
using ::kPrimitiveKindCount;
using ::primitiveExtent;
using ::PrimitiveKind;
using ::primitiveKindFromName;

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
//   Cylinder  diameter 1, height 1 (axis y)
//   Capsule   diameter 1, height 2 including the caps (axis y): the body-like proportion,
//             since stretching a shorter capsule would squash its round ends
//   Plane     1 × 1 in x and z at y = 0, facing +y
//   Wedge     1 × 1 × 1 ramp: full height at z = -0.5, zero height at z = +0.5
//   Cone      diameter 1, height 1, apex up
//   Rock      a lumpy, faceted boulder filling the 1 × 1 × 1 box
//   Bevel     1 × 1 × 1 box whose edges are cut off at 45 degrees
// `detail` 0 is the full shape; 1 and 2 are coarser stand-ins of the same size for parts seen
// small (fewer facets round the axis, a plain box for a bevel), so far props cost fewer triangles.
inline constexpr int kDetailLevels = 3;
MeshData makePrimitive(PrimitiveKind kind, int detail = 0);
// True when `detail` draws the same triangles as full detail (boxes, planes, wedges).
bool sameAtEveryDetail(PrimitiveKind kind);

// Lower-level generators; `segments` is the number of facets around the axis.
MeshData makeBox(glm::vec3 size);
MeshData makeSphere(float radius, int segments, int rings);
MeshData makeCylinder(float radius, float height, int segments);
MeshData makeCapsule(float radius, float height, int segments, int capRings);
MeshData makePlane(float width, float depth);
MeshData makeWedge(glm::vec3 size);
MeshData makeCone(float radius, float height, int segments);
// `seed` picks the lumps; the same seed gives the same rock.
// `splits`: how often the starting octahedron's faces are split in four.
MeshData makeRock(unsigned seed, int splits = 2);
// `bevel`: how far each edge is cut back, metres (less than half the smallest side).
MeshData makeBevelBox(glm::vec3 size, float bevel);

}  // namespace tw::render
