#include "edge_arrow.h"

#include <algorithm>
#include <cmath>

namespace tw::render {

std::optional<EdgeArrowSpot> edgeArrowSpot(const glm::mat4& viewProjection, glm::vec3 point, glm::vec2 window,
                                           float margin) {
    if (window.x <= 0.0f || window.y <= 0.0f) return std::nullopt;
    const glm::vec4 clip = viewProjection * glm::vec4(point, 1.0f);
    const glm::vec2 half = window * 0.5f;
    const glm::vec2 inset = glm::max(half - glm::vec2(margin), glm::vec2(1.0f));
    const bool behind = clip.w <= 1e-4f;
    // Window points from the centre, y down. Behind the camera the projection mirrors, so the
    // side is read from the view's own x (clip.x keeps its sign) and the arrow points to the
    // lower edge (back, as a player reads it): straight behind is the bottom's middle.
    glm::vec2 d(0.0f);
    if (!behind) {
        d = glm::vec2(clip.x / clip.w, -clip.y / clip.w) * half;
        if (std::abs(d.x) <= half.x && std::abs(d.y) <= half.y) return std::nullopt;  // in view
    } else {
        d = glm::vec2(clip.x * half.x, (std::abs(clip.w) + 1e-3f) * half.y);
    }
    const float scale =
        std::min(d.x != 0.0f ? inset.x / std::abs(d.x) : 1e9f, d.y != 0.0f ? inset.y / std::abs(d.y) : 1e9f);
    EdgeArrowSpot spot;
    spot.at = half + d * scale;
    spot.angle = std::atan2(d.y, d.x);
    return spot;
}

}  // namespace tw::render
