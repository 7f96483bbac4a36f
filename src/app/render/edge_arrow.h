// edge_arrow.h — where the window puts the arrow that points at a marker the camera cannot
// see: on the screen's edge, in the marker's direction (a marker behind the camera points to
// the lower edge side it lies on). Maths only; UiPainter::drawEdgeArrow paints it.
#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace tw::render {

struct EdgeArrowSpot {
    glm::vec2 at{0.0f};  // window points, y down: the arrow's tip
    float angle = 0.0f;  // radians of the direction it points, in window axes (0: right, pi/2: down)
};

// Nothing when `point` is in front of the camera and inside the window; else the spot on the
// window's edge, inset by `margin` points, toward it.
std::optional<EdgeArrowSpot> edgeArrowSpot(const glm::mat4& viewProjection, glm::vec3 point, glm::vec2 window,
                                           float margin);

}  // namespace tw::render
