/*
 * Turns the big crane by two held joints every frame and freezes it when it enters a tagged zone,
 * where it also swaps the on-screen panels. Zone entry only ever makes the body kinematic; the way
 * back is Pro, registered as an operation. Hook tasks reach the crane through `_ins`, which
 * onEnable fills only while it is empty.
 */
#include "tasks/cranes/big_crane_slider.h"

#include "level/game_control.h"
#include "level/level_table.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/docking.h"

using tasks::reach;

Ref<BigCraneSlider> BigCraneSlider::_ins;

void BigCraneSlider::onEnable() {
    // A crane left over from an unloaded scene reads empty, so each level registers its own.
    if (!_ins) _ins.reset(this);
}

void BigCraneSlider::update() { tasks::driveJoints(engine().time().frozen(), {&slew, &boom}); }

void BigCraneSlider::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    const bool park = o.compareTag("Park"), drill = o.compareTag("Drill"), pick = o.compareTag("pick");
    // Without this early return, anything the crane touches would be hidden and would move the
    // guide on.
    if (!park && !drill && !pick) return;
    // Each zone: marker away, guide on, crane frozen; then its panels.
    o.setActive(false);
    tasks::advanceGuide(*this);
    tasks::setKinematic(object(), true);
    // By this point the marker is gone and the crane frozen, so a missing Game_control costs the
    // player only the panels.
    auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "the hook crane panels");
    if (!gc) return;
    if (park) {
        show(gc->Controll_btn, false);
        // A level index without a row counts as no: Controll_btn still goes, but no hook panel
        // replaces it.
        if (const LevelRow* row = levelRowOfIndex(gc->levelnum); row && row->hookControlsOnPark)
            show(gc->Hook_Crane_Controll_L17, true);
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
    using tasks::declareJoint;
    declareJoint(c, &Self::slew, tasks::mainJointNames("MainSlider"));
    declareJoint(c, &Self::boom,
                 {.slider = "ArmSlider",
                  .part = "WholeArm",
                  .applied = "temp_ArmSlider",
                  .increaseFlag = "arm_bool",
                  .increase = {"Pointer_Down_Arm", "Pointer_Up_Arm"},
                  .decreaseFlag = "arm_bool_reverse",
                  .decrease = {"Pointer_Down_Arm_Reverse", "Pointer_Up_Arm_Reverse"}});
    FIELDS(Cam);
    OPS(Pro);
}
