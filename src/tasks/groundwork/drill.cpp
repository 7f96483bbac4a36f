/*
 * Raises drilling progress on each target entry and finishes once the slider reaches its
 * threshold. Both the trigger handler and the frame loop test that threshold and call finish(),
 * which relies on finishing_ to start a single delayed win.
 */
#include "tasks/groundwork/drill.h"

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/instance_guard.h"

// Without a slider this stays false, so the work cannot finish. From 0, 48 entries give 84 and the
// 49th gives 85.75, which passes 85.
bool Drill::reachedFinish() const { return Checking_Slider && Checking_Slider->value() >= kFinishAt; }

void Drill::finish() {
    show(FinishCam, true);
    show(MainCam, false);
    // The cameras above are set on every call; only the sequence is limited to one.
    if (finishing_) return;  // the win is already on its way
    finishing_ = true;
    startSequence(Finishing());
}

void Drill::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Drill")) {
        // The same target may be entered again; every entry counts.
        if (auto* r = o.getComponent<MeshRenderer>()) applyMaterial(*r, collisionMetrialnew);
        if (Object* drilled = o.child(0)) drilled->setActive(true);
        show(Slider_Checker, true);
        if (Checking_Slider) Checking_Slider->setValue(Checking_Slider->value() + kStep);
        if (reachedFinish()) finish();
    }
    if (o.compareTag("Drill_Open")) {
        if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Drill_Control_Btn"))
            show(gc->Drill_Control_Btn, true);
    }
}

void Drill::update() {
    if (reachedFinish()) finish();
}

Sequence Drill::Finishing() {
    co_await wait(kWinDelay);
    if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

REGISTER_COMPONENT(Drill) { FIELDS(Slider_Checker, Checking_Slider, MainCam, FinishCam, collisionMetrialnew); }
