// Where the edge arrow goes: nothing while the marker is in view, else on the window's inset
// edge toward it; behind the camera it points down, to the side the marker lies on.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "edge_arrow.h"

using tw::render::edgeArrowSpot;

TEST(EdgeArrow, PointsFromTheInsetEdgeTowardAMarkerOutOfView) {
    // A camera at the origin looking along +z (left-handed scene; GL looks down -z).
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, -1.0f});
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 500.0f) * view;
    const glm::vec2 window{1600.0f, 900.0f};
    const float margin = 50.0f;
    constexpr float kPi = 3.14159265f;
    struct Case {
        const char* where;
        glm::vec3 point;
        bool shown;
        float x, y;   // the tip; negative: any
        float angle;  // radians, window axes (y down)
        float angleTol;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, false, 0, 0, 0, 0},
        {"ahead near the corner, in the window's margin", {9.9f, 5.5f, 10}, false, 0, 0, 0, 0},
        {"far to the right", {100, 0, 10}, true, 1550, 450, 0.0f, 0.01f},
        {"high above", {0, 100, 10}, true, 800, 50, -kPi / 2, 0.01f},
        {"straight behind", {0, 0, -10}, true, 800, 850, kPi / 2, 0.01f},
        {"behind on the left", {-10, 0, -1}, true, 50, -1, kPi * 0.9f, kPi * 0.1f},
        {"level with the camera on the right", {10, 0, 0}, true, 1550, -1, 0.05f, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const auto spot = edgeArrowSpot(vp, c.point, window, margin);
        ASSERT_EQ(spot.has_value(), c.shown);
        if (!spot) continue;
        if (c.x >= 0) {
            EXPECT_NEAR(spot->at.x, c.x, 0.5f);
        }
        if (c.y >= 0) {
            EXPECT_NEAR(spot->at.y, c.y, 0.5f);
        }
        EXPECT_NEAR(spot->angle, c.angle, c.angleTol);
        // Always on the inset edge, never off the window.
        const bool onEdge = std::abs(spot->at.x - margin) < 0.5f || std::abs(spot->at.x - (window.x - margin)) < 0.5f ||
                            std::abs(spot->at.y - margin) < 0.5f || std::abs(spot->at.y - (window.y - margin)) < 0.5f;
        EXPECT_TRUE(onEdge) << spot->at.x << ", " << spot->at.y;
    }
}
