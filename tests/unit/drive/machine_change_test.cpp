// Change machine: the machine in use reaching the zone brings up the button; the press hands
// the drive input to the next machine.
#include <gtest/gtest.h>

#include "drive/machine_change.h"
#include "drive_scene.h"
#include "platform/core/scene.h"

using namespace drive::test;

namespace {

// Lays out two machines, a trigger zone, its button and two objects to hide and show, wired so
// that the zone hands the drive from the mixer to the crane. The tests never drive into the zone:
// they call onTriggerEnter and Change themselves, then read the outcome from which machine is
// current and which objects are active.
struct Yard {
    Object *mixer = nullptr, *crane = nullptr, *zone = nullptr, *button = nullptr, *mixerCam = nullptr,
           *craneCam = nullptr;
    ChangeMachine* change = nullptr;
    TestWorld world{[this](Scene& s) {
        addGround(s);
        crane = &addMachine(s, "Crane", {20.0f, 0.02f, 0.0f});
        // Must be created after the crane: swapping the two would make the crane current and fail
        // the first checks.
        mixer = &addMachine(s, "Mixer", {0.0f, 0.02f, 0.0f});  // enabled last: the one in use
        zone = &s.createObject("Change_Zone");
        // The box reaches from z = 9 to 11 while the mixer's nose ends at 2.25, so no contact in
        // the physics raises the button before a test asks for it.
        zone->transform().localPosition = {0.0f, 0.5f, 10.0f};
        auto& box = zone->addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {4.0f, 2.0f, 2.0f};
        change = &zone->addComponent<ChangeMachine>();
        // Left active here, so finding it hidden at the start shows that ChangeMachine put it
        // away.
        button = &s.createObject("Change_Btn");
        mixerCam = &s.createObject("MixerCam");
        craneCam = &s.createObject("CraneCam");
        craneCam->setActive(false);
        change->Next = crane;
        change->Button = button;
        change->Hide = {mixerCam};
        change->Show = {craneCam};
    }};
    VehicleController* current() { return VehicleController::current(world.scene()); }
};

}  // namespace

TEST(ChangeMachine, TheMachineInUseBringsUpTheButtonAndThePressHandsOverTheDrive) {
    Yard y;
    EXPECT_FALSE(y.button->activeSelf()) << "hidden until the player arrives";
    EXPECT_EQ(y.current(), y.mixer->getComponent<VehicleController>());
    // The crane (not in use) rolls into the zone: nothing.
    y.change->onTriggerEnter(*y.crane->getComponent<BoxCollider>());
    EXPECT_FALSE(y.button->activeSelf());
    y.change->onTriggerEnter(*y.mixer->getComponent<BoxCollider>());
    EXPECT_TRUE(y.button->activeSelf());
    y.change->Change();
    EXPECT_EQ(y.current(), y.crane->getComponent<VehicleController>());
    EXPECT_TRUE(y.craneCam->activeSelf());
    EXPECT_FALSE(y.mixerCam->activeSelf());
    EXPECT_FALSE(y.button->activeSelf());
    EXPECT_FALSE(y.zone->activeSelf()) << "the zone is used up";
    y.change->Change();  // a second press changes nothing
    EXPECT_EQ(y.current(), y.crane->getComponent<VehicleController>());
}

TEST(ChangeMachine, WithNoNextMachineThePressLogsAndKeepsTheDrive) {
    Yard y;
    y.change->Next.reset();
    y.change->Change();
    EXPECT_EQ(y.current(), y.mixer->getComponent<VehicleController>());
    EXPECT_TRUE(y.zone->activeSelf());
    // The message carries the zone object's name, so renaming it in Yard breaks this count.
    EXPECT_EQ(y.world.engine.log().count("ChangeMachine: Change_Zone has no next machine to drive; no change"), 1);
}
