/*
 * Carries hauling jobs forward as vehicles and loads meet tagged trigger zones. A handler
 * typically holds a body by making it kinematic, swaps displays by hiding one object and showing
 * another, and leads the guide on; work that must come later runs in a sequence the handler
 * starts. The components share no fields here. Screens, buttons and the win come from the
 * Game_control instance, which is looked up at the moment of use.
 */
#include "tasks/cranes/trucks_cargo.h"

#include "controls/slider_arms.h"
#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/media/animation.h"
#include "platform/media/animator.h"
#include "platform/physics/collider.h"
#include "tasks/bodies.h"
#include "tasks/checkpoints.h"
#include "tasks/instance_guard.h"

using tasks::advanceGuide;
using tasks::reach;
using tasks::setKinematic;

namespace {
// Callers test the result, so without a controller only the call that needed it is skipped and the
// rest of the step still runs.
Game_control* controller(Behaviour& caller, const char* call) {
    return reach(Game_control::instance, caller, "Game_control.instance", call);
}
}  // namespace

// --- crane to truck -----------------------------------------------------------------------

void Crane_Control::onEnable() {
    // Searched again on each enable. When nothing carries the tag the field is cleared, so a
    // reference set beforehand does not survive and the "Load" zone logs the error instead.
    if (Object* p = scene().findWithTag("Pully")) Pully = p;
    else Pully.reset();
}

void Crane_Control::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Load")) {
        if (Object* pulley = Pully.get()) {
            // The pulley's clip waits disabled in the scene; enabling it plays it from the start.
            if (auto* clip = pulley->getComponent<Animation>()) clip->setEnabled(true);
            if (auto* anim = pulley->getComponent<Animator>()) anim->setEnabled(true);
        } else {
            engine().log().errorOnce("Crane_Control: no object tagged Pully; the pulley does not start");
        }
        // Runs with or without a pulley, so the load disappears even when the error above was
        // logged.
        o.setActive(false);
    }
    if (o.compareTag("Park")) {
        setKinematic(object(), true);
        o.setActive(false);
        advanceGuide(*this);
        startSequence(Truck_Process());
    }
}

// Counted from parking, the black screen shows at 0.5 s and the swap follows at 0.7 s, hidden
// behind it. The crane goes last because deactivating the object this component sits on would end
// the sequence.
Sequence Crane_Control::Truck_Process() {
    co_await wait(kToBlack);
    if (auto* gc = controller(*this, "Black_Screen")) show(gc->Black_Screen, true);
    co_await wait(kToSwap);
    if (auto* gc = controller(*this, "Black_Panel_Fun")) gc->Black_Panel_Fun();
    show(Dummy_Truck, false);
    show(Player_Truck, true);
    show(Crane, false);
}

// --- the player's truck -------------------------------------------------------------------

void Truck_controll::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Finish")) {
        // Counting this stop voids a park release that is still waiting, so the truck stays held
        // until the win.
        ++stops_;
        setKinematic(object(), true);
        startSequence(WinProcess());
    }
    if (o.compareTag("Park")) {
        // A park is a stop, not the end of the drive: the truck goes on once it has stood.
        ++stops_;
        setKinematic(object(), true);
        startSequence(Parked(stops_));
    }
    if (o.compareTag("oi")) {
        ++stops_;
        setKinematic(object(), true);
        if (auto* gc = controller(*this, "Truck_Player_Pipe")) gc->Truck_Player_Pipe();
        advanceGuide(*this);
    }
}

Sequence Truck_controll::WinProcess() {
    co_await wait(kWinDelay);
    if (auto* gc = controller(*this, "Win")) gc->Win();
}

// The stop number is copied when the sequence starts. If a "Park" makes stops_ 1 and "oi" follows
// 0.4 s later, stops_ is 2 when this wakes, 1 no longer matches, and the truck stays kinematic.
Sequence Truck_controll::Parked(int stop) {
    co_await wait(kParkStop);
    // A later stop (the hand-over, the finish) keeps the truck held for its own work.
    if (stop == stops_) setKinematic(object(), false);
}

// --- delivery spot ------------------------------------------------------------------------

void Container_Cargo::onTriggerStay(Collider& other) {
    Object& o = other.object();
    if (!o.compareTag("Load")) return;
    show(ContainLoad, false);
    show(ContainerDummy, true);
    o.setActive(false);  // the load is taken out of play, so each load acts once
    // Nothing in this component releases the machine again.
    if (Object* machine = Player_Obj.get()) setKinematic(*machine, true);
    advanceGuide(*this);
    show(sound, true);
}

void Container_Cargo::Winning() {
    show(sound, false);
    if (auto* gc = controller(*this, "Win")) gc->Win();
}

void Container_Cargo::Winning_lev2() {
    // A missing hand skips only this step; the sound still stops and the win still follows.
    if (auto* hand = reach(UpDownHand::_ins, *this, "UpDownHand._ins", "PointDown_elbowReverseanim"))
        hand->PointDown_elbowReverseanim();
    show(sound, false);
    if (auto* gc = controller(*this, "Win")) gc->Win();
}

// --- single-joint loader ------------------------------------------------------------------

void JCR_Col::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("JCR")) {
        // Docking holds the loader only until Processing_Kinematic lets it go; the controls and
        // working camera stay on after that.
        setKinematic(object(), true);
        if (auto* gc = controller(*this, "JCR_Btn_control")) show(gc->JCR_Btn_control, true);
        o.setActive(false);
        startSequence(Processing_Kinematic());
        advanceGuide(*this);
        show(Cam, true);
        show(MainCam, false);
    }
    if (o.compareTag("Cam_Off")) {
        show(Cam, false);
        show(MainCam, true);
    }
}

Sequence JCR_Col::Processing_Kinematic() {
    co_await wait(kRelease);
    setKinematic(object(), false);
}

REGISTER_COMPONENT(Crane_Control) { FIELDS(Pully, Dummy_Truck, Player_Truck, Crane); }

REGISTER_COMPONENT(Truck_controll) {}

REGISTER_COMPONENT(Container_Cargo) {
    FIELDS(ContainLoad, ContainerDummy, Player_Obj, sound);
    OPS(Winning, Winning_lev2);
}

REGISTER_COMPONENT(JCR_Col) { FIELDS(Cam, MainCam); }
