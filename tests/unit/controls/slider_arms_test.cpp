// Slider arms: hold buttons step a slider each frame, and its change poses the animation.
#include <gtest/gtest.h>

#include <string>

#include "controls/slider_arms.h"
#include "platform/media/animator.h"
#include "platform/ui/slider.h"
#include "tasks/task_scene.h"

using namespace tasktest;

namespace {

// A slider from 0 to 1 whose change calls `operation` on `owner`'s component `cls`, as the scene binds it.
Slider& armSlider(Scene& s, const std::string& name, Object& owner, const char* cls, const char* operation,
                  float start = 0.5f) {
    auto& sl = object(s, name).addComponent<Slider>();
    sl.minValue = 0.0f;
    sl.maxValue = 1.0f;
    // The start value is set without notifying and before the binding is attached, so building the
    // scene does not pose an animation. The limits are set first so that the value is placed in
    // its final range.
    sl.setValueWithoutNotify(start);
    // The component and the operation are given as strings, which the compiler cannot check.
    // Renaming an arm class or one of its ApplyAnim methods means changing the names passed in
    // here too.
    Binding b;
    b.target = &owner;
    b.component = cls;
    b.operation = operation;
    sl.onValueChanged.push_back(b);
    return sl;
}

// Four arms, each with its own slider and animator. The hand arm has a second pair for its
// rotation. The pointers must stay declared above world, whose initializer runs the builder that
// fills them; declared below it, they would be set back to null.
struct Arms {
    UpDownHand* hand = nullptr;
    UpDownHandTower* tower = nullptr;
    UpDownElbow* elbow = nullptr;
    UpDownElbowTower* mover = nullptr;
    Animator *handAnim = nullptr, *rotAnim = nullptr, *towerAnim = nullptr, *elbowAnim = nullptr, *moverAnim = nullptr;
    TestWorld world{[this](Scene& s) {
        Object& h = object(s, "HandArm");
        hand = &h.addComponent<UpDownHand>();
        hand->HandSlider = &armSlider(s, "HandSlider", h, "UpDownHand", "ApplyAnim");
        // The second slider of the same component is bound to a different operation, which is what
        // keeps rotation and hand movement apart.
        hand->HandRotate = &armSlider(s, "HandRotate", h, "UpDownHand", "ApplyAnim_Rotate");
        handAnim = &object(s, "HandAnim").addComponent<Animator>();
        // The arm is given the object that carries the Animator, not the Animator itself. The
        // separate handAnim pointer is kept so that tests can read the parameter.
        hand->Hand = &handAnim->object();
        rotAnim = &object(s, "RotAnim").addComponent<Animator>();
        hand->Rotator = &rotAnim->object();
        Object& t = object(s, "Tower");
        tower = &t.addComponent<UpDownHandTower>();
        tower->HandSlider = &armSlider(s, "TowerSlider", t, "UpDownHandTower", "ApplyAnim");
        towerAnim = &object(s, "TowerAnim").addComponent<Animator>();
        tower->Hand = &towerAnim->object();
        Object& e = object(s, "ElbowArm");
        elbow = &e.addComponent<UpDownElbow>();
        elbow->ElbowSlider = &armSlider(s, "ElbowSlider", e, "UpDownElbow", "ApplyAnim");
        elbowAnim = &object(s, "ElbowAnim").addComponent<Animator>();
        elbow->Elbow = &elbowAnim->object();
        Object& m = object(s, "Mover");
        mover = &m.addComponent<UpDownElbowTower>();
        mover->ElbowSlider = &armSlider(s, "MoverSlider", m, "UpDownElbowTower", "ApplyAnim");
        moverAnim = &object(s, "MoverAnim").addComponent<Animator>();
        mover->Elbow = &moverAnim->object();
    }};
};

}  // namespace

// A press is a single call, and the slider then moves in each frame without further calls. Every
// slider change must reach the animator through the binding, so the parameter is compared with the
// slider's own value.
TEST(SliderArms, EachHeldButtonStepsItsSliderPerFrameAndPosesItsParameter) {
    struct Case {
        const char* what;
        std::function<void(Arms&)> press;
        const char* slider;
        // A pointer to member, because each row runs on a new Arms and the animator's address is
        // not known when the table is written.
        Animator* Arms::*anim;
        const char* parameter;
        float after60;  // slider value after 60 frames from 0.5
    };
    const Case table[] = {
        {"hand up", [](Arms& a) { a.hand->PointUp_elbowanim(); }, "HandSlider", &Arms::handAnim, "Hand", 1.0f},
        {"hand down", [](Arms& a) { a.hand->PointDown_elbowanim(); }, "HandSlider", &Arms::handAnim, "Hand", 0.0f},
        {"rotate left", [](Arms& a) { a.hand->PointUp_elbowanim_Rotate(); }, "HandRotate", &Arms::rotAnim, "Rotate",
         1.0f},
        {"rotate right", [](Arms& a) { a.hand->PointDown_elbowanim_Rotate(); }, "HandRotate", &Arms::rotAnim, "Rotate",
         0.0f},
        {"tower hook up", [](Arms& a) { a.tower->PointUp_elbowanim(); }, "TowerSlider", &Arms::towerAnim, "TowerHook",
         1.0f},
        {"elbow down", [](Arms& a) { a.elbow->PointDown_elbowanim(); }, "ElbowSlider", &Arms::elbowAnim, "Elbow", 0.0f},
        {"tower mover up", [](Arms& a) { a.mover->PointUp_elbowanim(); }, "MoverSlider", &Arms::moverAnim, "TowerMover",
         1.0f},
    };
    for (const Case& c : table) {
        Arms a;
        c.press(a);
        a.world.frames(20);
        Slider* sl = a.world.scene().find(c.slider)->getComponent<Slider>();
        // HandRotate moves 0.02 per frame and the other sliders 0.01. After 20 frames from 0.5
        // that gives 0.9 or 0.1 for the rotation and 0.7 or 0.3 for the rest. The row's end value
        // also tells the direction, up when it is above 0.5.
        const float step = std::string(c.slider) == "HandRotate" ? 0.02f : 0.01f;
        const float expected20 = 0.5f + (c.after60 > 0.5f ? 1.0f : -1.0f) * step * 20.0f;
        EXPECT_NEAR(sl->value(), expected20, 1e-4f) << c.what;
        EXPECT_NEAR((a.*c.anim)->getFloat(c.parameter), sl->value(), 1e-6f) << c.what;
        // With the first 20 this makes 80 held frames, more than any row needs to reach its end:
        // 0.5 + 80 * 0.01 would be 1.3, and the slider stops at 1.
        a.world.frames(60);
        EXPECT_FLOAT_EQ(sl->value(), c.after60) << c.what << ": held to its limit";
    }
}

TEST(SliderArms, BothButtonsHeldCancelExceptOneStepBelowTheTop) {
    Arms a;
    Slider* sl = a.hand->HandSlider.get();
    a.hand->PointUp_elbowanim();
    a.hand->PointDown_elbowanim();
    a.world.frames(30);
    EXPECT_NEAR(sl->value(), 0.5f, 1e-4f);
    sl->setValue(1.0f);
    a.world.frames(5);
    EXPECT_NEAR(sl->value(), 0.99f, 1e-4f);
    // The two Reverse operations are the releases, one for each button.
    a.hand->PointUp_elbowReverseanim();
    a.hand->PointDown_elbowReverseanim();
    a.world.frames(5);
    EXPECT_NEAR(sl->value(), 0.99f, 1e-4f) << "released: nothing moves";
}

TEST(SliderArms, AFrozenGameTakesNoSteps) {
    Arms a;
    a.hand->PointUp_elbowanim();
    a.world.engine.time().timeScale = 0.0f;
    a.world.frames(30);
    EXPECT_FLOAT_EQ(a.hand->HandSlider->value(), 0.5f);
    a.world.engine.time().timeScale = 1.0f;
    a.world.frames(10);
    EXPECT_NEAR(a.hand->HandSlider->value(), 0.6f, 1e-4f);
}

TEST(SliderArms, TheRotationFollowsItsOwnSliderWhateverTheHandHolds) {
    Arms a;
    a.hand->Hand.reset();  // no hand part: the rotation still poses
    // No frame is run before the check, because setValue calls the bound operation at once.
    a.hand->HandRotate->setValue(0.8f);
    EXPECT_FLOAT_EQ(a.rotAnim->getFloat("Rotate"), 0.8f);
    a.hand->Rotator.reset();
    a.hand->HandRotate->setValue(0.2f);  // nothing to pose: no effect, no crash
    // Both parts are gone by now, so this change has no animator to pose either.
    a.hand->HandSlider->setValue(0.3f);
    EXPECT_FLOAT_EQ(a.rotAnim->getFloat("Rotate"), 0.8f);
    a.hand->HandRotate.reset();
    // Called directly, since without its slider no change can trigger it. There is no value to
    // compare: the test passes if the call returns.
    a.hand->ApplyAnim_Rotate();
}

// _ins is static and shared by all hands, so it must name the hand of this world and keep naming
// it while that hand lives. The frame after adding the second hand gives it the chance to register
// itself.
TEST(SliderArms, TheFirstHandRegistersAndASecondLiveOneDoesNotTakeOver) {
    Arms a;
    EXPECT_EQ(UpDownHand::_ins.get(), a.hand);
    auto& second = object(a.world.scene(), "Second").addComponent<UpDownHand>();
    a.world.frames(1);
    EXPECT_EQ(UpDownHand::_ins.get(), a.hand);
    (void)second;
}
