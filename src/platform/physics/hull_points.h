// hull_points.h — corner points of the primitive meshes, for mesh colliders built as convex hulls.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/media/primitive_kind.h"

namespace physics {

// Points of the unit primitive, centred on the origin with the sizes the renderer draws
// (see primitiveExtent): round shapes as rings of a few facets, enough for a hull.
const std::vector<glm::vec3>& primitiveHullPoints(PrimitiveKind kind);

}  // namespace physics
