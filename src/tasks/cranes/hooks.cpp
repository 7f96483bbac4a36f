/*
 * Plays out three hook jobs by swapping objects as the hook enters tagged zones: the waiting copy
 * is hidden, a hooked copy appears, and at the target zone the placed copy takes over. The shelf
 * and pipe jobs leave their zones active and use firstVisit to act once per zone, then finish
 * through closeWhenBothPlaced when both pieces are down. The rod job hides each zone instead and
 * finishes from its last one. Shelves and rods end in a win, pipes in handing over to the truck.
 */
#include "tasks/cranes/hooks.h"

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "tasks/checkpoints.h"
#include "tasks/cranes/big_crane_slider.h"
#include "tasks/instance_guard.h"

using tasks::advanceGuide;
using tasks::reach;

// Answers and records in one step, so a second call for the same zone returns false. Call it only
// after the tag test, or objects that are no zones would fill the list. Zones are compared by
// identity, not by tag: two zones with the same tag each get their own first visit.
bool HookTask::firstVisit(Object& zone) {
    for (const Ref<Object>& v : visited_)
        if (v.get() == &zone) return false;
    visited_.emplace_back(&zone);
    return true;
}

// --- shelves ------------------------------------------------------------------------------

void Hook_Crane_Pipe::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    const bool line1 = o.compareTag("Line1"), line2 = o.compareTag("Line2");
    const bool line3 = o.compareTag("Line3"), line4 = o.compareTag("Line4");
    // Leaves before firstVisit, so `visited_` holds working zones only.
    if (!line1 && !line2 && !line3 && !line4) return;
    // A zone the hook has already worked stays where it is but does nothing more.
    if (!firstVisit(o)) return;
    if (line1) {
        show(DummyShelf, false);
        show(Hook_Shelf, true);
        advanceGuide(*this);
    }
    if (line2) {
        show(DummyShelf2, false);
        show(Hook_Shelf2, false);  // off and on: the hooked copy starts over as if newly shown
        show(Hook_Shelf2, true);
        advanceGuide(*this);
    }
    if (line3) {
        show(DummyShelf, false);
        show(Hook_Shelf, false);
        show(Org_Shelf, true);
        advanceGuide(*this);
        // The flag must be set before the call below, which reads it; otherwise the second shelf
        // to land would not start the ending.
        placed1_ = true;
        closeWhenBothPlaced();
    }
    if (line4) {
        show(DummyShelf2, false);
        show(Hook_Shelf2, false);
        show(Org_Shelf2, true);
        advanceGuide(*this);
        placed2_ = true;
        closeWhenBothPlaced();
    }
}

// The shelves may land in either order. With Line4 first, only `placed2_` is set and this returns;
// Line3 then sets `placed1_` and the ending starts.
void Hook_Crane_Pipe::closeWhenBothPlaced() {
    // The job is both shelves: placing the second alone never ends the level.
    if (!placed1_ || !placed2_ || closing_) return;
    // Set before the sequence starts, so a later call cannot start a second one.
    closing_ = true;
    startSequence(Hook_Shelf_Cor());
}

// The waits add up: the win comes kCameraDelay plus kWinDelay after the second shelf is placed,
// with the camera pivot shown in between.
Sequence Hook_Crane_Pipe::Hook_Shelf_Cor() {
    co_await wait(kCameraDelay);
    show(Cam_pivot, true);
    co_await wait(kWinDelay);
    if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

// Shows the crane's camera after half a second and does not hide it again; the sequence itself
// lasts 3.5 game seconds.
Sequence Hook_Crane_Pipe::Hook() {
    co_await wait(0.5f);
    if (auto* crane = reach(BigCraneSlider::_ins, *this, "BigCraneSlider._ins", "showing the crane camera"))
        show(crane->Cam, true);
    co_await wait(3.0f);
}

// --- water pipes --------------------------------------------------------------------------

void Hook_WaterPipe::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    const bool park = o.compareTag("Park"), line1 = o.compareTag("Line1"), line1p = o.compareTag("Line1_P");
    const bool line2 = o.compareTag("Line2"), line2p = o.compareTag("Line2_P");
    if (!park && !line1 && !line1p && !line2 && !line2p) return;
    if (!firstVisit(o)) return;
    // Parking has no guide step in this branch, unlike the four pipe zones. As a recorded visit,
    // it runs the panel once per zone.
    if (park) {
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Black_Panel_Fun"))
            gc->Black_Panel_Fun();
        show(Tower_Cam, true);
    }
    if (line1) {
        show(DummyP1, false);
        show(Tower_P1, true);
        advanceGuide(*this);
    }
    // Line1 and Line1_P are pick-up and drop of the same pipe: the first shows Tower_P1, the
    // second trades it for Org_Pipe1. Line2 and Line2_P do the same for the second pipe.
    if (line1p) {
        show(Tower_P1, false);
        show(Org_Pipe1, true);
        advanceGuide(*this);
        placed1_ = true;
        closeWhenBothPlaced();
    }
    if (line2) {
        show(DummyP2, false);
        show(Tower_P2, true);
        advanceGuide(*this);
    }
    if (line2p) {
        show(Tower_P2, false);
        show(Org_Pipe2, true);
        advanceGuide(*this);
        placed2_ = true;
        closeWhenBothPlaced();
    }
}

void Hook_WaterPipe::closeWhenBothPlaced() {
    // The truck leaves loaded only with both pipes on it.
    if (!placed1_ || !placed2_ || closing_) return;
    closing_ = true;
    startSequence(Hook_Shelf_Cor());
}

// Unlike the shelf job, this ends without a win: control passes to Game_control after kHandBack.
Sequence Hook_WaterPipe::Hook_Shelf_Cor() {
    co_await wait(kHandBack);
    if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Truck_Player_Pipe_After"))
        gc->Truck_Player_Pipe_After();
}

// --- rods ---------------------------------------------------------------------------------

void Hanging::onTriggerEnter(Collider& other) {
    // No visit list is needed here, because each branch switches its zone off.
    Object& o = other.object();
    if (o.compareTag("Line1")) {
        show(Rod1, true);
        o.setActive(false);
        advanceGuide(*this);
    }
    if (o.compareTag("Line1_P")) {
        show(Rod1_Place, true);
        show(Rod1, false);
        o.setActive(false);
        advanceGuide(*this);
    }
    if (o.compareTag("Line2")) {
        show(Rod2, true);
        o.setActive(false);
        advanceGuide(*this);
    }
    if (o.compareTag("Line2_P")) {
        show(Rod2, false);
        show(Rod2_Place, true);
        o.setActive(false);
        advanceGuide(*this);
        // Entering this zone is what ends the job; the delay leaves the placed rod in view before
        // the win.
        invokeLater("Win", kWinDelay);
    }
}

void Hanging::Win() {
    if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

REGISTER_COMPONENT(Hook_Crane_Pipe) {
    FIELDS(DummyShelf, Hook_Shelf, Org_Shelf, DummyShelf2, Hook_Shelf2, Org_Shelf2, Cam_pivot, Dummypipe, Hook_pipe,
           Org_Pipe);
    // Registered by hand because the operation's name and its method differ: "Hook" runs
    // StartHook, while the member named Hook is the sequence.
    c.op("Hook", &Self::StartHook);
}

REGISTER_COMPONENT(Hook_WaterPipe) { FIELDS(DummyP1, Tower_P1, Org_Pipe1, DummyP2, Tower_P2, Org_Pipe2, Tower_Cam); }

REGISTER_COMPONENT(Hanging) {
    FIELDS(Rod1, Rod1_Place, Rod2, Rod2_Place);
    OPS(Win);
}
