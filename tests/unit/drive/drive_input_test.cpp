// The drive input: hold buttons and keys reach the machine in use, and only that one.
#include "drive/character_controller.h"
#include "drive_scene.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/joystick.h"
#include "tasks/bodies.h"

using namespace drive::test;

namespace {

Binding driveOp(Object& controls, const char* operation) {
    Binding b;
    b.target.reset(&controls);
    b.component = "DriveInput";
    b.operation = operation;
    return b;
}

struct TwoMachines {
    Object *first = nullptr, *second = nullptr, *controls = nullptr;
    TestWorld world{[this](Scene& s) {
        addGround(s);
        first = &addMachine(s, "First", {0, 0.02f, 0});
        second = &addMachine(s, "Second", {20, 0.02f, 0});
        second->setActive(false);  // waits for the hand-over
        controls = &s.createObject("Controls");
        controls->addComponent<DriveInput>();
    }};
    DriveInput& input() { return *controls->getComponent<DriveInput>(); }
    VehicleController& v(Object* o) { return *o->getComponent<VehicleController>(); }
};

}  // namespace

TEST(DriveInput, RoutesToTheMachineInUseAndHandsOverToTheOneEnabledLast) {
    TwoMachines t;
    t.input().Accelerate_Down();
    t.input().Right_Down();
    t.world.frames(2);
    EXPECT_EQ(t.v(t.first).throttle, 1.0f);
    EXPECT_EQ(t.v(t.first).steer, 1.0f);
    EXPECT_EQ(VehicleController::current(t.world.scene()), &t.v(t.first));

    t.second->setActive(true);  // the hand-over: the new machine is the one in use
    t.world.frames(2);
    EXPECT_EQ(VehicleController::current(t.world.scene()), &t.v(t.second));
    EXPECT_EQ(t.v(t.second).throttle, 1.0f);
    EXPECT_EQ(t.v(t.first).throttle, 0.0f);  // the parked one gets nothing
    EXPECT_EQ(t.v(t.first).steer, 0.0f);

    t.input().Accelerate_Up();
    t.input().Brake_Down();
    t.world.frames(1);
    EXPECT_EQ(t.v(t.second).throttle, 0.0f);
    EXPECT_EQ(t.v(t.second).brake, 1.0f);
}

TEST(DriveInput, KeysDriveLikeTheButtonsAndUnknownKeysAreLeftToOthers) {
    TwoMachines t;
    EXPECT_TRUE(driveKey(t.world.engine, "W", true));
    EXPECT_TRUE(driveKey(t.world.engine, "left", true));
    EXPECT_FALSE(driveKey(t.world.engine, "Escape", true));
    t.world.frames(1);
    EXPECT_EQ(t.v(t.first).throttle, 1.0f);
    EXPECT_EQ(t.v(t.first).steer, -1.0f);
    driveKey(t.world.engine, "W", false);
    t.input().Accelerate_Down();  // a key let go leaves a held button alone
    t.world.frames(1);
    EXPECT_EQ(t.v(t.first).throttle, 1.0f);
    t.controls->setActive(false);  // focus or scene change: everything is let go
    t.controls->setActive(true);
    t.world.frames(1);
    EXPECT_EQ(t.v(t.first).throttle, 0.0f);
    EXPECT_EQ(t.v(t.first).steer, 0.0f);
}

TEST(DriveInput, TheSticksWalkTheCharacter) {
    Object* walker = nullptr;
    Joystick *left = nullptr, *right = nullptr;
    TestWorld world([&](Scene& s) {
        walker = &s.createObject("Walker");
        walker->addComponent<CharacterController>();
        Object& c = s.createObject("Controls");
        left = &s.createObject("Left_Joy", &c).addComponent<Joystick>();
        left->rect = {0, 700, 300, 300};
        right = &s.createObject("Right_Joy", &c).addComponent<Joystick>();
        right->rect = {1600, 700, 300, 300};
        auto& in = c.addComponent<DriveInput>();
        in.Left_Joy.reset(left);
        in.Right_Joy.reset(right);
    });
    auto& ui = world.engine.ui();
    ui.pointerDown(1, left->centre());
    ui.pointerMove(1, left->centre() + glm::vec2(0, -left->radius));  // full forward
    world.seconds(1.0f);
    EXPECT_NEAR(walker->transform().position().z, 4.0f, 0.15f);  // walkSpeed 4 m/s
    ui.pointerUp(1, left->centre());
    ui.pointerDown(2, right->centre());
    ui.pointerMove(2, right->centre() + glm::vec2(right->radius, 0));  // full right turn
    const glm::vec3 at = walker->transform().position();
    world.seconds(0.5f);
    EXPECT_NEAR(drive::yawOf(walker->transform().forward()), 75.0f, 3.0f);  // turnRate 150 °/s
    EXPECT_LT(glm::distance(walker->transform().position(), at), 1e-4f);    // turned on the spot
}

TEST(DriveInput, GoAndBrakeAreGreyedWhileTheMachineInUseIsHeldForItsTask) {
    TwoMachines t;
    HoldButton* go = nullptr;
    HoldButton* brake = nullptr;
    for (auto [name, button, down, up] : {std::tuple{"Accelerate", &go, "Accelerate_Down", "Accelerate_Up"},
                                          {"Brake", &brake, "Brake_Down", "Brake_Up"}}) {
        Object& o = t.world.scene().createObject(name, t.controls);
        *button = &o.addComponent<HoldButton>();
        (*button)->onDown = driveOp(*t.controls, down);
        (*button)->onUp = driveOp(*t.controls, up);
    }
    t.input().GoBrakeButtons = {Ref<HoldButton>(go), Ref<HoldButton>(brake)};
    go->press();
    t.world.frames(2);
    EXPECT_EQ(t.v(t.first).throttle, 1.0f);
    EXPECT_TRUE(go->interactable);

    tasks::setKinematic(*t.first, true);  // a task step holds the machine at its spot
    t.world.frames(1);
    EXPECT_FALSE(go->interactable);
    EXPECT_FALSE(brake->interactable);
    brake->press();  // a new press is refused
    t.world.frames(1);
    EXPECT_FALSE(brake->held());
    EXPECT_TRUE(go->held());  // the thumb kept on GO through the stop...

    tasks::setKinematic(*t.first, false);
    t.world.frames(1);
    EXPECT_TRUE(go->interactable);
    EXPECT_TRUE(brake->interactable);
    EXPECT_EQ(t.v(t.first).throttle, 1.0f);  // ...drives on once the machine is let go

    t.second->setActive(true);  // only the machine in use counts: a held parked machine greys nothing
    tasks::setKinematic(*t.first, true);
    t.world.frames(1);
    EXPECT_TRUE(go->interactable);
}
