// hull_points.h — corner points of the primitive meshes, for mesh colliders built as convex hulls.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace physics {

// Points of the unit primitive named `mesh` (box, cube, cylinder, sphere, capsule, plane,
// quad, wedge; any case), centred on the origin with the sizes the renderer draws: box,
// cylinder, sphere and wedge 1 across, capsule 1 across and 2 tall, plane 1 × 1 at y = 0.
// Appends them to `out`; false (nothing appended) for an unknown name.
bool primitiveHullPoints(const std::string& mesh, std::vector<glm::vec3>& out);

// The size the unit primitive spans (a plane counts as 1 thick), to scale it to a size.
glm::vec3 primitiveExtent(const std::string& mesh);

}  // namespace physics
