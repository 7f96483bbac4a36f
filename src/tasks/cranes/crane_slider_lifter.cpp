/*
 * Moves a one-joint lifter every frame and reacts to the tagged zones it enters. A Path zone only
 * leads the guide on, while the other three dock the lifter, which freezes its body. Hang and
 * Drill_Open free it again after a delay, through Pro and Processing_Kinematic.
 */
#include "tasks/cranes/crane_slider_lifter.h"

#include "level/game_control.h"
#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/docking.h"

using tasks::reach;

void CraneSliderLifter::update() { tasks::driveJoints(engine().time().frozen(), {&lift}); }

void CraneSliderLifter::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Path")) {
        o.setActive(false);
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("Hang")) {
        tasks::dock(*this, o);
        // invokeLater finds the method by this string, so renaming Pro means changing it here too.
        invokeLater("Pro", 1.0f);
    }
    if (o.compareTag("Drill_Open")) {
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Drill_Control_Btn"))
            show(gc->Drill_Control_Btn, true);
        tasks::dock(*this, o);
        startSequence(Processing_Kinematic());
    }
    // No release is started here: the lifter stays kinematic after docking until something runs
    // Pro.
    if (o.compareTag("Crane_Drill")) {
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Crane_Control_Btn"))
            show(gc->Crane_Control_Btn, true);
        tasks::dock(*this, o);
    }
}

void CraneSliderLifter::Pro() { tasks::setKinematic(object(), false); }

void CraneSliderLifter::Sprite_Off() {
    if (auto* gm = reach(GameManager::instance, *this, "GameManager.instance", "Drill_Controll_F_icon"))
        show(gm->Drill_Controll_F_icon, false);
}

// Must start after dock, as it does above, so that the release half a game second later follows
// the freeze.
Sequence CraneSliderLifter::Processing_Kinematic() {
    co_await wait(0.5f);
    tasks::setKinematic(object(), false);
}

REGISTER_COMPONENT(CraneSliderLifter) {
    tasks::declareJoint(c, &Self::lift, tasks::mainJointNames("BodySlider"));
    OPS(Pro, Sprite_Off);
}
