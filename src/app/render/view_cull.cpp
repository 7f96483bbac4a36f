#include "view_cull.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace tw::render {

Frustum frustumOf(const glm::mat4& viewProj) {
    // Rows of the matrix: a point is inside when -w <= x, y, z <= w.
    const glm::mat4 t = glm::transpose(viewProj);
    const glm::vec4 x = t[0], y = t[1], z = t[2], w = t[3];
    Frustum f;
    f.planes = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& p : f.planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool sphereVisible(const Frustum& f, glm::vec3 centre, float radius) {
    for (const glm::vec4& p : f.planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

float boundingRadius(const glm::mat4& world, PrimitiveKind kind) {
    const float scale = std::max(
        {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
    return 0.5f * glm::length(primitiveExtent(kind)) * scale;
}

}  // namespace tw::render
