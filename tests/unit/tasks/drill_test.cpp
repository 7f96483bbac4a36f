// Drill (mode Two): each entry into a "Drill" target adds 1.75; at 85 the finishing camera shows and 6.5 s later the
// win.
#include <gtest/gtest.h>

#include "platform/content/scene_loader.h"
#include "platform/media/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "task_scene.h"
#include "tasks/groundwork/drill.h"

using namespace tasktest;

namespace {

// A drill bit with its progress slider (0..100) and cameras, a "Drill" target with its
// drilled child, a "Drill_Open" zone, and the mode Two controller.
struct Rig {
    explicit Rig(bool withController = true) : withController_(withController) {}
    // Members initialise in declaration order, and the builder given to world reads this flag and
    // fills the pointers below. So world has to stay the last member: placed earlier, it would
    // read an unset flag, and the nullptr initialisers would then wipe the pointers it had filled.
    bool withController_;
    Drill* drill = nullptr;
    Game_control* gc = nullptr;
    Slider* slider = nullptr;
    Collider* target = nullptr;
    Collider* open = nullptr;
    TestWorld world{[this](Scene& s) {
        // Without the controller gc stays null, so a test built with Rig(false) must not go
        // through it.
        if (withController_) gc = &modeTwo(s);
        Object& bit = object(s, "Bit");
        bit.addComponent<BoxCollider>().isTrigger = true;
        drill = &bit.addComponent<Drill>();
        drill->Slider_Checker = &object(s, "Slider_Checker", "", nullptr, false);
        slider = &object(s, "Checking_Slider", "", drill->Slider_Checker.get()).addComponent<Slider>();
        // The maximum caps the total: 60 entries of 1.75 add up to 105, yet the slider reads 100.
        slider->maxValue = 100.0f;
        drill->Checking_Slider = slider;
        drill->MainCam = &object(s, "MainCam");
        drill->FinishCam = &object(s, "FinishCam", "", nullptr, false);
        drill->collisionMetrialnew = {"drilled", {0.2f, 0.2f, 0.2f, 1.0f}};
        target = &touch(s, "Rock", "Drill", false);
        target->object().addComponent<MeshRenderer>();
        object(s, "Holes", "", &target->object(), false);
        open = &touch(s, "Open", "Drill_Open");
    }};
    // Calls the trigger handler directly, so no frame passes and physics has no say in the count:
    // enter(49) is 49 entries at one moment of game time.
    void enter(int times = 1) {
        for (int i = 0; i < times; ++i) drill->onTriggerEnter(*target);
    }
    // Needs both halves of the camera swap; with one camera switched and the other not, this is
    // false.
    bool finishing() const { return drill->FinishCam->activeSelf() && !drill->MainCam->activeSelf(); }
    // Counts the whole scene's running sequences, the controller's included, so tests compare it
    // with a count taken earlier rather than with zero.
    size_t sequences() { return world.scene().sequences().running(); }
};

}  // namespace

TEST(Drill, EachEntryDrillsTheTargetAndTheFortyNinthReachesTheFinish) {
    struct Case {
        int entries;
        float value;
        bool finishing;
    };
    // The rows sit on both sides of the threshold: 48 x 1.75 = 84 stays short of 85, while 49 x
    // 1.75 = 85.75 passes it. No frame runs in this test, so the camera swap has to happen inside
    // the entry itself.
    const Case table[] = {
        {1, 1.75f, false}, {48, 84.0f, false}, {49, 85.75f, true}, {57, 99.75f, true}, {60, 100.0f, true}};
    for (const Case& c : table) {
        Rig r;
        r.enter(c.entries);
        // Multiples of 1.75 are exact in binary floating point: no rounding to allow for.
        EXPECT_EQ(r.slider->value(), c.value) << c.entries << " entries";
        EXPECT_EQ(r.finishing(), c.finishing) << c.entries << " entries";
        EXPECT_TRUE(r.drill->Slider_Checker->activeSelf());
        EXPECT_TRUE(r.target->object().child(0)->activeSelf());
        auto* look = r.target->object().getComponent<MeshRenderer>();
        EXPECT_EQ(look->material, "drilled");
        EXPECT_EQ(look->color, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
    }
}

TEST(Drill, TheWinComesSixAndAHalfSecondsAfterTheFinishWithOneSequenceHoweverLongTimeStands) {
    Rig r;
    const size_t before = r.sequences();  // the controller's own
    r.enter(49);
    ASSERT_TRUE(r.finishing());
    EXPECT_EQ(r.sequences(), before + 1);
    // One frame short of the wait, so a win that came a frame early would fail the next check.
    r.world.frames(389);
    EXPECT_FALSE(r.gc->winDone);
    r.world.frames(1);  // 6.5 s = 390 frames
    EXPECT_TRUE(r.gc->winDone);
    EXPECT_TRUE(r.gc->Loading_Ads_Wait->activeSelf());

    r.enter(3);  // further entries still add, and start nothing more
    // 85.75 + 3 x 1.75 = 91.
    EXPECT_EQ(r.slider->value(), 91.0f);
    r.world.seconds(3.3f);
    ASSERT_EQ(r.world.engine.time().timeScale, 0.0f) << "the win panel holds time";
    // At time scale 0 a sequence waiting on game time cannot finish, so starting one per frame
    // would pile up over the 1000 frames below.
    const size_t frozen = r.sequences();
    r.world.frames(1000);
    EXPECT_EQ(r.sequences(), frozen);
    EXPECT_LE(r.sequences(), before + 1);
}

TEST(Drill, ASliderSetAtTheFinishByOtherMeansStartsTheWinFromTheNextFrame) {
    Rig r;
    // Passes 85 without a trigger entry, so the finish has to be noticed by the drill's own
    // per-frame work.
    r.slider->setValue(90.0f);
    r.world.frames(1);
    EXPECT_TRUE(r.finishing());
    r.world.seconds(6.5f);
    EXPECT_TRUE(r.gc->winDone);
}

TEST(Drill, ADrillOpenZoneOnlyShowsTheDrillControlButton) {
    Rig r;
    r.drill->onTriggerEnter(*r.open);
    EXPECT_TRUE(r.gc->Drill_Control_Btn->activeSelf());
    EXPECT_EQ(r.slider->value(), 0.0f);
    EXPECT_FALSE(r.drill->Slider_Checker->activeSelf());
}

TEST(Drill, WithoutAModeTwoControllerTheButtonAndTheWinAreSkippedWithOneLineEach) {
    Rig r(false);
    // Two entries against one expected log line: the skip is reported once, not per entry.
    r.drill->onTriggerEnter(*r.open);
    r.drill->onTriggerEnter(*r.open);
    r.enter(49);
    r.world.seconds(7.0f);
    Log& log = r.world.engine.log();
    EXPECT_EQ(log.count("Drill: no Game_control.instance here; Drill_Control_Btn skipped"), 1);
    EXPECT_EQ(log.count("Drill: no Game_control.instance here; Win skipped"), 1);
    // The camera swap does not depend on the controller; the button and the win do.
    EXPECT_TRUE(r.finishing());
}

TEST(Drill, SceneFilesSetTheSliderAndTheDrilledLook) {
    Engine engine;
    engine.log().setEcho(false);
    engine.scenes().setBuildList({{"Test", ""}});
    engine.scenes().setBuilder([](Engine& e, const SceneEntry&, int index, std::string& err) {
        return SceneLoader(".").loadJson(e, "Test", index, nlohmann::json::parse(R"({"objects": [
            {"name": "Progress", "components": [{"type": "Slider", "maxValue": 100}]},
            {"name": "Bit", "components": [{"type": "Drill", "Checking_Slider": "Progress",
                "collisionMetrialnew": {"name": "drilled_rock", "color": [0.3, 0.25, 0.2]}}]}]})"),
                                         "test.json", err);
    });
    // Has to stop the test on failure, because the next statement dereferences the active scene.
    ASSERT_TRUE(engine.boot(0)) << engine.fatalError();
    auto* drill = engine.activeScene()->find("Bit")->getComponent<Drill>();
    ASSERT_TRUE(drill && drill->Checking_Slider);
    EXPECT_EQ(drill->Checking_Slider->maxValue, 100.0f);
    EXPECT_EQ(drill->collisionMetrialnew.name, "drilled_rock");
    // The JSON colour gives three numbers, and alpha comes out as 1.
    EXPECT_EQ(drill->collisionMetrialnew.color, glm::vec4(0.3f, 0.25f, 0.2f, 1.0f));
}
