// Hauling steps: the crane-to-truck swap behind the black screen, the truck's stops, the cargo
// delivery spot and the single-joint loader's zone.
#include <gtest/gtest.h>

#include <string>

#include "controls/slider_arms.h"
#include "platform/media/animator.h"
#include "task_scene.h"
#include "tasks/cranes/trucks_cargo.h"

using namespace tasktest;

namespace {

// Builds a mode Two scene on level 16 with a black screen, a six-marker guide and, if wanted, a
// tagged pulley. A test then adds its machine to the running scene, hands zones straight to the
// trigger handlers instead of driving into them, and steps the world to let the timed parts run.
// Results are read from object activity, the kinematic flag of the machine's body and the route
// marker that is lit.
struct Haul {
    explicit Haul(bool withPulley = true) : withPulley_(withPulley) {}
    // This and the fields down to scene must stay above world: its constructor runs the builder,
    // which reads withPulley_ and writes the others.
    bool withPulley_;
    Game_control* gc = nullptr;
    std::vector<Object*> markers;
    Scene* scene = nullptr;
    TestWorld world{[this](Scene& s) {
        scene = &s;
        gc = &modeTwo(s, 16);
        gc->Black_Screen = &object(s, "Black_Screen", "", nullptr, false);
        markers = guide(s, 16, 6);
        // The animator starts disabled, so finding it enabled later shows that the load zone
        // started it.
        if (withPulley_) object(s, "Pulley", "Pully").addComponent<Animator>().setEnabled(false);
    }};
    template <class T>
    T& machine(const std::string& name) {
        Object& o = object(*scene, name);
        // Without gravity the body does not fall while frames are stepped. It is also the body
        // that kinematic() reads, which returns false for an object without one.
        o.addComponent<RigidBody>().useGravity = false;
        return o.addComponent<T>();
    }
    // Each call creates a new object, so a second zone("Load") is a separate load and not the
    // first one again.
    Collider& zone(const std::string& tag) { return touch(*scene, tag + "_zone", tag); }
    // Also false when no object of that name is found, so a misspelt name would pass an
    // EXPECT_FALSE.
    bool on(const char* name) const { return active(scene->find(name)); }
    // Markers count from 0: led(0) is the first of the route, and led(1) shows that the guide has
    // moved on one step.
    bool led(int n) const { return markers[static_cast<size_t>(n)]->activeSelf(); }
};

}  // namespace

TEST(CraneControl, ThePulleyStartsAndTheParkSwapsCraneForTruckBehindTheBlackScreen) {
    Haul h;
    auto& crane = h.machine<Crane_Control>("Crane");
    crane.Crane = &crane.object();
    crane.Dummy_Truck = &object(*h.scene, "Dummy_Truck");
    crane.Player_Truck = &object(*h.scene, "Player_Truck", "", nullptr, false);
    crane.onEnable();  // the pulley is found by its tag
    Collider& load = h.zone("Load");
    crane.onTriggerEnter(load);
    EXPECT_TRUE(h.scene->find("Pulley")->getComponent<Animator>()->enabled());
    EXPECT_FALSE(load.object().activeSelf());

    crane.onTriggerEnter(h.zone("Park"));
    EXPECT_TRUE(kinematic(crane.object()));
    EXPECT_TRUE(h.led(1));
    // Frames last 1/60 s, so the checks bracket each moment: 29 frames is 0.48 s and 31 is 0.52 s,
    // either side of the black at 0.5 s. Twelve more make 43, or 0.72 s, just past the swap.
    h.world.frames(29);
    EXPECT_FALSE(h.on("Black_Screen"));
    h.world.frames(2);
    EXPECT_TRUE(h.on("Black_Screen")) << "black at 0.5 s";
    EXPECT_TRUE(h.on("Dummy_Truck"));
    h.world.frames(12);
    EXPECT_TRUE(h.on("Black_Screen"));
    EXPECT_TRUE(h.on("Player_Truck") && !h.on("Dummy_Truck") && !crane.object().activeSelf()) << "swapped at 0.7 s";
    // 45 more frames make 88, or 1.47 s, and the next 6 make 94, or 1.57 s, either side of the
    // clearing at 1.5 s.
    h.world.seconds(0.75f);
    EXPECT_TRUE(h.on("Black_Screen"));
    h.world.seconds(0.1f);
    EXPECT_FALSE(h.on("Black_Screen")) << "clear at 1.5 s";
}

TEST(CraneControl, WithoutAPulleyTheLoadZoneLogsAndGoesOn) {
    Haul h(false);
    auto& crane = h.machine<Crane_Control>("Crane");
    crane.onEnable();
    Collider& load = h.zone("Load");
    crane.onTriggerEnter(load);
    EXPECT_FALSE(load.object().activeSelf());
    // The whole message is matched, so rewording it in the component means changing it here as
    // well.
    EXPECT_EQ(h.scene->engine().log().count("Crane_Control: no object tagged Pully; the pulley does not start"), 1);
}

TEST(TruckControll, AParkIsAStopTheFinishWinsOneSecondLater) {
    Haul h;
    auto& truck = h.machine<Truck_controll>("Truck");
    Collider& park = h.zone("Park");
    truck.onTriggerEnter(park);
    EXPECT_TRUE(kinematic(truck.object()));
    EXPECT_TRUE(park.object().activeSelf()) << "the truck leaves the zone in place";
    EXPECT_TRUE(h.led(0)) << "a park does not lead on";
    // 63 frames, just past the one-second stop.
    h.world.seconds(1.05f);
    EXPECT_FALSE(kinematic(truck.object())) << "the parked truck drives on";

    // A finish during a park's stop keeps the truck held.
    truck.onTriggerEnter(park);
    // The finish arrives 30 frames into the stop, while the park's release is still pending.
    h.world.seconds(0.5f);
    truck.onTriggerEnter(h.zone("Finish"));
    // 54 frames later it is 1.4 s since the park, so its release time has passed, but only 0.9 s
    // since the finish, so the win is not yet due. The next 6 frames complete the finish's second.
    h.world.seconds(0.9f);
    EXPECT_TRUE(kinematic(truck.object())) << "the park's release gives way to the finish";
    EXPECT_FALSE(h.on("Loading_Ads_Wait"));
    h.world.seconds(0.1f);
    EXPECT_TRUE(h.on("Loading_Ads_Wait"));
    EXPECT_TRUE(kinematic(truck.object()));
}

TEST(TruckControll, TheHandOverPointHoldsTheTruckStartsThePipeTruckAndLeadsOn) {
    Haul h;
    auto& truck = h.machine<Truck_controll>("Truck");
    // The controller's player truck is the very truck under test, which is why the hand-over can
    // be seen in its own activeSelf.
    h.gc->Player_Truck = &truck.object();
    h.gc->Dummy_Pipe_Truck = &object(*h.scene, "Dummy_Pipe_Truck", "", nullptr, false);
    Collider& oi = h.zone("oi");
    truck.onTriggerEnter(oi);
    EXPECT_TRUE(kinematic(truck.object()));
    EXPECT_FALSE(truck.object().activeSelf()) << "the scripted truck takes the player's place";
    EXPECT_TRUE(h.led(1));
    h.world.seconds(0.35f);
    EXPECT_TRUE(h.on("Dummy_Pipe_Truck"));
}

TEST(ContainerCargo, EachRestingLoadIsSwappedOnceAndBothWinsStopTheSound) {
    // Each way of winning gets a fresh Haul, because the first win leaves Loading_Ads_Wait shown.
    for (bool lev2 : {false, true}) {
        Haul h;
        UpDownHand* hand = nullptr;
        if (lev2) {
            hand = &object(*h.scene, "Hand").addComponent<UpDownHand>();
            hand->onEnable();
            // The hand is pressed down beforehand, so that the win has a hold to let go.
            hand->PointDown_elbowanim();
        }
        auto& spot = object(*h.scene, "Spot").addComponent<Container_Cargo>();
        spot.ContainLoad = &object(*h.scene, "ContainLoad");
        spot.ContainerDummy = &object(*h.scene, "ContainerDummy", "", nullptr, false);
        spot.sound = &object(*h.scene, "Sound", "", nullptr, false);
        auto& loader = object(*h.scene, "Loader");
        loader.addComponent<RigidBody>().useGravity = false;
        spot.Player_Obj = &loader;
        // A zone with a tag the spot does not act on must leave the dummy hidden.
        Collider& other = h.zone("Other");
        spot.onTriggerStay(other);
        EXPECT_FALSE(h.on("ContainerDummy"));
        Collider& load = h.zone("Load");
        spot.onTriggerStay(load);
        EXPECT_TRUE(!h.on("ContainLoad") && h.on("ContainerDummy") && h.on("Sound"));
        EXPECT_FALSE(load.object().activeSelf());
        EXPECT_TRUE(kinematic(loader));
        EXPECT_TRUE(h.led(1));
        spot.onTriggerStay(h.zone("Load"));  // a later load: swapped too, once
        EXPECT_TRUE(h.led(2));
        if (lev2) spot.Winning_lev2();
        else spot.Winning();
        EXPECT_FALSE(h.on("Sound"));
        EXPECT_TRUE(h.on("Loading_Ads_Wait"));
        if (hand) {
            EXPECT_FALSE(hand->HandDown) << "the hand's downward hold is let go";
        }
    }
}

TEST(ContainerCargo, WinningLev2WithoutAHandStillWins) {
    Haul h;
    // _ins is static and outlives a scene, so a hand from an earlier test could still be
    // registered. Clearing it makes the missing hand certain in whatever order the tests run.
    UpDownHand::_ins.reset();
    auto& spot = object(*h.scene, "Spot").addComponent<Container_Cargo>();
    spot.Winning_lev2();
    EXPECT_TRUE(h.on("Loading_Ads_Wait"));
    EXPECT_EQ(
        h.scene->engine().log().count("Container_Cargo: no UpDownHand._ins here; PointDown_elbowReverseanim skipped"),
        1);
}

TEST(JCRCol, TheJointZoneOpensTheControlsAndReleasesHalfASecondLater) {
    Haul h;
    h.gc->JCR_Btn_control = &object(*h.scene, "JCR_Btn_control", "", nullptr, false);
    auto& loader = h.machine<JCR_Col>("Loader");
    loader.Cam = &object(*h.scene, "Cam", "", nullptr, false);
    loader.MainCam = &object(*h.scene, "MainCam");
    Collider& z = h.zone("JCR");
    loader.onTriggerEnter(z);
    EXPECT_TRUE(kinematic(loader.object()));
    EXPECT_TRUE(h.on("JCR_Btn_control") && h.on("Cam") && !h.on("MainCam"));
    EXPECT_FALSE(z.object().activeSelf());
    EXPECT_TRUE(h.led(1));
    // 29 frames is 0.48 s, still held; two more make 0.52 s, past the release at half a second.
    h.world.frames(29);
    EXPECT_TRUE(kinematic(loader.object()));
    h.world.frames(2);
    EXPECT_FALSE(kinematic(loader.object()));
    Collider& off = h.zone("Cam_Off");
    for (int i = 0; i < 2; ++i) {
        // The side camera is switched back on before each entry, so the second pass shows that the
        // zone works again and is not used up like the JCR one.
        loader.Cam->setActive(true);
        loader.onTriggerEnter(off);
        EXPECT_TRUE(!h.on("Cam") && h.on("MainCam")) << "every entry";
    }
    EXPECT_TRUE(h.on("JCR_Btn_control")) << "the joint controls stay";
}
