/*
 * Drives a four-joint crane and switches it between a driving view and a loading view.
 * ShowDumperButton and StartCrane are the two ends of that switch: each sets sliders, cameras,
 * buttons and the kinematic state of the body together. Zones change parts of the same state on
 * their own, docking the crane or swapping cameras without touching the sliders. The joints are
 * driven every frame in either view.
 */
#include "tasks/cranes/crane_sliders.h"

#include "level/game_control.h"
#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/docking.h"

using tasks::reach;

namespace {
// Both delays count from the zone entry that docks the crane; the first is used with Pro, the
// second with Processing_Kinematic.
constexpr float kReleaseAfterHang = 1.0f;       // game seconds
constexpr float kReleaseAfterDrillOpen = 0.5f;  // game seconds
}  // namespace

void CraneSliders::showSliders(bool on) {
    for (const tasks::HeldJoint* j : {&slew, &arm, &elbow, &hand}) j->show(on);
}

// Sets only the sliders and the working camera; MainCam, the two buttons and the body keep
// whatever state they already have.
void CraneSliders::onEnable() {
    // Start in the driving view.
    showSliders(false);
    show(Cam, false);
}

void CraneSliders::update() {
    // All eight flag tests first, then the four rotations; runs while the sliders are hidden too.
    tasks::driveJoints(engine().time().frozen(), {&slew, &arm, &elbow, &hand});
}

void CraneSliders::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    // Passing a Path zone does not stop the crane: the marker is hidden and the guide moves on,
    // but the body is left as it is.
    if (o.compareTag("Path")) {
        o.setActive(false);
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("Hang")) {
        // The button comes before docking and does not decide it: without a Game_control the crane
        // still freezes and the guide still advances.
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Light_Crane_Controll"))
            show(gc->Light_Crane_Controll, true);
        tasks::dock(*this, o);
        invokeLater("Pro", kReleaseAfterHang);
    }
    if (o.compareTag("Drill_Open")) {
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Drill_Control_Btn"))
            show(gc->Drill_Control_Btn, true);
        tasks::dock(*this, o);
        // dock has already made the body kinematic, so the sequence has a freeze to undo: docked
        // at 10.0 s of game time, the crane is free again at about 10.5 s. The working camera
        // stays on after that, until Cam_Off or StartCrane.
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
    // This zone is not hidden, so driving through it again switches the cameras again.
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
    // Holds the crane in place while its joints are worked; StartCrane lifts the hold.
    tasks::setKinematic(object(), true);
    show(btn2, true);
    show(Btn, false);
}

void CraneSliders::StartCrane() {
    // colls stays hidden.
    showSliders(false);
    show(MainCam, true);
    show(Cam, false);
    // The release does not ask who froze the body, so leaving the loading view also frees a crane
    // held since a Crane_Drill zone.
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
    using tasks::declareJoint;
    declareJoint(c, &Self::slew, tasks::mainJointNames("MainSlider"));
    declareJoint(c, &Self::arm,
                 {.slider = "WholeArm",
                  .part = "WholeArmBody",
                  .applied = "temp_WholeArm",
                  .increaseFlag = "arm_bool",
                  .increase = {"Pointer_Down_Arm", "Pointer_Up_Arm"},
                  .decreaseFlag = "arm_bool_reverse",
                  .decrease = {"Pointer_Down_Arm_Reverse", "Pointer_Up_Arm_Reverse"}});
    // The elbow pair runs the other way: the plain pair lowers, the _Reverse pair raises.
    declareJoint(c, &Self::elbow,
                 {.slider = "Elbow",
                  .part = "ElbowBody",
                  .applied = "tempElbow",
                  .increaseFlag = "elbow_bool",
                  .increase = {"Pointer_Down_Elbow_Reverse", "Pointer_Up_Elbow_Reverse"},
                  .decreaseFlag = "elbow_bool_reverse",
                  .decrease = {"Pointer_Down_Elbow", "Pointer_Up_Elbow"}});
    declareJoint(c, &Self::hand,
                 {.slider = "Hand",
                  .part = "handBody",
                  .applied = "temp_Hand",
                  .increaseFlag = "hand_bool",
                  .increase = {"Pointer_Down_Hand", "Pointer_Up_Hand"},
                  .decreaseFlag = "hand_bool_reverse",
                  .decrease = {"Pointer_Down_Hand_Reverse", "Pointer_Up_Hand_Reverse"}});
    FIELDS(Cam, MainCam, Btn, btn2, colls);
    OPS(ShowDumperButton, StartCrane, Pro, Sprite_Off);
}
