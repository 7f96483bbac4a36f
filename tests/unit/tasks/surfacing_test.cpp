// Player_8 (surfacing and watering) and Concret_spray: pieces and tiles count once, thresholds
// start the mode Two finish, stops are released by the water button, water paths spray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "task_scene.h"
#include "tasks/groundwork/concret_spray.h"
#include "tasks/groundwork/player_8.h"

using namespace tasktest;

namespace {

// The surfacing machine: its body (a rigid body), the trigger volume with Player_8, the
// slider (0..100), three cameras, the water effect, both controllers with the water button,
// and the guide of level 13 with four markers.
struct Surfacer {
    Player_8* p8 = nullptr;
    Game_control* gc = nullptr;
    GameManager* gm = nullptr;
    Slider* slider = nullptr;
    Object* body = nullptr;
    std::vector<Object*> markers;
    // Constructed after the other members, so the pointers and markers set by the builder are not
    // overwritten by their initialisers.
    TestWorld world{[this](Scene& s) {
        gm = &modeOne(s, 13);
        gc = &modeTwo(s, 13);
        gc->Water_Btn = &object(s, "Water_Btn", "", nullptr, false);
        markers = guide(s, 13, 4);
        body = &object(s, "Truck");
        // The rigid body sits on the parent while Player_8 sits on the child volume, so the script
        // has to stop the machine through Player_Obj and not through its own object.
        body->addComponent<RigidBody>();
        Object& volume = object(s, "Sprayer", "", body);
        volume.addComponent<BoxCollider>().isTrigger = true;
        p8 = &volume.addComponent<Player_8>();
        p8->Player_Obj = body;
        // The three materials have different names so that a test can tell by name which one a
        // piece was given.
        p8->bajri = {"gravel", {0.5f, 0.45f, 0.4f, 1.0f}};
        p8->Look = {"stone", {0.6f, 0.6f, 0.6f, 1.0f}};
        p8->Road = {"road", {0.2f, 0.2f, 0.2f, 1.0f}};
        p8->Slider_Obj = &object(s, "Slider_Obj", "", nullptr, false);
        slider = &object(s, "Progress", "", p8->Slider_Obj.get()).addComponent<Slider>();
        slider->maxValue = 100.0f;
        p8->Progress_Slider = slider;
        p8->MainCam = &object(s, "MainCam");
        p8->FinishCam = &object(s, "FinishCam", "", nullptr, false);
        p8->Cam = &object(s, "SideCam", "", nullptr, false);
        p8->water_particle = &object(s, "Water", "", nullptr, false);
    }};
    Collider& piece(const std::string& tag) {
        Collider& c = touch(world.scene(), tag + "_piece", tag);
        c.object().addComponent<MeshRenderer>();
        return c;
    }
    // The pieces are crossed in the order of the letters, which matters because the finish depends
    // on the tag of the piece that crosses the threshold.
    void cross(const std::string& tags) {  // one new piece per letter: w wood, s Stone, p pile, f stonefall
        for (char t : tags)
            p8->onTriggerEnter(piece(t == 'w' ? "wood" : t == 's' ? "Stone" : t == 'p' ? "pile" : "stonefall"));
    }
    bool finishing() const { return p8->FinishCam->activeSelf() && !p8->MainCam->activeSelf(); }
    // A stop is seen as the truck's body being kinematic; the sprayer volume itself has no rigid
    // body to look at.
    bool stopped() const { return kinematic(*body); }
    bool waterButton() const { return gc->Water_Btn->activeSelf(); }
    bool water() const { return p8->water_particle->activeSelf(); }
    // Retags a marker of the guide, so that one object serves both as the stop under test and as
    // the step the guide moves on from.
    Collider& marker(size_t i, const std::string& tag) {
        markers[i]->tag = tag;
        auto& c = markers[i]->addComponent<BoxCollider>();
        c.isTrigger = true;
        return c;
    }
};

// The sprayer's volume with Concret_spray, its slider (0..100) and cameras, both controllers.
struct Sprayer {
    Concret_spray* cs = nullptr;
    Game_control* gc = nullptr;
    GameManager* gm = nullptr;
    Slider* slider = nullptr;
    // Last for the same reason as in Surfacer: the builder fills the members above it.
    TestWorld world{[this](Scene& s) {
        gm = &modeOne(s, 8);
        gc = &modeTwo(s, 8);
        Object& nozzle = object(s, "Nozzle");
        nozzle.addComponent<BoxCollider>().isTrigger = true;
        cs = &nozzle.addComponent<Concret_spray>();
        cs->Slider_Obj = &object(s, "Slider_Obj", "", nullptr, false);
        slider = &object(s, "Progress", "", cs->Slider_Obj.get()).addComponent<Slider>();
        slider->maxValue = 100.0f;
        cs->Progress_Slider = slider;
        cs->MainCam = &object(s, "MainCam");
        cs->FinishCam = &object(s, "FinishCam", "", nullptr, false);
    }};
    // Starts in a sandy colour, so the grey that the script sets is a visible change. The collider
    // is a MeshCollider, as the script is expected to handle that kind on tiles.
    MeshCollider& tile() {
        Object& t = object(world.scene(), "Tile", "Tile");
        t.addComponent<MeshRenderer>().color = {0.7f, 0.5f, 0.3f, 1.0f};
        return t.addComponent<MeshCollider>();
    }
    bool finishing() const { return cs->FinishCam->activeSelf() && !cs->MainCam->activeSelf(); }
};

}  // namespace

TEST(Player8, PiecesMoveTheSliderByTheirStepAndOnlyStonePileAndStonefallStartTheFinish) {
    struct Case {
        std::string pieces;
        float value;
        bool finishing;
    };
    // Wood adds 3, the others 2. Stone and pile finish at 84 but not at 82, stonefall at 86 but
    // not at 84. 29 pieces of wood reach 87 without a finish. 41 Stone and a wood make 85, also
    // without one, and the next Stone or stonefall then sees 87 and starts it.
    const Case table[] = {
        {std::string(41, 's'), 82.0f, false},       {std::string(42, 's'), 84.0f, true},
        {std::string(42, 'p'), 84.0f, true},        {std::string(42, 'f'), 84.0f, false},
        {std::string(43, 'f'), 86.0f, true},        {std::string(28, 'w') + "w", 87.0f, false},  // wood never finishes
        {std::string(41, 's') + "w", 85.0f, false}, {std::string(41, 's') + "ws", 87.0f, true},  // the next Stone does
        {std::string(41, 's') + "wf", 87.0f, true},
    };
    for (const Case& c : table) {
        Surfacer m;
        m.cross(c.pieces);
        EXPECT_EQ(m.slider->value(), c.value) << c.pieces;
        EXPECT_EQ(m.finishing(), c.finishing) << c.pieces;
        EXPECT_TRUE(m.p8->Slider_Obj->activeSelf());
    }
}

TEST(Player8, APieceIsSurfacedOnceAndCrossingItAgainAddsNothing) {
    struct Case {
        const char* tag;
        const char* material;
        float step;
    };
    // Wood and stonefall share the gravel material and differ only in their step, so the material
    // alone does not identify the piece.
    const Case table[] = {
        {"wood", "gravel", 3.0f}, {"Stone", "stone", 2.0f}, {"pile", "road", 2.0f}, {"stonefall", "gravel", 2.0f}};
    for (const Case& c : table) {
        Surfacer m;
        Collider& p = m.piece(c.tag);
        // Calling the handler directly gets round the disabled collider, so the second and third
        // calls show that the script itself refuses a piece it has done.
        for (int i = 0; i < 3; ++i) m.p8->onTriggerEnter(p);
        EXPECT_EQ(m.slider->value(), c.step) << c.tag;
        EXPECT_EQ(p.object().getComponent<MeshRenderer>()->material, c.material) << c.tag;
        EXPECT_TRUE(p.object().activeSelf()) << "a surfaced piece stays in view";
        EXPECT_FALSE(p.enabled()) << "and never reports again";
    }
}

TEST(Player8, TheModeTwoWinComesSixAndAHalfSecondsAfterAThreshold) {
    Surfacer m;
    // Replaces 41 Stone pieces: one more takes the slider from 82 to 84 and starts the finish.
    m.slider->setValue(82.0f);
    m.cross("s");
    ASSERT_TRUE(m.finishing());
    // 389 + 1 frames are 6.5 s, the same delay as for the roller.
    m.world.frames(389);
    EXPECT_FALSE(m.gc->winDone);
    m.world.frames(1);
    EXPECT_TRUE(m.gc->winDone);
}

TEST(Player8, EveryStopIsReleasedByTheWaterButton) {
    Surfacer m;
    // One touch does four things: it stops the truck, shows the water button, swaps to the side
    // camera and advances the guide.
    m.p8->onTriggerEnter(m.marker(0, "cam3"));
    EXPECT_TRUE(m.stopped());
    EXPECT_TRUE(m.waterButton());
    EXPECT_TRUE(m.p8->Cam->activeSelf());
    EXPECT_FALSE(m.p8->MainCam->activeSelf());
    EXPECT_TRUE(active(m.markers[1])) << "the guide moves on";

    // The press undoes the stop and hides the button, and from then on water is allowed. The side
    // camera stays until Cam_Off is touched.
    m.p8->Water_Par();
    EXPECT_FALSE(m.stopped());
    EXPECT_FALSE(m.waterButton());
    EXPECT_TRUE(m.p8->iswater);
    EXPECT_TRUE(m.water());
    m.p8->onTriggerEnter(touch(m.world.scene(), "CamOff", "Cam_Off"));
    EXPECT_TRUE(m.p8->MainCam->activeSelf());
    EXPECT_FALSE(m.p8->Cam->activeSelf());

    // A second stop after the first: the button comes back, so the machine is never stuck.
    Collider& only = m.marker(1, "Only");
    // This stop comes with iswater already true, so the button must be shown for every stop and
    // not just while the water is still off.
    m.p8->onTriggerEnter(only);
    EXPECT_TRUE(m.stopped());
    EXPECT_FALSE(only.object().activeSelf());
    EXPECT_TRUE(active(m.markers[2]));
    ASSERT_TRUE(m.waterButton());
    m.p8->Water_Par();
    EXPECT_FALSE(m.stopped());
    EXPECT_FALSE(m.waterButton());
}

TEST(Player8, WaterPathsSprayOnlyOnceTheButtonHasBeenPressed) {
    Surfacer m;
    Collider& path = touch(m.world.scene(), "WaterPath", "Water_Path");
    // iswater is still false here, so staying on a path has no effect until the button has been
    // pressed.
    m.p8->onTriggerStay(path);
    EXPECT_FALSE(m.water()) << "no water before the button";
    // Leaving must not set iswater; if it did, the next stay would spray without the button ever
    // having been used.
    m.p8->onTriggerExit(path);
    EXPECT_FALSE(m.p8->iswater) << "leaving a path does not turn the water on";
    m.p8->onTriggerStay(path);
    EXPECT_FALSE(m.water());

    m.p8->Water_Par();
    // The press has switched the effect on, and leaving a path switches off the effect but not the
    // permission, so the next stay can start it again.
    m.p8->onTriggerExit(path);
    EXPECT_FALSE(m.water());
    m.p8->onTriggerStay(path);
    EXPECT_TRUE(m.water());
    m.p8->onTriggerExit(path);
    EXPECT_FALSE(m.water());
    EXPECT_TRUE(m.p8->iswater) << "the water stays allowed for the next path";
}

TEST(Player8, TheHandOverPointStopsTheTruckAndStartsTheWaterTruckFinale) {
    Surfacer m;
    Collider& oi = m.marker(0, "oi");
    m.p8->onTriggerEnter(oi);
    EXPECT_FALSE(oi.object().activeSelf());
    EXPECT_TRUE(m.stopped());
    EXPECT_TRUE(active(m.markers[1]));
    // The finale runs as timed steps after the stop, so the win is looked for only once 13.4 s
    // have passed.
    m.world.seconds(13.4f);
    EXPECT_TRUE(m.gc->winDone) << "the finale ends in the mode Two win";
}

TEST(Player8, AFinishVolumeWinsModeOneAtOnceAndARouteMarkerAdvancesTheGuide) {
    Surfacer m;
    Collider& path = m.marker(0, "Path");
    m.p8->onTriggerEnter(path);
    EXPECT_FALSE(path.object().activeSelf());
    EXPECT_TRUE(active(m.markers[1]));
    EXPECT_FALSE(m.gm->Win_Panel->activeSelf());
    // No frame is run between the touch and the check, so the win must come inside the handler.
    // The route marker touched before it must not win.
    m.p8->onTriggerEnter(touch(m.world.scene(), "Finish", "Finish"));
    EXPECT_TRUE(m.gm->Win_Panel->activeSelf());
}

TEST(ConcretSpray, EachTileTurnsGreyOnceAndTheFortySecondStartsTheFinish) {
    struct Case {
        int tiles;
        float value;
        bool finishing;
    };
    // At 1.95 per tile 41 tiles give 79.95 and do not finish, while 42 give 81.9 and do. 60 tiles
    // would give 117, held at the slider's maximum of 100.
    const Case table[] = {{1, 1.95f, false}, {41, 79.95f, false}, {42, 81.9f, true}, {60, 100.0f, true}};
    for (const Case& c : table) {
        Sprayer sp;
        for (int i = 0; i < c.tiles; ++i) {
            MeshCollider& t = sp.tile();
            sp.cs->onTriggerEnter(t);
            sp.cs->onTriggerEnter(t);  // a tile counts once
            // The collider goes off but the tile stays active, because the sprayed surface has to
            // remain visible.
            EXPECT_FALSE(t.enabled());
            EXPECT_EQ(t.object().getComponent<MeshRenderer>()->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
            EXPECT_TRUE(t.object().activeSelf());
        }
        // 1.95 is not exact in binary: the sums sit within a hair of these.
        EXPECT_NEAR(sp.slider->value(), c.value, 1e-3f) << c.tiles << " tiles";
        EXPECT_EQ(sp.finishing(), c.finishing) << c.tiles << " tiles";
        EXPECT_TRUE(sp.cs->Slider_Obj->activeSelf());
    }
}

TEST(ConcretSpray, TheModeTwoWinFollowsTheFinishAndAFinishVolumeWinsModeOneAtOnce) {
    {
        // The inner scope ends the first world before the second is built, so the two sets of
        // controllers never exist together.
        Sprayer sp;
        // One tile lifts 79 to 80.95, past the point where the finish starts.
        sp.slider->setValue(79.0f);
        sp.cs->onTriggerEnter(sp.tile());
        ASSERT_TRUE(sp.finishing());
        sp.world.frames(389);
        EXPECT_FALSE(sp.gc->winDone);
        sp.world.frames(1);
        EXPECT_TRUE(sp.gc->winDone);
    }
    Sprayer out;  // the controllers of the first are gone with it
    Collider& finish = touch(out.world.scene(), "Exit", "Finish");
    // The volume wins within the call, with no frame in between, and only in mode One: the mode
    // Two controller must stay unfinished.
    out.cs->onTriggerEnter(finish);
    EXPECT_FALSE(finish.object().activeSelf());
    EXPECT_TRUE(out.gm->Win_Panel->activeSelf());
    EXPECT_FALSE(out.gc->winDone);
}
