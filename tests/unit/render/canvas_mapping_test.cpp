#include <gtest/gtest.h>

#include "canvas_mapping.h"

using namespace tw::render;

TEST(CanvasMapping, FitsTheDesignCanvasAndMakesTheRestCanvasToo) {
    struct Case {
        float w, h;
        float scale;
        glm::vec2 offset;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f, {0, 0}},
        {1280, 720, 2.0f / 3.0f, {0, 0}},
        {2560, 1080, 1.0f, {0, 0}},     // wider: the canvas is 2560 wide
        {1080, 1080, 0.5625f, {0, 0}},  // squarer: the canvas is 1920 by 1920
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        CanvasMapping m = CanvasMapping::forWindow(c.w, c.h);
        EXPECT_FLOAT_EQ(m.scale, c.scale);
        EXPECT_NEAR(m.offset.x, c.offset.x, 1e-3f);
        EXPECT_NEAR(m.offset.y, c.offset.y, 1e-3f);
        // A widget's centre maps to the window and back to the same canvas point.
        glm::vec2 p{1700, 140};
        glm::vec2 back = m.toCanvas(m.toWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3f);
        EXPECT_NEAR(back.y, p.y, 1e-3f);
    }
}

TEST(CanvasMapping, AMinimisedWindowMapsNowhere) {
    Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    EXPECT_FALSE(canvas.contains(CanvasMapping::forWindow(0, 0).toCanvas({0, 0})));
}
