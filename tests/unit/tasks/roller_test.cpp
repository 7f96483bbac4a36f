// PlayerScript (the roller) and PlayerScript_2 (the route machine): piles, finish volumes,
// obstacles, route markers and the wheel that follows "BBC".
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/media/audio_source.h"
#include "platform/media/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "task_scene.h"
#include "tasks/groundwork/player_script.h"

using namespace tasktest;

namespace {

// The roller on its machine with the progress slider (0..100), cameras, the finish volume,
// a beep, the wheel and (optionally) the "BBC" it copies; both controllers and a guide.
struct Roller {
    // withBBC_ is declared before world, so it already holds its value when the builder lambda
    // reads it while world is being constructed.
    explicit Roller(bool withBBC = true) : withBBC_(withBBC) {}
    bool withBBC_;
    PlayerScript* ps = nullptr;
    GameManager* gm = nullptr;
    Game_control* gc = nullptr;
    Slider* slider = nullptr;
    AudioSource* beep = nullptr;
    Object* bbc = nullptr;
    // This has to stay the last data member. The builder fills the pointers above while world is
    // constructed, and if world came first, their nullptr initialisers would run afterwards and
    // wipe them.
    TestWorld world{[this](Scene& s) {
        gc = &modeTwo(s, 5);
        gm = &modeOne(s, 5);
        Object& machine = object(s, "Roller");
        machine.addComponent<BoxCollider>().isTrigger = true;
        ps = &machine.addComponent<PlayerScript>();
        // Starts inactive, so a test that later finds it active knows the script showed it.
        ps->Slider_Obj = &object(s, "Slider_Obj", "", nullptr, false);
        slider = &object(s, "Progress", "", ps->Slider_Obj.get()).addComponent<Slider>();
        slider->maxValue = 100.0f;
        ps->Progress_Slider = slider;
        ps->MainCam = &object(s, "MainCam");
        ps->FinishCam = &object(s, "FinishCam", "", nullptr, false);
        ps->FinishPoint = &object(s, "FinishPoint", "Finish", nullptr, false);
        Object& sound = object(s, "Beep");
        beep = &sound.addComponent<AudioSource>();
        // With playing on awake off, plays() counts just the beeps that the script asks for.
        beep->playOnAwake = false;
        ps->beep = beep;
        ps->tempTire = &object(s, "Wheel", "", &machine);
        if (withBBC_) bbc = &object(s, "BBC");
    }};
    // Makes a new object on each call, so a loop can feed the handler piece after piece even
    // though a rolled one is switched off.
    Collider& piece(const std::string& tag) { return touch(world.scene(), tag + "_piece", tag); }
    // Checks both cameras, because the finish is a swap: switching on FinishCam while MainCam
    // stays on does not count.
    bool finishing() const { return ps->FinishCam->activeSelf() && !ps->MainCam->activeSelf(); }
};

// The route machine with its two cameras and beep, the guide of level 3 with three markers.
struct RouteMachine {
    PlayerScript_2* ps = nullptr;
    AudioSource* beep = nullptr;
    std::vector<Object*> markers;
    // Declared after the pointers and the vector for the same reason as in Roller: the builder
    // assigns them during construction.
    TestWorld world{[this](Scene& s) {
        markers = guide(s, 3, 3);
        Object& machine = object(s, "Dozer");
        machine.addComponent<BoxCollider>();
        ps = &machine.addComponent<PlayerScript_2>();
        ps->MainCam = &object(s, "MainCam");
        ps->Cam = &object(s, "SideCam", "", nullptr, false);
        beep = &object(s, "Beep").addComponent<AudioSource>();
        beep->playOnAwake = false;
        ps->beep = beep;
    }};
    // The orange start colour is neither red nor white, so a test can tell an obstacle that has
    // not flashed yet from either flash colour.
    Collider& obstacle() {
        Collider& c = touch(world.scene(), "Barrier", "obstacle", false);
        c.object().addComponent<MeshRenderer>().color = {0.9f, 0.6f, 0.1f, 1.0f};
        return c;
    }
};

}  // namespace

// Feeds piles straight to the trigger handler without running a frame, so the slider, the hiding
// of the pile and the camera swap must all happen inside the call itself.
TEST(PlayerScript, EachPileAddsThreeOnceAndTheTwentySeventhStartsTheFinish) {
    struct Case {
        int piles;
        float value;
        bool finishing;
    };
    // At 3 per pile, 26 piles give 78 and do not finish, while 27 give 81 and do. 34 piles would
    // give 102, which the slider holds at its maximum of 100, and the finish stays on. Whole
    // numbers this small are exact in a float, so comparing with EXPECT_EQ works.
    const Case table[] = {{1, 3.0f, false}, {26, 78.0f, false}, {27, 81.0f, true}, {34, 100.0f, true}};
    for (const Case& c : table) {
        // A new scene per row, so progress and cameras do not carry over from the row before.
        Roller r;
        for (int i = 0; i < c.piles; ++i) {
            Collider& pile = r.piece("pile");
            r.ps->onTriggerEnter(pile);
            EXPECT_FALSE(pile.object().activeSelf()) << "a rolled pile goes";
        }
        EXPECT_EQ(r.slider->value(), c.value) << c.piles << " piles";
        EXPECT_EQ(r.finishing(), c.finishing) << c.piles << " piles";
        EXPECT_TRUE(r.ps->Slider_Obj->activeSelf());
    }
}

TEST(PlayerScript, TheModeTwoWinComesSixAndAHalfSecondsAfterTheFinish) {
    Roller r;
    // Stands in for 26 rolled piles: the next one lifts 78 to 81 and starts the finish.
    r.slider->setValue(78.0f);
    r.ps->onTriggerEnter(r.piece("pile"));
    ASSERT_TRUE(r.finishing());
    // At 60 frames a second 6.5 s is 390 frames. Stopping at 389 and then stepping one more pins
    // the win to the exact frame.
    r.world.frames(389);
    EXPECT_FALSE(r.gc->winDone);
    r.world.frames(1);
    EXPECT_TRUE(r.gc->winDone);
    EXPECT_FALSE(r.gm->Win_Panel->activeSelf()) << "the roller's mode One end is the finish volume";
}

TEST(PlayerScript, TheFinishVolumeShowsAtPrefinishAndWinsModeOneOneSecondAfterEntry) {
    Roller r;
    // The finish volume starts inactive, and touching this piece is what reveals it. The piece
    // itself goes, as a pile does.
    Collider& pre = r.piece("prefinish");
    r.ps->onTriggerEnter(pre);
    EXPECT_FALSE(pre.object().activeSelf());
    ASSERT_TRUE(r.ps->FinishPoint->activeSelf());
    // The builder gives FinishPoint no collider, so one is added here to pass to the handler as
    // the volume that was entered.
    r.ps->onTriggerEnter(r.ps->FinishPoint->addComponent<BoxCollider>());
    // 59 frames and then one more make 60, which is the one second between entry and the mode One
    // win.
    r.world.frames(59);
    EXPECT_FALSE(r.gm->Win_Panel->activeSelf());
    r.world.frames(1);
    EXPECT_TRUE(r.gm->Win_Panel->activeSelf());
    EXPECT_FALSE(r.gc->winDone);
}

TEST(PlayerScript, AnObstacleHitVanishesAtOnceWithABeep) {
    Roller r;
    Collider& rock = touch(r.world.scene(), "Rock", "obstacle", false);
    r.ps->onCollisionEnter(rock);
    EXPECT_FALSE(rock.object().activeSelf());
    EXPECT_EQ(r.beep->plays(), 1);
    // An untagged object is the counterexample: it must stay active and leave the beep count at 1,
    // which shows that the tag decides and not the collision alone.
    Collider& other = touch(r.world.scene(), "Fence", "", false);
    r.ps->onCollisionEnter(other);
    EXPECT_TRUE(other.object().activeSelf());
    EXPECT_EQ(r.beep->plays(), 1);
}

TEST(PlayerScript, TheWheelFollowsBBCAndWithoutOneIsLeftAloneWithOneLine) {
    Roller r;
    // A single frame is enough for the copy, so the wheel takes over the turn on every update and
    // does not ease towards it.
    r.bbc->transform().setEulerAngles({30, 0, 0});
    r.world.frames(1);
    EXPECT_NEAR(r.ps->tempTire->transform().eulerAngles().x, 30.0f, 1e-3f);

    Roller none(false);
    // A turn other than zero, so that a wheel reset to no rotation would be noticed as well as one
    // that moved.
    none.ps->tempTire->transform().setEulerAngles({0, 0, 10});
    // 120 updates pass without the object, yet the log must hold the message once: the script
    // reports it a single time and not per frame.
    none.world.frames(120);
    EXPECT_NEAR(none.ps->tempTire->transform().eulerAngles().z, 10.0f, 1e-3f);
    EXPECT_EQ(none.world.engine.log().count(
                  "PlayerScript: no active object named \"BBC\"; the wheel Roller/Wheel keeps its own turn"),
              1);
}

// The obstacle here is disabled as a collider but stays active as an object, unlike with
// PlayerScript, which hides it. The colour is then followed frame by frame.
TEST(PlayerScript2, AnObstacleStaysButTurnsPassableBeepsAndFlashesRedAndWhite) {
    RouteMachine m;
    Collider& barrier = m.obstacle();
    m.ps->onCollisionEnter(barrier);
    EXPECT_TRUE(barrier.object().activeSelf());
    EXPECT_FALSE(barrier.enabled());
    EXPECT_EQ(m.beep->plays(), 1);
    auto* look = barrier.object().getComponent<MeshRenderer>();
    const glm::vec4 orange{0.9f, 0.6f, 0.1f, 1.0f}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
    struct Step {
        int frame;
        glm::vec4 colour;
    };
    // The colour changes every 18 frames, or 0.3 s: red at 18, white at 36, red at 54, white at
    // 72. Rows 17 and 71 sit one frame before a change to catch one that comes early, and row 200
    // checks that white is the colour left behind.
    const Step table[] = {{17, orange}, {18, red}, {36, white}, {54, red}, {71, red}, {72, white}, {200, white}};
    int done = 0;
    for (const Step& s : table) {
        // The table holds frames counted from the hit, so only the difference is run: from 18 to
        // 36 that is 18 more.
        m.world.frames(s.frame - done);
        done = s.frame;
        EXPECT_EQ(look->color, s.colour) << "frame " << s.frame;
    }
    // A finished sequence must be gone from the scene's list, otherwise it could still write to
    // the renderer later.
    EXPECT_EQ(m.world.scene().sequences().running(), 0u) << "the flashing ends at 1.5 s";
}

TEST(PlayerScript2, RouteMarkersSwitchToTheSideCameraAndAdvanceTheGuideCamOffSwitchesBack) {
    RouteMachine m;
    ASSERT_TRUE(active(m.markers[0]));
    // The markers made by guide() are given a collider here because the handler takes a collider
    // and finds the object through it.
    m.ps->onTriggerEnter(m.markers[0]->addComponent<BoxCollider>());
    EXPECT_FALSE(active(m.markers[0]));
    EXPECT_TRUE(active(m.markers[1]));
    EXPECT_TRUE(m.ps->Cam->activeSelf());
    EXPECT_FALSE(m.ps->MainCam->activeSelf());
    // Cam_Off reverses the camera swap only. Marker 1 must still be the active one, so this tag
    // may not be treated as a route marker.
    m.ps->onTriggerEnter(touch(m.world.scene(), "CamOff", "Cam_Off"));
    EXPECT_FALSE(m.ps->Cam->activeSelf());
    EXPECT_TRUE(m.ps->MainCam->activeSelf());
    EXPECT_TRUE(active(m.markers[1])) << "Cam_Off leaves the guide alone";
}
