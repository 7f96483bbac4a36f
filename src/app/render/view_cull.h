// view_cull.h — which parts a view can see: the planes of a view-projection's box and a
// bounding-sphere test against them, so parts off screen (or outside the sun's shadow box)
// cost the software rasteriser nothing.
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "primitive_meshes.h"

namespace tw::render {

// The six planes of the box a view-projection maps to clip space (x, y, z each in -w..w), as
// (normal, offset) with the normal pointing inwards and of unit length.
struct Frustum {
    std::array<glm::vec4, 6> planes{};
};

Frustum frustumOf(const glm::mat4& viewProj);

// False only when the whole sphere lies outside one of the planes.
bool sphereVisible(const Frustum& f, glm::vec3 centre, float radius);

// A sphere about the part's origin that holds the primitive drawn through `world` (the
// primitives are centred on their origin).
float boundingRadius(const glm::mat4& world, PrimitiveKind kind);

}  // namespace tw::render
