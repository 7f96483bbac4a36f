#include "tasks/cranes/big_crane_slider.h"

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/crane_joint.h"
#include "tasks/cranes/docking.h"

using tasks::reach;

Ref<BigCraneSlider> BigCraneSlider::_ins;

void BigCraneSlider::onEnable() {
    // A crane left over from an unloaded scene reads empty, so each level registers its own.
    if (!_ins) _ins.reset(this);
}

void BigCraneSlider::update() {
    tasks::nudge(MainSlider.get(), mainslider_bool, mainslider_bool_reverse, kStep);
    tasks::nudge(ArmSlider.get(), arm_bool, arm_bool_reverse, kStep);
    tasks::applyJoint(MainSlider.get(), MainBody, {0, 0, 0}, {0, 1, 0}, temp_MainSlider);
    tasks::applyJoint(ArmSlider.get(), WholeArm, {0, 0, 0}, {1, 0, 0}, temp_ArmSlider);
}

void BigCraneSlider::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    const bool park = o.compareTag("Park"), drill = o.compareTag("Drill"), pick = o.compareTag("pick");
    if (!park && !drill && !pick) return;
    // Each zone: marker away, guide on, crane frozen; then its panels.
    o.setActive(false);
    tasks::advanceGuide(*this);
    tasks::setKinematic(object(), true);
    auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "the hook crane panels");
    if (!gc) return;
    if (park) {
        show(gc->Controll_btn, false);
        if (gc->levelnum == kLevel17) show(gc->Hook_Crane_Controll_L17, true);
    }
    if (drill) {
        show(gc->Hook_Crane_Controll, true);
        show(gc->Controll_btn, false);
    }
    if (pick) {
        show(gc->Hook_Crane_Controll_L18, true);
        show(gc->Controll_btn, false);
    }
}

void BigCraneSlider::Pro() { tasks::setKinematic(object(), false); }

REGISTER_COMPONENT(BigCraneSlider) {
    c.field("MainBody", &BigCraneSlider::MainBody)
        .field("WholeArm", &BigCraneSlider::WholeArm)
        .field("MainSlider", &BigCraneSlider::MainSlider)
        .field("ArmSlider", &BigCraneSlider::ArmSlider)
        .field("Cam", &BigCraneSlider::Cam)
        .field("temp_MainSlider", &BigCraneSlider::temp_MainSlider)
        .field("temp_ArmSlider", &BigCraneSlider::temp_ArmSlider)
        .field("mainslider_bool", &BigCraneSlider::mainslider_bool)
        .field("mainslider_bool_reverse", &BigCraneSlider::mainslider_bool_reverse)
        .field("arm_bool", &BigCraneSlider::arm_bool)
        .field("arm_bool_reverse", &BigCraneSlider::arm_bool_reverse);
    c.op("Pointer_Down", &BigCraneSlider::Pointer_Down)
        .op("Pointer_Up", &BigCraneSlider::Pointer_Up)
        .op("Pointer_Down_Reverse", &BigCraneSlider::Pointer_Down_Reverse)
        .op("Pointer_Up_Reverse", &BigCraneSlider::Pointer_Up_Reverse)
        .op("Pointer_Down_Arm", &BigCraneSlider::Pointer_Down_Arm)
        .op("Pointer_Up_Arm", &BigCraneSlider::Pointer_Up_Arm)
        .op("Pointer_Down_Arm_Reverse", &BigCraneSlider::Pointer_Down_Arm_Reverse)
        .op("Pointer_Up_Arm_Reverse", &BigCraneSlider::Pointer_Up_Arm_Reverse)
        .op("Pro", &BigCraneSlider::Pro);
}
