// The keyboard's drive keys: they press the drive buttons when those are shown, and walk the
// character through the drive input when the walking sticks are shown instead. Hold buttons
// that name a key (the crane joints') are held by it, several at once.
#include <gtest/gtest.h>

#include "drive/character_controller.h"
#include "drive/drive_input.h"
#include "drive/vehicle_controller.h"
#include "key_controls.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/big_crane_slider.h"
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

namespace {

// A big crane's panel in miniature: slew and boom each on two keyed buttons, sliders from -90
// to 90 starting at 0.
struct CranePanel {
    BigCraneSlider* crane = nullptr;
    Object* panel = nullptr;
    Slider *slew = nullptr, *boom = nullptr;
    HoldButton *slewRight = nullptr, *boomDown = nullptr;
    TestWorld world{[this](Scene& s) {
        Object& machine = s.createObject("Big_Crane");
        crane = &machine.addComponent<BigCraneSlider>();
        crane->slew.part = &s.createObject("MainBody", &machine);
        crane->boom.part = &s.createObject("WholeArm", crane->slew.part.get());
        panel = &s.createObject("Hook_Crane_Controll");
        auto slider = [&](const char* name) {
            auto& sl = s.createObject(name, panel).addComponent<Slider>();
            sl.minValue = -90.0f;
            sl.maxValue = 90.0f;
            return &sl;
        };
        crane->slew.slider = slew = slider("Big_Slew");
        crane->boom.slider = boom = slider("Big_Boom");
        auto button = [&](const char* name, const char* key, const char* down, const char* up) {
            auto& h = s.createObject(name, panel).addComponent<HoldButton>();
            h.key = key;
            for (auto [binding, op] : {std::pair{&h.onDown, down}, std::pair{&h.onUp, up}}) {
                binding->target.reset(&machine);
                binding->component = "BigCraneSlider";
                binding->operation = op;
            }
            return &h;
        };
        button("Slew_Left", "Q", "Pointer_Down_Reverse", "Pointer_Up_Reverse");
        slewRight = button("Slew_Right", "E", "Pointer_Down", "Pointer_Up");
        button("Boom_Up", "Z", "Pointer_Down_Arm_Reverse", "Pointer_Up_Arm_Reverse");
        boomDown = button("Boom_Down", "C", "Pointer_Down_Arm", "Pointer_Up_Arm");
    }};
    KeyControls keys;
    bool down(SDL_Keycode k) { return keys.keyDown(k, false, world.scene()); }
};

}  // namespace

TEST(KeyControls, EachJointKeyHoldsItsOwnButtonSoTwoJointsMoveAtOnce) {
    CranePanel c;
    EXPECT_TRUE(c.down(SDLK_e));
    EXPECT_TRUE(c.down(SDLK_z));
    c.world.frames(10);
    EXPECT_NEAR(c.slew->value(), 6.0f, 1e-3f) << "slew right, 0.6 a frame";
    EXPECT_NEAR(c.boom->value(), -6.0f, 1e-3f) << "boom up, at the same time";

    // Letting go of one key stops its joint only.
    c.keys.keyUp(SDLK_e);
    EXPECT_FALSE(c.slewRight->held());
    c.world.frames(5);
    EXPECT_NEAR(c.slew->value(), 6.0f, 1e-3f);
    EXPECT_NEAR(c.boom->value(), -9.0f, 1e-3f);

    // A pointer on the other joint's button and a key together.
    c.slewRight->pointerDown({});
    c.world.frames(5);
    EXPECT_NEAR(c.slew->value(), 9.0f, 1e-3f);
    EXPECT_NEAR(c.boom->value(), -12.0f, 1e-3f);
    c.slewRight->pointerUp({}, true);

    // Focus lost: every key lets go.
    c.keys.releaseAll();
    c.world.frames(5);
    EXPECT_NEAR(c.boom->value(), -12.0f, 1e-3f);
}

TEST(KeyControls, AJointKeyDoesNothingWhileItsButtonIsHiddenAndLetsGoWhenTheButtonHides) {
    CranePanel c;
    c.panel->setActive(false);
    EXPECT_FALSE(c.down(SDLK_c)) << "no button on screen for C";
    c.keys.keyUp(SDLK_c);
    c.world.frames(5);
    EXPECT_FLOAT_EQ(c.boom->value(), 0.0f);

    // Held, then the panel hides (the crane is parked): the joint stops although the key is down.
    c.panel->setActive(true);
    EXPECT_TRUE(c.down(SDLK_c));
    c.world.frames(5);
    EXPECT_TRUE(c.boomDown->held());
    c.panel->setActive(false);
    c.world.frames(5);
    EXPECT_NEAR(c.boom->value(), 3.0f, 1e-3f);
    c.keys.keyUp(SDLK_c);
    EXPECT_FALSE(c.boomDown->held());
}
