/*
 * Tilts a dumper's bed from a slider on every frame and turns trigger stays into load drops. Each
 * stay starts its own stayReport sequence, which asks the subclass through tipped() whether the
 * bed is low enough, serves the spot with drop(), and calls dropDone() once the dust has gone. The
 * level3 dumper counts those calls and, at its target, changes camera and starts the delayed win.
 */
#include "controls/dumper_tipping.h"

#include <string>

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/instance_guard.h"

void DumperTipping::awake() {
    show(slider, false);
    isFail = false;
    Counter = 0;
}

void DumperTipping::update() {
    // Without a slider temp keeps its last value, so the bed holds its tilt.
    if (Slider* s = mySlider.get()) temp = s->value();
    if (Object* bed = dumper.get()) bed->transform().setLocalEulerAngles({temp, 0.0f, 0.0f});
}

// The sequence gets a Ref, not the reference, because it can still be waiting long after this call
// has returned.
void DumperTipping::onTriggerStay(Collider& other) { startSequence(stayReport(Ref<Object>(&other.object()))); }

void DumperTipping::drop(Object& spot) {
    if (auto* r = spot.getComponent<MeshRenderer>()) r->setEnabled(false);     // the marker goes
    // The disabled box is also the record that this spot was served: the finish check looks for
    // boxes still enabled.
    if (auto* box = spot.getComponent<BoxCollider>()) box->setEnabled(false);  // served once
    if (Object* load = spot.child(0)) load->setActive(true);
    // The scene gives one bed stone per drop; a drop beyond them hides nothing.
    if (Counter >= 0 && static_cast<size_t>(Counter) < arr_of_stones_Temp.size())
        show(arr_of_stones_Temp[static_cast<size_t>(Counter)], false);
    else
        engine().log().errorOnce(className() + ": no bed stone left for drop " + std::to_string(Counter + 1) +
                                 " (the scene lists " + std::to_string(arr_of_stones_Temp.size()) + ")");
    // Counts drops, not stones. With three bed stones listed, the fourth drop finds Counter at 3,
    // logs an error for drop 4 and still raises it to 4.
    ++Counter;
    for (const Binding& b : onDrop) b.invoke();
}

Sequence DumperTipping::stayReport(Ref<Object> other) {
    Object* o = other.get();
    if (!o) co_return;
    if (o->compareTag("stonefall")) {
        if (showsButton()) show(Btn, true);
        if (tipped()) {
            // The spot is served before the wait, so stays during the two seconds of dust do not
            // have to be told apart from the first.
            drop(*o);
            show(parti, true);
            co_await wait(kDustSeconds);
            show(parti, false);
            dropDone();
        }
    }
    // Read again because the object may have gone during the dust wait.
    o = other.get();
    if (o && o->compareTag("finish")) {
        for (const Ref<Object>& spot : arr_of_stones) {
            Object* s = spot.get();
            auto* box = s ? s->getComponent<BoxCollider>() : nullptr;
            // One unserved spot is enough, and only awake clears the flag. An empty entry or a
            // spot without a box does not count as unserved.
            if (box && box->enabled()) isFail = true;
        }
        co_await wait(kFinishCheckSeconds);
    }
}

bool DumperSlider::tipped() const {
    // The slider as it reads now, not the tilt of the last frame.
    const Slider* s = mySlider.get();
    // Exactly -100 tips and -99.9 does not; without a slider nothing tips.
    return s && s->value() <= kTipAt;
}

// count rises when the dust ends, so the finish starts about two seconds after the last drop, not
// at it. isok lets it start once, though count stays at or above the target on later frames.
void DumperSlider_level3::update() {
    DumperTipping::update();
    if (isok || count < kDropsToFinish) return;
    show(MainCam, false);
    show(FinishCam, true);
    startSequence(Finishing());
    isok = true;
}

Sequence DumperSlider_level3::Finishing() {
    co_await wait(kWinDelay);
    // The controller is looked up after the wait, so the win goes to the instance present at that
    // time.
    if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

namespace {

// Holds the members both dumpers register. isFail and Counter are left out, as awake sets them.
template <class T>
void dumperMembers(ClassBuilder<T>& c) {
    c.field("mySlider", &DumperTipping::mySlider)
        .field("dumper", &DumperTipping::dumper)
        .field("slider", &DumperTipping::slider)
        .field("Btn", &DumperTipping::Btn)
        .field("parti", &DumperTipping::parti)
        .field("temp", &DumperTipping::temp)
        .field("arr_of_stones", &DumperTipping::arr_of_stones)
        .field("arr_of_stones_Temp", &DumperTipping::arr_of_stones_Temp)
        .field("onDrop", &DumperTipping::onDrop);
    c.op("ShowDumperButton", &T::ShowDumperButton);
}

}  // namespace

REGISTER_COMPONENT(DumperSlider) { dumperMembers(c); }

REGISTER_COMPONENT(DumperSlider_level3) {
    dumperMembers(c);
    FIELDS(count, MainCam, FinishCam);
}
