#include "tasks/cranes/crane_sliders.h"

#include "level/game_control.h"
#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/crane_joint.h"
#include "tasks/cranes/docking.h"

using tasks::reach;

namespace {
constexpr float kReleaseAfterHang = 1.0f;       // game seconds
constexpr float kReleaseAfterDrillOpen = 0.5f;  // game seconds
}

void CraneSliders::showSliders(bool on) {
    tasks::showSlider(MainSlider.get(), on);
    tasks::showSlider(WholeArm.get(), on);
    tasks::showSlider(Elbow.get(), on);
    tasks::showSlider(Hand.get(), on);
}

void CraneSliders::onEnable() {
    // Start in the driving view.
    showSliders(false);
    show(Cam, false);
}

void CraneSliders::update() {
    // All eight flag tests first, then the four rotations; runs while the sliders are hidden too.
    tasks::nudge(MainSlider.get(), mainslider_bool, mainslider_bool_reverse, kSlewStep);
    tasks::nudge(WholeArm.get(), arm_bool, arm_bool_reverse, kJointStep);
    tasks::nudge(Elbow.get(), elbow_bool, elbow_bool_reverse, kJointStep);
    tasks::nudge(Hand.get(), hand_bool, hand_bool_reverse, kJointStep);
    tasks::applyJoint(MainSlider.get(), MainBody, {-90, 0, 0}, {0, 1, 0}, temp_MainSlider);
    tasks::applyJoint(WholeArm.get(), WholeArmBody, {0, 0, 0}, {1, 0, 0}, temp_WholeArm);
    tasks::applyJoint(Elbow.get(), ElbowBody, {0, 90, 0}, {0, 0, 1}, tempElbow);
    tasks::applyJoint(Hand.get(), handBody, {0, 0, 0}, {0, 0, 1}, temp_Hand);
}

void CraneSliders::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Path")) {
        o.setActive(false);
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("Hang")) {
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Light_Crane_Controll"))
            show(gc->Light_Crane_Controll, true);
        tasks::dock(*this, o);
        invokeLater("Pro", kReleaseAfterHang);
    }
    if (o.compareTag("Drill_Open")) {
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Drill_Control_Btn"))
            show(gc->Drill_Control_Btn, true);
        tasks::dock(*this, o);
        startSequence(Processing_Kinematic());
        show(MainCam, false);
        show(Cam, true);
    }
    if (o.compareTag("Crane_Drill")) {
        // The crane stays frozen until the scene releases it.
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Crane_Control_Btn"))
            show(gc->Crane_Control_Btn, true);
        tasks::dock(*this, o);
    }
    if (o.compareTag("Cam_Off")) {
        show(MainCam, true);
        show(Cam, false);
    }
}

void CraneSliders::ShowDumperButton() {
    show(colls, false);
    showSliders(true);
    show(MainCam, false);
    show(Cam, true);
    tasks::setKinematic(object(), true);
    show(btn2, true);
    show(Btn, false);
}

void CraneSliders::StartCrane() {
    // colls stays hidden.
    showSliders(false);
    show(MainCam, true);
    show(Cam, false);
    tasks::setKinematic(object(), false);
    show(btn2, false);
    show(Btn, true);
}

void CraneSliders::Pro() { tasks::setKinematic(object(), false); }

void CraneSliders::Sprite_Off() {
    if (auto* gm = reach(GameManager::instance, *this, "GameManager.instance", "Drill_Controll_F_icon"))
        show(gm->Drill_Controll_F_icon, false);
}

Sequence CraneSliders::Processing_Kinematic() {
    co_await wait(kReleaseAfterDrillOpen);
    tasks::setKinematic(object(), false);
}

REGISTER_COMPONENT(CraneSliders) {
    c.field("MainBody", &CraneSliders::MainBody)
        .field("WholeArmBody", &CraneSliders::WholeArmBody)
        .field("ElbowBody", &CraneSliders::ElbowBody)
        .field("handBody", &CraneSliders::handBody)
        .field("MainSlider", &CraneSliders::MainSlider)
        .field("WholeArm", &CraneSliders::WholeArm)
        .field("Elbow", &CraneSliders::Elbow)
        .field("Hand", &CraneSliders::Hand)
        .field("Cam", &CraneSliders::Cam)
        .field("MainCam", &CraneSliders::MainCam)
        .field("Btn", &CraneSliders::Btn)
        .field("btn2", &CraneSliders::btn2)
        .field("colls", &CraneSliders::colls)
        .field("temp_MainSlider", &CraneSliders::temp_MainSlider)
        .field("temp_WholeArm", &CraneSliders::temp_WholeArm)
        .field("tempElbow", &CraneSliders::tempElbow)
        .field("temp_Hand", &CraneSliders::temp_Hand)
        .field("mainslider_bool", &CraneSliders::mainslider_bool)
        .field("mainslider_bool_reverse", &CraneSliders::mainslider_bool_reverse)
        .field("arm_bool", &CraneSliders::arm_bool)
        .field("arm_bool_reverse", &CraneSliders::arm_bool_reverse)
        .field("elbow_bool", &CraneSliders::elbow_bool)
        .field("elbow_bool_reverse", &CraneSliders::elbow_bool_reverse)
        .field("hand_bool", &CraneSliders::hand_bool)
        .field("hand_bool_reverse", &CraneSliders::hand_bool_reverse);
    c.op("Pointer_Down", &CraneSliders::Pointer_Down)
        .op("Pointer_Up", &CraneSliders::Pointer_Up)
        .op("Pointer_Down_Reverse", &CraneSliders::Pointer_Down_Reverse)
        .op("Pointer_Up_Reverse", &CraneSliders::Pointer_Up_Reverse)
        .op("Pointer_Down_Arm", &CraneSliders::Pointer_Down_Arm)
        .op("Pointer_Up_Arm", &CraneSliders::Pointer_Up_Arm)
        .op("Pointer_Down_Arm_Reverse", &CraneSliders::Pointer_Down_Arm_Reverse)
        .op("Pointer_Up_Arm_Reverse", &CraneSliders::Pointer_Up_Arm_Reverse)
        .op("Pointer_Down_Elbow", &CraneSliders::Pointer_Down_Elbow)
        .op("Pointer_Up_Elbow", &CraneSliders::Pointer_Up_Elbow)
        .op("Pointer_Down_Elbow_Reverse", &CraneSliders::Pointer_Down_Elbow_Reverse)
        .op("Pointer_Up_Elbow_Reverse", &CraneSliders::Pointer_Up_Elbow_Reverse)
        .op("Pointer_Down_Hand", &CraneSliders::Pointer_Down_Hand)
        .op("Pointer_Up_Hand", &CraneSliders::Pointer_Up_Hand)
        .op("Pointer_Down_Hand_Reverse", &CraneSliders::Pointer_Down_Hand_Reverse)
        .op("Pointer_Up_Hand_Reverse", &CraneSliders::Pointer_Up_Hand_Reverse)
        .op("ShowDumperButton", &CraneSliders::ShowDumperButton)
        .op("StartCrane", &CraneSliders::StartCrane)
        .op("Pro", &CraneSliders::Pro)
        .op("Sprite_Off", &CraneSliders::Sprite_Off);
}
