// Crane task zones: docking freezes the machine, takes the marker away, leads on, and switches panels and cameras.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/slider.h"
#include "task_scene.h"
#include "tasks/cranes/big_crane_slider.h"
#include "tasks/cranes/crane_slider_lifter.h"
#include "tasks/cranes/crane_sliders.h"
#include "tasks/cranes/dumper_slider.h"

using namespace tasktest;

namespace {

// A mode Two level with a four-marker route; machines get a free (gravity-less) body, a
// trigger, and their cameras; `zone(tag)` makes a task zone to drive into.
struct Site {
    // Members are initialised in declaration order, so level_ and withController_ hold their
    // values before world's constructor runs the builder that reads them. Moving world above them
    // would build the scene from unset values.
    explicit Site(int level = 15, bool withController = true) : level_(level), withController_(withController) {}
    int level_;
    bool withController_;
    // Stays null when withController is false, so a test on such a site must not go through gc.
    Game_control* gc = nullptr;
    std::vector<Object*> markers;
    Scene* scene = nullptr;
    // Declared last on purpose. The builder writes gc, markers and scene through this, and a
    // member declared after world would have its initialiser run later and wipe what the builder
    // stored.
    TestWorld world{[this](Scene& s) {
        scene = &s;
        if (withController_) gc = &modeTwo(s, level_);
        markers = guide(s, level_, 4);
    }};

    template <class T>
    T& machine(const std::string& name) {
        Object& o = object(*scene, name);
        auto& rb = o.addComponent<RigidBody>();
        rb.useGravity = false;
        o.addComponent<BoxCollider>().isTrigger = true;
        return o.addComponent<T>();
    }
    // Starts in the driving view, Cam off and MainCam on, so that a swap shows up as a change. The
    // references are the machine's own fields, which this fills in.
    Object& cams(Ref<Object>& cam, Ref<Object>& mainCam) {
        cam = &object(*scene, "Cam", "", nullptr, false);
        mainCam = &object(*scene, "MainCam");
        return *cam;
    }
    // Makes a new zone at each call, even for a tag used before. Tests usually hand the returned
    // collider straight to onTriggerEnter.
    Collider& zone(const std::string& tag) { return touch(*scene, tag + "_zone", tag); }
    // True after one step along the route: the first marker off, the second on. It does not look
    // at markers[2] or beyond.
    bool ledOn() const { return markers[1]->activeSelf() && !markers[0]->activeSelf(); }
    // An unset reference counts as hidden, so a false result covers both a missing object and an
    // inactive one.
    bool shown(const Ref<Object>& o) const { return o && o->activeSelf(); }
};

}  // namespace

TEST(CraneDocking, CraneSlidersZonesFreezeShowTheirPanelAndReleaseOnTime) {
    struct Case {
        const char* tag;
        // A pointer to member, because the table is built before any Game_control exists. Each row
        // resolves it against its own site with gc->*c.panel.
        Ref<Object> Game_control::*panel;
        int releaseFrame;    // frames after entry when the body is free again; 0: never
        bool workingCamera;  // Cam replaces MainCam
    };
    const Case table[] = {
        {"Hang", &Game_control::Light_Crane_Controll, 60, false},
        {"Drill_Open", &Game_control::Drill_Control_Btn, 30, true},
        {"Crane_Drill", &Game_control::Crane_Control_Btn, 0, false},
    };
    for (const Case& c : table) {
        // A fresh site for each row keeps a marker step or a pending release from reaching the
        // next one.
        Site site;
        auto& crane = site.machine<CraneSliders>("Crane");
        site.cams(crane.Cam, crane.MainCam);
        Collider& z = site.zone(c.tag);
        // The handler is called directly and no frame runs before the checks below, so freeze,
        // marker, panel and cameras must all change inside this call.
        crane.onTriggerEnter(z);
        EXPECT_TRUE(kinematic(crane.object())) << c.tag;
        EXPECT_FALSE(z.object().activeSelf()) << c.tag << ": the marker goes";
        EXPECT_TRUE(site.ledOn()) << c.tag;
        EXPECT_TRUE(site.shown(site.gc->*c.panel)) << c.tag;
        EXPECT_EQ(site.shown(crane.Cam), c.workingCamera) << c.tag;
        EXPECT_EQ(site.shown(crane.MainCam), !c.workingCamera) << c.tag;
        // A row with 0 is watched for 300 frames, five times the longest timed release in the
        // table. For Hang this gives 59 frames still frozen and the 60th free; for Drill_Open, 29
        // and the 30th.
        const int until = c.releaseFrame ? c.releaseFrame : 300;
        site.world.frames(until - 1);
        EXPECT_TRUE(kinematic(crane.object())) << c.tag << ": one frame before the release";
        site.world.frames(1);
        EXPECT_EQ(kinematic(crane.object()), c.releaseFrame == 0) << c.tag;
    }
}

TEST(CraneDocking, PathAndCamOffNeitherFreezeNorShowPanels) {
    Site site;
    auto& crane = site.machine<CraneSliders>("Crane");
    site.cams(crane.Cam, crane.MainCam);
    // The working view is set by hand, the reverse of what cams leaves, so that Cam_Off has
    // something to undo.
    crane.Cam->setActive(true);
    crane.MainCam->setActive(false);
    Collider& path = site.zone("Path");
    Collider& camOff = site.zone("Cam_Off");
    crane.onTriggerEnter(path);
    EXPECT_FALSE(path.object().activeSelf());
    EXPECT_TRUE(site.ledOn());
    crane.onTriggerEnter(camOff);
    crane.onTriggerEnter(camOff);  // repeats every entry; its volume stays
    EXPECT_TRUE(camOff.object().activeSelf());
    EXPECT_TRUE(crane.MainCam->activeSelf());
    EXPECT_FALSE(crane.Cam->activeSelf());
    EXPECT_FALSE(kinematic(crane.object()));
}

TEST(CraneDocking, APendingReleaseFromHangIsNotCancelledByALaterCraneDrill) {
    Site site;
    auto& crane = site.machine<CraneSliders>("Crane");
    // No cameras are wired here, and docking has to work without them.
    crane.onTriggerEnter(site.zone("Hang"));
    site.world.frames(30);
    crane.onTriggerEnter(site.zone("Crane_Drill"));
    // Frame 60 counted from Hang, but only 30 from Crane_Drill. Crane_Drill never frees the body
    // by itself, so a free body here can only come from the release that Hang started.
    site.world.frames(30);
    EXPECT_FALSE(kinematic(crane.object()));
    EXPECT_TRUE(site.markers[2]->activeSelf()) << "two dockings, two markers on";
}

TEST(CraneDocking, TheLoadingViewSwapsSlidersCamerasButtonsAndLeavesCollsHidden) {
    Site site;
    auto& crane = site.machine<CraneSliders>("Crane");
    site.cams(crane.Cam, crane.MainCam);
    crane.Btn = &object(*site.scene, "Btn");
    crane.btn2 = &object(*site.scene, "btn2", "", nullptr, false);
    crane.colls = &object(*site.scene, "colls");
    // The slider is wired after machine() has added the component, so an enable during that call
    // cannot have seen it. That is why onEnable is called by hand below.
    auto& slider = object(*site.scene, "MainSlider").addComponent<Slider>();
    crane.slew.slider = &slider;
    crane.onEnable();  // as when its object becomes active with the sliders set
    EXPECT_FALSE(slider.object().activeSelf());

    // The second round shows that the swap can be repeated. It also starts with colls already
    // hidden, while the first starts with it shown.
    for (int round = 0; round < 2; ++round) {
        crane.ShowDumperButton();
        EXPECT_FALSE(crane.colls->activeSelf());
        EXPECT_TRUE(slider.object().activeSelf());
        EXPECT_TRUE(crane.Cam->activeSelf() && !crane.MainCam->activeSelf());
        EXPECT_TRUE(kinematic(crane.object()));
        EXPECT_TRUE(crane.btn2->activeSelf() && !crane.Btn->activeSelf());
        crane.StartCrane();
        EXPECT_FALSE(crane.colls->activeSelf()) << "StartCrane never shows colls";
        EXPECT_FALSE(slider.object().activeSelf());
        EXPECT_TRUE(!crane.Cam->activeSelf() && crane.MainCam->activeSelf());
        // No frame runs between the two calls, so this release is immediate, unlike the timed ones
        // after docking.
        EXPECT_FALSE(kinematic(crane.object()));
        EXPECT_TRUE(!crane.btn2->activeSelf() && crane.Btn->activeSelf());
    }
}

TEST(CraneDocking, TheLifterDocksWithoutCamerasOrTheHangPanel) {
    struct Case {
        const char* tag;
        // Null where the lifter shows no panel. The lookup below is then skipped, because a null
        // member pointer must not be applied to gc.
        Ref<Object> Game_control::*panel;
        int releaseFrame;
    };
    const Case table[] = {
        {"Hang", nullptr, 60},
        {"Drill_Open", &Game_control::Drill_Control_Btn, 30},
        {"Crane_Drill", &Game_control::Crane_Control_Btn, 0},
    };
    for (const Case& c : table) {
        Site site;
        auto& lifter = site.machine<CraneSliderLifter>("Lifter");
        lifter.onTriggerEnter(site.zone(c.tag));
        EXPECT_TRUE(kinematic(lifter.object())) << c.tag;
        EXPECT_TRUE(site.ledOn()) << c.tag;
        if (c.panel) {
            EXPECT_TRUE(site.shown(site.gc->*c.panel)) << c.tag;
        }
        // Checked for every row, which is what covers Hang, whose own panel entry is null.
        EXPECT_FALSE(site.shown(site.gc->Light_Crane_Controll)) << c.tag;
        site.world.frames(c.releaseFrame ? c.releaseFrame : 300);
        EXPECT_EQ(kinematic(lifter.object()), c.releaseFrame == 0) << c.tag;
    }
}

TEST(CraneDocking, BigCraneZonesFreezeForGoodAndShowTheHookControlsOfTheirLevel) {
    struct Case {
        const char* tag;
        int level;
        Ref<Object> Game_control::*shows;  // null: no hook control
    };
    // Park appears twice to show that the level decides: 17 brings up its hook control, 15 brings
    // up none.
    const Case table[] = {
        {"Park", 17, &Game_control::Hook_Crane_Controll_L17},
        {"Park", 15, nullptr},
        {"Drill", 16, &Game_control::Hook_Crane_Controll},
        {"pick", 18, &Game_control::Hook_Crane_Controll_L18},
    };
    for (const Case& c : table) {
        Site site(c.level);
        auto& big = site.machine<BigCraneSlider>("BigCrane");
        Collider& z = site.zone(c.tag);
        big.onTriggerEnter(z);
        const std::string name = std::string(c.tag) + " on level " + std::to_string(c.level);
        EXPECT_FALSE(z.object().activeSelf()) << name;
        EXPECT_TRUE(site.ledOn()) << name;
        EXPECT_FALSE(site.gc->Controll_btn->activeSelf()) << name;
        // Compares member pointers, so the one panel named by the row must be shown and the other
        // two hidden. With a null entry no pointer matches and all three must be hidden.
        for (auto hook : {&Game_control::Hook_Crane_Controll, &Game_control::Hook_Crane_Controll_L17,
                          &Game_control::Hook_Crane_Controll_L18})
            EXPECT_EQ(site.shown(site.gc->*hook), hook == c.shows) << name;
        site.world.seconds(3.0f);
        EXPECT_TRUE(kinematic(big.object())) << name << ": only Pro releases it";
        big.Pro();
        EXPECT_FALSE(kinematic(big.object())) << name;
    }
}

TEST(CraneDocking, TheBigCraneRegistersOncePerSceneAndAFreshSceneRegistersAgain) {
    BigCraneSlider* first = nullptr;
    BigCraneSlider* second = nullptr;
    BigCraneSlider* next = nullptr;
    // The 2 gives the world a second scene slot, whose builder is filled in below before that
    // scene is loaded.
    TestWorld world(
        [&](Scene& s) {
            first = &object(s, "Big1").addComponent<BigCraneSlider>();
            second = &object(s, "Big2").addComponent<BigCraneSlider>();
        },
        2);
    // The first crane keeps the registration; adding a second one in the same scene does not
    // replace it.
    EXPECT_EQ(BigCraneSlider::_ins.get(), first);
    (void)second;
    // _ins is static and outlives the scene it was set in, so the new crane can only register if
    // the old entry is seen to be gone.
    world.builders[1] = [&](Scene& s) { next = &object(s, "Big3").addComponent<BigCraneSlider>(); };
    world.engine.scenes().loadScene("Scene1");
    world.frames(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(BigCraneSlider::_ins.get(), next) << "the crane of an unloaded scene counts as absent";
}

TEST(CraneDocking, TheDumperTipsAtRespawnAndIsReleasedASecondLater) {
    Site site;
    auto& dumper = site.machine<Dumper_Slider>("Dumper");
    site.cams(dumper.Cam, dumper.MainCam);
    Collider& respawn = site.zone("Respawn");
    dumper.onTriggerEnter(respawn);
    EXPECT_FALSE(respawn.object().activeSelf());
    EXPECT_TRUE(kinematic(dumper.object()));
    EXPECT_TRUE(site.ledOn());
    EXPECT_TRUE(site.gc->Dump_Btn->activeSelf());
    EXPECT_TRUE(dumper.Cam->activeSelf() && !dumper.MainCam->activeSelf());
    // 59 frames and then one more pin the release to frame 60, the same delay as Hang on the
    // crane.
    site.world.frames(59);
    EXPECT_TRUE(kinematic(dumper.object()));
    site.world.frames(1);
    EXPECT_FALSE(kinematic(dumper.object()));
    dumper.onTriggerEnter(site.zone("Cam_Off"));
    EXPECT_TRUE(!dumper.Cam->activeSelf() && dumper.MainCam->activeSelf());
}

TEST(CraneDocking, InALevelWithoutTheModeTwoControllerPanelsAreSkippedWithOneLineAndDockingGoesOn) {
    // Without a controller gc is null, so each docking has to skip its panel step and still do the
    // rest.
    Site site(3, false);
    auto& crane = site.machine<CraneSliders>("Crane");
    auto& dumper = site.machine<Dumper_Slider>("Dumper");
    auto& big = site.machine<BigCraneSlider>("BigCrane");
    crane.onTriggerEnter(site.zone("Drill_Open"));
    // The same skip a second time. The count of 1 below shows that the line is logged once, not at
    // each entry.
    crane.onTriggerEnter(site.zone("Drill_Open"));
    dumper.onTriggerEnter(site.zone("Respawn"));
    big.onTriggerEnter(site.zone("pick"));
    crane.Sprite_Off();  // no mode One controller either
    Log& log = site.world.engine.log();
    EXPECT_EQ(log.count("CraneSliders: no Game_control.instance here; Drill_Control_Btn skipped"), 1);
    EXPECT_EQ(log.count("Dumper_Slider: no Game_control.instance here; Dump_Btn skipped"), 1);
    EXPECT_EQ(log.count("BigCraneSlider: no Game_control.instance here; the hook crane panels skipped"), 1);
    EXPECT_EQ(log.count("CraneSliders: no GameManager.instance here; Drill_Controll_F_icon skipped"), 1);
    // No frame has run since the entries, so even the timed releases, 30 frames for Drill_Open and
    // 60 for Respawn, are still pending.
    EXPECT_TRUE(kinematic(crane.object()) && kinematic(dumper.object()) && kinematic(big.object()));
    // Four dockings on a route of four markers: three steps reach markers[3], and the fourth
    // leaves it on.
    EXPECT_TRUE(site.markers[3]->activeSelf()) << "each docking still led on";
}

TEST(CraneDocking, SpriteOffHidesTheModeOneHintIcon) {
    GameManager* gm = nullptr;
    CraneSliderLifter* lifter = nullptr;
    // Builds its own world because Site can only set up the mode Two controller.
    TestWorld world([&](Scene& s) {
        gm = &modeOne(s);
        lifter = &object(s, "Lifter").addComponent<CraneSliderLifter>();
    });
    lifter->Sprite_Off();
    EXPECT_FALSE(gm->Drill_Controll_F_icon->activeSelf());
}

TEST(CraneDocking, DrivingIntoAZoneThroughThePhysicsWorldDocksOnce) {
    Site site;
    auto& crane = site.machine<CraneSliders>("Crane");
    Collider& z = site.zone("Crane_Drill");
    // Neither object has been given a position yet, so the zone is moved away before the first
    // frame; otherwise the two could touch at once.
    z.object().transform().localPosition = {10, 0, 0};
    site.world.frames(5);
    EXPECT_FALSE(kinematic(crane.object()));
    crane.object().transform().localPosition = {10, 0, 0};
    // Five frames but one docking: the zone is switched off on entry, so staying at the same spot
    // must not move the route a second step.
    site.world.frames(5);
    EXPECT_TRUE(kinematic(crane.object()));
    EXPECT_FALSE(z.object().activeSelf());
    EXPECT_TRUE(site.markers[1]->activeSelf() && !site.markers[2]->activeSelf()) << "one entry, one step on the route";
}
