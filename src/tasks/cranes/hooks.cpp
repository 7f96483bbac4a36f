#include "tasks/cranes/hooks.h"

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "tasks/checkpoints.h"
#include "tasks/cranes/big_crane_slider.h"
#include "tasks/instance_guard.h"

using tasks::advanceGuide;
using tasks::reach;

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

void Hook_Crane_Pipe::closeWhenBothPlaced() {
    // The job is both shelves: placing the second alone never ends the level.
    if (!placed1_ || !placed2_ || closing_) return;
    closing_ = true;
    startSequence(Hook_Shelf_Cor());
}

Sequence Hook_Crane_Pipe::Hook_Shelf_Cor() {
    co_await wait(kCameraDelay);
    show(Cam_pivot, true);
    co_await wait(kWinDelay);
    if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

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

Sequence Hook_WaterPipe::Hook_Shelf_Cor() {
    co_await wait(kHandBack);
    if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Truck_Player_Pipe_After"))
        gc->Truck_Player_Pipe_After();
}

// --- rods ---------------------------------------------------------------------------------

void Hanging::onTriggerEnter(Collider& other) {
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
        invokeLater("Win", kWinDelay);
    }
}

void Hanging::Win() {
    if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

REGISTER_COMPONENT(Hook_Crane_Pipe) {
    c.field("DummyShelf", &Hook_Crane_Pipe::DummyShelf)
        .field("Hook_Shelf", &Hook_Crane_Pipe::Hook_Shelf)
        .field("Org_Shelf", &Hook_Crane_Pipe::Org_Shelf)
        .field("DummyShelf2", &Hook_Crane_Pipe::DummyShelf2)
        .field("Hook_Shelf2", &Hook_Crane_Pipe::Hook_Shelf2)
        .field("Org_Shelf2", &Hook_Crane_Pipe::Org_Shelf2)
        .field("Cam_pivot", &Hook_Crane_Pipe::Cam_pivot)
        .field("Dummypipe", &Hook_Crane_Pipe::Dummypipe)
        .field("Hook_pipe", &Hook_Crane_Pipe::Hook_pipe)
        .field("Org_Pipe", &Hook_Crane_Pipe::Org_Pipe);
    c.op("Hook", &Hook_Crane_Pipe::StartHook);
}

REGISTER_COMPONENT(Hook_WaterPipe) {
    c.field("DummyP1", &Hook_WaterPipe::DummyP1)
        .field("Tower_P1", &Hook_WaterPipe::Tower_P1)
        .field("Org_Pipe1", &Hook_WaterPipe::Org_Pipe1)
        .field("DummyP2", &Hook_WaterPipe::DummyP2)
        .field("Tower_P2", &Hook_WaterPipe::Tower_P2)
        .field("Org_Pipe2", &Hook_WaterPipe::Org_Pipe2)
        .field("Tower_Cam", &Hook_WaterPipe::Tower_Cam);
}

REGISTER_COMPONENT(Hanging) {
    c.field("Rod1", &Hanging::Rod1)
        .field("Rod1_Place", &Hanging::Rod1_Place)
        .field("Rod2", &Hanging::Rod2)
        .field("Rod2_Place", &Hanging::Rod2_Place);
    c.op("Win", &Hanging::Win);
}
