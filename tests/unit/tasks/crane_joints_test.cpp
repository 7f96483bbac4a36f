// Crane joints: hold buttons nudge a slider a fixed step per frame, the slider's value turns the part.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/content/registry.h"
#include "platform/content/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/ui/slider.h"
#include "task_scene.h"
#include "tasks/cranes/big_crane_slider.h"
#include "tasks/cranes/crane_slider_lifter.h"
#include "tasks/cranes/crane_sliders.h"
#include "tasks/cranes/dumper_slider.h"
#include "tasks/cranes/jcr.h"

using namespace tasktest;

namespace {

// One machine of each class, every joint with its own part and a fractional slider
// from -100 to 100 starting at 0.
struct Yard {
    // The pointers come before world because the builder fills them while world is being
    // constructed.
    CraneSliders* crane = nullptr;
    CraneSliderLifter* lifter = nullptr;
    BigCraneSlider* big = nullptr;
    JCR* jcr = nullptr;
    Dumper_Slider* dumper = nullptr;
    TestWorld world{[this](Scene& s) {
        crane = &object(s, "Crane").addComponent<CraneSliders>();
        crane->slew.part = part(s, "Slew");
        crane->arm.part = part(s, "Arm");
        crane->elbow.part = part(s, "ElbowPart");
        crane->hand.part = part(s, "HandPart");
        crane->slew.slider = slider(s, "MainSlider");
        crane->arm.slider = slider(s, "WholeArm");
        crane->elbow.slider = slider(s, "Elbow");
        crane->hand.slider = slider(s, "Hand");
        lifter = &object(s, "Lifter").addComponent<CraneSliderLifter>();
        lifter->lift.part = part(s, "Lift");
        lifter->lift.slider = slider(s, "BodySlider");
        big = &object(s, "BigCrane").addComponent<BigCraneSlider>();
        big->slew.part = part(s, "BigSlew");
        big->boom.part = part(s, "Boom");
        big->slew.slider = slider(s, "BigMain");
        big->boom.slider = slider(s, "BigArm");
        jcr = &object(s, "JCR").addComponent<JCR>();
        jcr->hand.part = part(s, "JcrHand");
        jcr->hand.slider = slider(s, "JcrSlider");
        dumper = &object(s, "Dumper").addComponent<Dumper_Slider>();
        dumper->tip.part = part(s, "Bed");
        dumper->tip.slider = slider(s, "Tip");
    }};
    static Object* part(Scene& s, const std::string& name) { return &object(s, name); }
    // The wide range keeps the limits out of the way: the largest move in the button table is 61
    // steps of 0.7, or 42.7. Tests about clamping narrow it themselves.
    static Slider* slider(Scene& s, const std::string& name) {
        auto& sl = object(s, name).addComponent<Slider>();
        sl.minValue = -100.0f;
        sl.maxValue = 100.0f;
        return &sl;
    }
    // Goes through the registry by operation name, so it also checks that the name is registered
    // for the class. A fatal assertion in a helper leaves only the helper, so the calling test
    // carries on after a failure here.
    void call(Behaviour& b, const std::string& op) {
        ASSERT_TRUE(Registry::instance().invoke(b, op, OpArg{})) << b.className() << " has no " << op;
    }
};

// The part's local rotation is exactly the Euler angles `e`.
::testing::AssertionResult posedAs(const Object& part, glm::vec3 e) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations.
    // The absolute value is needed because q and -q are the same rotation.
    const float d = std::abs(glm::dot(part.transform().localRotation, quatFromEuler(e)));
    // Allows an error of about half a degree: the arc cosine of 0.99999 is about 0.26 degrees,
    // doubled because it is the half angle. A single step of 0.6 is still told apart, one of 0.3
    // is not.
    if (d > 0.99999f) return ::testing::AssertionSuccess();
    // Used only for the message. Different Euler triples can describe one rotation, so comparing
    // these numbers could reject a correct pose.
    const glm::vec3 got = part.transform().localEulerAngles();
    return ::testing::AssertionFailure() << "posed (" << got.x << ", " << got.y << ", " << got.z << "), wanted (" << e.x
                                         << ", " << e.y << ", " << e.z << ")";
}

}  // namespace

TEST(CraneJoints, HoldingAButtonMovesItsJointAStepPerRunningFrameAndNotWhileFrozen) {
    struct Case {
        const char* name;
        // Machine, slider and part are looked up through functions because each row gets a new
        // Yard, and none exists yet when the table is built.
        std::function<Behaviour&(Yard&)> machine;
        const char* press;
        const char* release;
        std::function<Slider&(Yard&)> slider;
        std::function<Object&(Yard&)> part;
        float perFrame;                         // signed step
        // Gives the whole pose, including the fixed angles that go with the turning one: a slew at
        // 36 is (-90, 36, 0), with the -90 kept at every value.
        std::function<glm::vec3(float)> euler;  // pose for slider value v
    };
    auto xAxis = [](float v) { return glm::vec3(v, 0, 0); };
    const Case table[] = {
        {"crane slew up", [](Yard& y) -> Behaviour& { return *y.crane; }, "Pointer_Down", "Pointer_Up",
         [](Yard& y) -> Slider& { return *y.crane->slew.slider; },
         [](Yard& y) -> Object& { return *y.crane->slew.part; }, 0.6f, [](float v) { return glm::vec3(-90, v, 0); }},
        {"crane slew down", [](Yard& y) -> Behaviour& { return *y.crane; }, "Pointer_Down_Reverse",
         "Pointer_Up_Reverse", [](Yard& y) -> Slider& { return *y.crane->slew.slider; },
         [](Yard& y) -> Object& { return *y.crane->slew.part; }, -0.6f, [](float v) { return glm::vec3(-90, v, 0); }},
        {"crane arm up", [](Yard& y) -> Behaviour& { return *y.crane; }, "Pointer_Down_Arm", "Pointer_Up_Arm",
         [](Yard& y) -> Slider& { return *y.crane->arm.slider; }, [](Yard& y) -> Object& { return *y.crane->arm.part; },
         0.7f, xAxis},
        {"crane arm down", [](Yard& y) -> Behaviour& { return *y.crane; }, "Pointer_Down_Arm_Reverse",
         "Pointer_Up_Arm_Reverse", [](Yard& y) -> Slider& { return *y.crane->arm.slider; },
         [](Yard& y) -> Object& { return *y.crane->arm.part; }, -0.7f, xAxis},
        // The elbow pair runs the other way.
        {"crane elbow, plain button lowers", [](Yard& y) -> Behaviour& { return *y.crane; }, "Pointer_Down_Elbow",
         "Pointer_Up_Elbow", [](Yard& y) -> Slider& { return *y.crane->elbow.slider; },
         [](Yard& y) -> Object& { return *y.crane->elbow.part; }, -0.7f, [](float v) { return glm::vec3(0, 90, v); }},
        {"crane elbow, reverse button raises", [](Yard& y) -> Behaviour& { return *y.crane; },
         "Pointer_Down_Elbow_Reverse", "Pointer_Up_Elbow_Reverse",
         [](Yard& y) -> Slider& { return *y.crane->elbow.slider; },
         [](Yard& y) -> Object& { return *y.crane->elbow.part; }, 0.7f, [](float v) { return glm::vec3(0, 90, v); }},
        {"crane hand up", [](Yard& y) -> Behaviour& { return *y.crane; }, "Pointer_Down_Hand", "Pointer_Up_Hand",
         [](Yard& y) -> Slider& { return *y.crane->hand.slider; },
         [](Yard& y) -> Object& { return *y.crane->hand.part; }, 0.7f, [](float v) { return glm::vec3(0, 0, v); }},
        {"crane hand down", [](Yard& y) -> Behaviour& { return *y.crane; }, "Pointer_Down_Hand_Reverse",
         "Pointer_Up_Hand_Reverse", [](Yard& y) -> Slider& { return *y.crane->hand.slider; },
         [](Yard& y) -> Object& { return *y.crane->hand.part; }, -0.7f, [](float v) { return glm::vec3(0, 0, v); }},
        {"lifter up", [](Yard& y) -> Behaviour& { return *y.lifter; }, "Pointer_Down", "Pointer_Up",
         [](Yard& y) -> Slider& { return *y.lifter->lift.slider; },
         [](Yard& y) -> Object& { return *y.lifter->lift.part; }, 0.6f, [](float v) { return glm::vec3(-90, v, 0); }},
        {"lifter down", [](Yard& y) -> Behaviour& { return *y.lifter; }, "Pointer_Down_Reverse", "Pointer_Up_Reverse",
         [](Yard& y) -> Slider& { return *y.lifter->lift.slider; },
         [](Yard& y) -> Object& { return *y.lifter->lift.part; }, -0.6f, [](float v) { return glm::vec3(-90, v, 0); }},
        {"big crane slew", [](Yard& y) -> Behaviour& { return *y.big; }, "Pointer_Down_Reverse", "Pointer_Up_Reverse",
         [](Yard& y) -> Slider& { return *y.big->slew.slider; }, [](Yard& y) -> Object& { return *y.big->slew.part; },
         -0.6f, [](float v) { return glm::vec3(0, v, 0); }},
        {"big crane boom", [](Yard& y) -> Behaviour& { return *y.big; }, "Pointer_Down_Arm", "Pointer_Up_Arm",
         [](Yard& y) -> Slider& { return *y.big->boom.slider; }, [](Yard& y) -> Object& { return *y.big->boom.part; },
         0.6f, xAxis},
        {"big crane boom down", [](Yard& y) -> Behaviour& { return *y.big; }, "Pointer_Down_Arm_Reverse",
         "Pointer_Up_Arm_Reverse", [](Yard& y) -> Slider& { return *y.big->boom.slider; },
         [](Yard& y) -> Object& { return *y.big->boom.part; }, -0.6f, xAxis},
        {"JCR up", [](Yard& y) -> Behaviour& { return *y.jcr; }, "Pointer_Down", "Pointer_Up",
         [](Yard& y) -> Slider& { return *y.jcr->hand.slider; }, [](Yard& y) -> Object& { return *y.jcr->hand.part; },
         0.3f, xAxis},
        {"JCR down", [](Yard& y) -> Behaviour& { return *y.jcr; }, "Pointer_Down_Reverse", "Pointer_Up_Reverse",
         [](Yard& y) -> Slider& { return *y.jcr->hand.slider; }, [](Yard& y) -> Object& { return *y.jcr->hand.part; },
         -0.3f, xAxis},
    };
    for (const Case& c : table) {
        Yard y;
        Behaviour& m = c.machine(y);
        y.call(m, c.press);
        // Sixty frames with one press: 36 for a step of 0.6, 18 for 0.3, and -42 for the plain
        // elbow button. The tolerance below allows for rounding over sixty additions.
        y.world.frames(60);
        const float v = c.slider(y).value();
        EXPECT_NEAR(v, 60 * c.perFrame, 1e-3f) << c.name;
        // The wanted pose is worked out from the value just read, not from the ideal one, so
        // rounding in the slider cannot fail the pose check.
        EXPECT_TRUE(posedAs(c.part(y), c.euler(v))) << c.name;
        // Held into a pause: nothing moves while game time stands still.
        y.world.engine.time().timeScale = 0.0f;
        y.world.frames(30);
        // Compared exactly, since a frozen joint must not add anything, not even a small
        // remainder.
        EXPECT_EQ(c.slider(y).value(), v) << c.name << ": frozen";
        y.world.engine.time().timeScale = 1.0f;
        // No new press is made. The hold has to survive the pause, and the first running frame
        // adds a single step with no catching up for the 30 frozen frames.
        y.world.frames(1);
        EXPECT_NEAR(c.slider(y).value(), v + c.perFrame, 1e-4f) << c.name << ": running again";
        y.call(m, c.release);
        // Read after the release and before the next frame, so that any step taken later shows as
        // a difference.
        const float released = c.slider(y).value();
        y.world.frames(10);
        EXPECT_EQ(c.slider(y).value(), released) << c.name << ": released";
    }
}

TEST(CraneJoints, TheStepIsPerFrameWhateverTheFrameRate) {
    Yard y;
    // Sets the hold flag directly, without going through a button operation.
    y.crane->slew.increase = true;
    // At 1/20 s per frame the same 60 frames last three seconds, yet the result is still 60 times
    // 0.6. A step scaled by time would give 108 here, cut to the limit of 100.
    y.world.frames(60, 1.0f / 20.0f);  // three seconds of slow frames
    EXPECT_NEAR(y.crane->slew.slider->value(), 36.0f, 1e-3f);
}

TEST(CraneJoints, BothButtonsOfAPairIncreaseFirstThenDecreaseEachClampedByTheSlider) {
    struct Case {
        float start;
        float after;
    };
    // Away from the limits the joint stands still; at the lower limit it stays; at the
    // upper limit it settles one step below it.
    const Case table[] = {{0.0f, 0.0f}, {-10.0f, -10.0f}, {10.0f, 9.4f}};
    for (const Case& c : table) {
        Yard y;
        Slider& s = *y.crane->slew.slider;
        // The limits are narrowed before the start value is set, so that -10 and 10 really are the
        // ends of the range.
        s.minValue = -10.0f;
        s.maxValue = 10.0f;
        s.setValue(c.start);
        y.crane->slew.increase = true;
        y.crane->slew.decrease = true;
        // Thirty frames show that the joint settles and does not drift by a step each frame.
        y.world.frames(30);
        EXPECT_NEAR(s.value(), c.after, 1e-4f) << "from " << c.start;
        // The applied value has to match the slider after both steps, not the value between them.
        EXPECT_FLOAT_EQ(y.crane->slew.applied, s.value());
    }
}

TEST(CraneJoints, LimitsClampAHeldJointAndAHiddenSliderStillDrivesThePart) {
    Yard y;
    Slider& s = *y.crane->arm.slider;
    s.maxValue = 20.0f;
    // Hiding the slider deactivates its object but not the crane, which goes on stepping and
    // reading the value.
    y.crane->StartCrane();  // sliders hidden
    ASSERT_FALSE(s.object().activeSelf());
    y.crane->arm.increase = true;
    y.world.frames(100);  // 70 degrees asked for
    // Exact, because clamping stores the limit itself and not a sum of steps.
    EXPECT_EQ(s.value(), 20.0f);
    EXPECT_TRUE(posedAs(*y.crane->arm.part, {20, 0, 0}));
}

TEST(CraneJoints, AJointHeldStillPutsBackAPoseWrittenOverItAndPosesAPartItIsGiven) {
    struct Case {
        const char* name;
        // Returns the part to inspect because the second case replaces the joint's part, so the
        // one posed at first is no longer the one that matters.
        std::function<Object&(Yard&)> change;  // what happens to the still joint; the part to look at
    };
    const Case cases[] = {
        {"its part turned by something else",
         [](Yard& y) -> Object& {
             Object& p = *y.crane->elbow.part;
             // glm takes w first, so this is the identity rotation, well away from the joint's (0,
             // 90, 30).
             p.transform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
             return p;
         }},
        {"another part given to it",
         [](Yard& y) -> Object& {
             Object& spare = object(y.world.scene(), "SpareElbow");
             // The spare has never been posed and the slider does not move, so nothing but the
             // part itself tells the joint that there is work to do.
             y.crane->elbow.part = &spare;
             return spare;
         }},
    };
    for (const Case& c : cases) {
        Yard y;
        y.crane->elbow.slider->setValue(30.0f);
        // One frame applies the 30 and the second passes with nothing to change. The joint is then
        // truly still, so a pose written only when the slider value changes would fail the check
        // after the change.
        y.world.frames(2);
        ASSERT_TRUE(posedAs(*y.crane->elbow.part, {0, 90, 30})) << c.name;
        Object& part = c.change(y);
        y.world.frames(1);
        EXPECT_TRUE(posedAs(part, {0, 90, 30})) << c.name;
    }
}

TEST(CraneJoints, ADraggedSliderMovesItsJointOnTheNextFrame) {
    Yard y;
    // Setting the value stands in for a drag. With no button held, the next frame must pick up the
    // new value and leave the slider where it is.
    y.dumper->tip.slider->setValue(35.0f);  // the dumper has no buttons at all
    y.jcr->hand.slider->setValue(-12.5f);
    y.world.frames(1);
    EXPECT_TRUE(posedAs(*y.dumper->tip.part, {35, 0, 0}));
    // The applied value is what the joint last took from its slider, so it must have caught up
    // within the same frame.
    EXPECT_FLOAT_EQ(y.dumper->tip.applied, 35.0f);
    EXPECT_TRUE(posedAs(*y.jcr->hand.part, {-12.5f, 0, 0}));
}

TEST(CraneJoints, SceneFilesSetEveryJointFieldAndAFlagSetThereDrivesItsJoint) {
    // Each class with all its joint state written by the scene: a name the class lacks
    // fails the load. The increase flags start held, the decrease flags released.
    Engine engine;
    engine.log().setEcho(false);
    engine.scenes().setBuildList({{"Test", ""}});
    // The scene comes from the inline text below, so no scene file is read. A loading error goes
    // into err, and the boot check reports it through fatalError.
    engine.scenes().setBuilder([](Engine& e, const SceneEntry&, int index, std::string& err) {
        return SceneLoader(".").loadJson(e, "Test", index, nlohmann::json::parse(R"({"objects": [
            {"name": "S1", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "S2", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "S3", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "S4", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "Crane", "components": [{"type": "CraneSliders", "MainSlider": "S1", "WholeArm": "S2",
                "Elbow": "S3", "Hand": "S4", "temp_MainSlider": 0, "temp_WholeArm": 0, "tempElbow": 0,
                "temp_Hand": 0, "mainslider_bool": true, "mainslider_bool_reverse": false, "arm_bool": true,
                "arm_bool_reverse": false, "elbow_bool": true, "elbow_bool_reverse": false, "hand_bool": true,
                "hand_bool_reverse": false}]},
            {"name": "L1", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "Lifter", "components": [{"type": "CraneSliderLifter", "BodySlider": "L1",
                "temp_MainSlider": 0, "mainslider_bool": true, "mainslider_bool_reverse": false}]},
            {"name": "B1", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "B2", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "Big", "components": [{"type": "BigCraneSlider", "MainSlider": "B1", "ArmSlider": "B2",
                "temp_MainSlider": 0, "temp_ArmSlider": 0, "mainslider_bool": true,
                "mainslider_bool_reverse": false, "arm_bool": true, "arm_bool_reverse": false}]},
            {"name": "J1", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90}]},
            {"name": "Jcr", "components": [{"type": "JCR", "MainSlider": "J1", "temp_MainHand": 0,
                "mainHand_bool": true, "mainHand_bool_Reverse": false}]},
            {"name": "D1", "components": [{"type": "Slider", "minValue": -90, "maxValue": 90, "value": 12}]},
            {"name": "Dumper", "components": [{"type": "Dumper_Slider", "MainSlider": "D1", "temp_MainSlider": 0}]}
        ]})"),
                                         "test.json", err);
    });
    // Fatal, because everything below needs the loaded scene and would otherwise go through a null
    // pointer.
    ASSERT_TRUE(engine.boot(0)) << engine.fatalError();
    // No joint in this scene is given a part, so the frames also show that a slider is stepped
    // when there is nothing to turn.
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
    struct Case {
        const char* slider;
        float after;
    };
    // Ten frames from 0: 6 for a step of 0.6, 7 for 0.7 and 3 for 0.3. S3 rises because elbow_bool
    // is the increase flag, although the plain elbow button lowers that joint. D1 keeps the 12
    // from its own entry, as the dumper has no hold flags.
    const Case table[] = {{"S1", 6.0f}, {"S2", 7.0f}, {"S3", 7.0f}, {"S4", 7.0f}, {"L1", 6.0f},
                          {"B1", 6.0f}, {"B2", 6.0f}, {"J1", 3.0f}, {"D1", 12.0f}};
    for (const Case& c : table) {
        // findAny also reaches inactive objects, which is needed for S1 to S4.
        auto* sl = engine.activeScene()->findAny(c.slider)->getComponent<Slider>();  // the crane hid its own
        ASSERT_NE(sl, nullptr) << c.slider;
        EXPECT_NEAR(sl->value(), c.after, 1e-4f) << c.slider;
    }
    // The scene set temp_MainSlider to 0 while the slider stood at 12, so 12 here shows that the
    // joint took over the slider's value after loading.
    EXPECT_FLOAT_EQ(engine.activeScene()->find("Dumper")->getComponent<Dumper_Slider>()->tip.applied, 12.0f);
}
