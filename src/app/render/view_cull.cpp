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

bool boxVisible(const Frustum& f, glm::vec3 lo, glm::vec3 hi) {
    for (const glm::vec4& p : f.planes) {
        // The corner furthest along the plane's inward normal.
        const glm::vec3 far{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
        if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
}

float boundingRadius(const glm::mat4& world, PrimitiveKind kind) {
    const float scale = std::max(
        {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
    return 0.5f * glm::length(primitiveExtent(kind)) * scale;
}

float detailRadius(const glm::mat4& world, PrimitiveKind kind) {
    const float x = glm::length(glm::vec3(world[0])), y = glm::length(glm::vec3(world[1]));
    const float z = glm::length(glm::vec3(world[2]));
    const bool lathe = kind == PrimitiveKind::Cylinder || kind == PrimitiveKind::Capsule || kind == PrimitiveKind::Cone;
    return 0.5f * (lathe ? std::max(x, z) : std::max({x, y, z}));
}

int detailForPixels(float pixels) {
    // Full detail from 40 pixels (a 12-facet circle would be off by 1.4 pixels there), the
    // middle one from 12 (an 8-facet one off by under one).
    if (pixels >= 40.0f) return 0;
    return pixels >= 12.0f ? 1 : 2;
}

}  // namespace tw::render
