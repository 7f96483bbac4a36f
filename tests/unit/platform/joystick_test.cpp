// The on-screen stick: a drag inside its rect gives the axis; it stops at the ring.
#include <gtest/gtest.h>

#include "platform/ui/joystick.h"
#include "test_world.h"

TEST(Joystick, AxisFollowsTheDragAndSpringsBackWhenLetGo) {
    struct Case {
        const char* what;
        glm::vec2 drag;  // from the centre, canvas pixels
        glm::vec2 axis;
    };
    // The axis is the drag divided by the radius of 100, with y turned over because canvas y grows
    // downwards: (-30, 40) gives (-0.3, -0.4). A drag of (300, -400) is 500 long, so it is cut to
    // length 1 and keeps its direction, (0.6, 0.8).
    const Case cases[] = {
        {"centre", {0, 0}, {0, 0}},
        {"right edge", {100, 0}, {1, 0}},
        {"up is +y", {0, -100}, {0, 1}},
        {"half down-left", {-30, 40}, {-0.3f, -0.4f}},
        {"beyond the ring stops at it", {300, -400}, {0.6f, 0.8f}},
        {"inside the dead zone", {5, 3}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Joystick* stick = nullptr;
        TestWorld world([&](Scene& s) {
            stick = &s.createObject("Left_Joy").addComponent<Joystick>();
            stick->rect = {100, 600, 300, 300};
            stick->radius = 100;
        });
        auto& ui = world.engine.ui();
        // The press lands on the centre, inside the rect, and takes hold of the stick; later moves
        // with the same pointer id count even when they leave the rect.
        ui.pointerDown(7, stick->centre());
        ui.pointerMove(7, stick->centre() + c.drag);
        world.frames(1);
        EXPECT_NEAR(stick->axis().x, c.axis.x, 1e-4f);
        EXPECT_NEAR(stick->axis().y, c.axis.y, 1e-4f);
        ui.pointerUp(7, stick->centre() + c.drag);
        world.frames(1);
        EXPECT_EQ(stick->axis(), glm::vec2(0.0f));
    }
}

TEST(Joystick, IgnoresFingersWhenNotInteractableAndLetsGoWhenHidden) {
    Joystick* stick = nullptr;
    TestWorld world([&](Scene& s) {
        stick = &s.createObject("Left_Joy").addComponent<Joystick>();
        stick->rect = {100, 600, 300, 300};
        stick->radius = 100;
    });
    auto& ui = world.engine.ui();
    stick->interactable = false;
    ui.pointerDown(1, stick->centre() + glm::vec2(50, 0));
    world.frames(1);
    EXPECT_EQ(stick->axis(), glm::vec2(0.0f));
    // Ends the ignored press before the same pointer id is used again.
    ui.pointerUp(1, stick->centre());
    stick->interactable = true;
    ui.pointerDown(1, stick->centre());
    ui.pointerMove(1, stick->centre() + glm::vec2(50, 0));
    world.frames(1);
    // Shows that the stick is really held, or the zero below would prove nothing.
    ASSERT_GT(stick->axis().x, 0.4f);
    stick->object().setActive(false);  // the control set hides mid-drag
    // No frame runs in between, so hiding the object must itself clear the axis.
    EXPECT_EQ(stick->axis(), glm::vec2(0.0f));
}
