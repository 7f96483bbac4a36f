// The keyboard's drive keys: they press the drive buttons when those are shown, and walk the
// character through the drive input when the walking sticks are shown instead.
#include <gtest/gtest.h>

#include "drive/character_controller.h"
#include "drive/drive_input.h"
#include "platform/ui/joystick.h"
#include "drive/vehicle_controller.h"
#include "key_controls.h"
#include "platform/ui/hold_button.h"
#include "test_world.h"

using namespace tw::render;

namespace {

Binding call(Object& target, const char* operation) {
    Binding b;
    b.target.reset(&target);
    b.component = "DriveInput";
    b.operation = operation;
    return b;
}

// The GamePlay controls in miniature: a machine, a walker, the drive buttons and the sticks.
struct Controls {
    Object *buttons = nullptr, *sticks = nullptr;
    HoldButton* go = nullptr;
    VehicleController* machine = nullptr;
    CharacterController* walker = nullptr;
    TestWorld world{[this](Scene& s) {
        machine = &s.createObject("Machine").addComponent<VehicleController>();
        walker = &s.createObject("Walker").addComponent<CharacterController>();
        Object& controls = s.createObject("Controls");
        controls.addComponent<DriveInput>();
        buttons = &s.createObject("controlsBtns", &controls);
        go = &s.createObject("Accelerate", buttons).addComponent<HoldButton>();
        go->onDown = call(controls, "Accelerate_Down");
        go->onUp = call(controls, "Accelerate_Up");
        sticks = &s.createObject("charCanvas", &controls);
        s.createObject("Left_Joy", sticks).addComponent<Joystick>();
    }};
    KeyControls keys;

    void show(bool onFoot) {
        buttons->setActive(!onFoot);
        sticks->setActive(onFoot);
        world.frames(1);
    }
    float forward() {
        world.frames(1);  // the drive input writes its hands each frame
        return walker->move.y;
    }
};

}  // namespace

TEST(KeyControls, OnFootKeysWalkUntilTheLastKeyForThatWayLetsGo) {
    Controls c;
    c.show(true);
    EXPECT_TRUE(c.keys.keyDown(SDLK_w, false, c.world.scene()));
    EXPECT_TRUE(c.keys.keyDown(SDLK_UP, false, c.world.scene()));
    EXPECT_FLOAT_EQ(c.forward(), 1.0f);
    c.keys.keyUp(SDLK_w);
    EXPECT_FLOAT_EQ(c.forward(), 1.0f) << "Up still walks forward";
    c.keys.keyUp(SDLK_UP);
    EXPECT_FLOAT_EQ(c.forward(), 0.0f);

    // Focus lost with keys down: the character stops.
    c.keys.keyDown(SDLK_s, false, c.world.scene());
    c.keys.keyDown(SDLK_a, false, c.world.scene());
    EXPECT_FLOAT_EQ(c.forward(), -1.0f);
    EXPECT_FLOAT_EQ(c.walker->turn, -1.0f);
    c.keys.releaseAll();
    EXPECT_FLOAT_EQ(c.forward(), 0.0f);
    EXPECT_FLOAT_EQ(c.walker->turn, 0.0f);
}

TEST(KeyControls, WithTheDriveButtonsShownKeysOnlyPressTheButton) {
    Controls c;
    c.show(false);
    EXPECT_TRUE(c.keys.keyDown(SDLK_w, false, c.world.scene()));
    c.world.frames(1);
    EXPECT_TRUE(c.go->held());
    EXPECT_FLOAT_EQ(c.machine->throttle, 1.0f);
    // Hiding the buttons lets the machine go: the key held no second throttle of its own.
    c.buttons->setActive(false);
    c.world.frames(1);
    EXPECT_FLOAT_EQ(c.machine->throttle, 0.0f);
    c.keys.keyUp(SDLK_w);

    // With neither the buttons nor the sticks on screen the keys do nothing.
    EXPECT_FALSE(c.keys.keyDown(SDLK_UP, false, c.world.scene()));
    EXPECT_FLOAT_EQ(c.forward(), 0.0f);
    EXPECT_FLOAT_EQ(c.machine->throttle, 0.0f);
}
