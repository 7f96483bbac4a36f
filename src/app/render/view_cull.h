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

// False only when the whole box (lo..hi, world) lies outside one of the planes.
bool boxVisible(const Frustum& f, glm::vec3 lo, glm::vec3 hi);

// A sphere about the part's origin that holds the primitive drawn through `world` (the
// primitives are centred on their origin).
float boundingRadius(const glm::mat4& world, PrimitiveKind kind);

// The radius whose facets show in a primitive drawn through `world`, metres: round the axis
// of a cylinder, capsule or cone (its length adds no facets), the largest for other shapes.
float detailRadius(const glm::mat4& world, PrimitiveKind kind);

// Which of a kind's meshes (0 full; see makePrimitive) draws a part whose detail radius spans
// `pixels` on the screen or texels in the sun's map: fewer facets where they cannot be told.
int detailForPixels(float pixels);

// A part whose whole bounding sphere is smaller than this many pixels across its radius is
// not drawn at all (a fence post far off): it would only flicker in and out of pixels.
inline constexpr float kSmallestDrawnPixels = 0.5f;

}  // namespace tw::render
