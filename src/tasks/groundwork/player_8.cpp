#include "tasks/groundwork/player_8.h"

#include "level/game_control.h"
#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/bodies.h"
#include "tasks/checkpoints.h"
#include "tasks/instance_guard.h"

namespace {
// Progress per piece, and the thresholds that start the finish.
constexpr float kWoodStep = 3.0f;
constexpr float kPieceStep = 2.0f;
constexpr float kStoneFinish = 83.0f;      // "Stone" and "pile"
constexpr float kStonefallFinish = 85.0f;  // "stonefall"
constexpr float kNoFinish = 0.0f;
}  // namespace

void Player_8::surface(Collider& piece, const Material& look, float step, float finishAt) {
    // Switched off when it was surfaced: a report still on its way counts for nothing.
    if (!piece.enabled()) return;
    show(Slider_Obj, true);
    if (auto* r = piece.object().getComponent<MeshRenderer>()) applyMaterial(*r, look);
    // Surfaced once: the piece stays in view but never reports again.
    piece.setEnabled(false);
    if (!Progress_Slider) return;
    Progress_Slider->setValue(Progress_Slider->value() + step);
    if (finishAt > kNoFinish && Progress_Slider->value() >= finishAt) {
        show(MainCam, false);
        show(FinishCam, true);
        startSequence(Finishing());
    }
}

void Player_8::stopMachine() {
    if (Object* body = Player_Obj.get()) tasks::setKinematic(*body, true);
}

void Player_8::showWaterButton(bool on) {
    if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Water_Btn"))
        show(gc->Water_Btn, on);
}

void Player_8::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    // Each row of the table in turn; a piece carries one tag.
    if (o.compareTag("wood")) surface(other, bajri, kWoodStep, kNoFinish);
    if (o.compareTag("Stone")) surface(other, Look, kPieceStep, kStoneFinish);
    if (o.compareTag("pile")) surface(other, Road, kPieceStep, kStoneFinish);
    if (o.compareTag("Finish")) {
        if (auto* gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "Win")) gm->Win();
    }
    if (o.compareTag("Path")) {
        o.setActive(false);
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("stonefall")) surface(other, bajri, kPieceStep, kStonefallFinish);
    if (o.compareTag("cam3")) {
        stopMachine();
        showWaterButton(true);
        show(MainCam, false);
        show(Cam, true);
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("Cam_Off")) {
        show(MainCam, true);
        show(Cam, false);
    }
    if (o.compareTag("Only")) {
        o.setActive(false);
        stopMachine();
        // The water button releases every stop, not only the first one.
        showWaterButton(true);
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("oi")) {
        o.setActive(false);
        if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Water_Truck_Fun"))
            gc->Water_Truck_Fun();
        stopMachine();
        tasks::advanceGuide(*this);
    }
}

void Player_8::onTriggerStay(Collider& other) {
    if (iswater && other.object().compareTag("Water_Path")) show(water_particle, true);
}

void Player_8::onTriggerExit(Collider& other) {
    // Leaving a water path stops the spray; whether water may flow stays the button's call.
    if (other.object().compareTag("Water_Path")) show(water_particle, false);
}

void Player_8::Water_Par() {
    iswater = true;
    show(water_particle, true);
    if (Object* body = Player_Obj.get()) tasks::setKinematic(*body, false);
    showWaterButton(false);
}

Sequence Player_8::Finishing() {
    co_await wait(kWinDelay);
    if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

REGISTER_COMPONENT(Player_8) {
    FIELDS(bajri, Look, Road, water_particle, iswater, Slider_Obj, Progress_Slider, Player_Obj, MainCam, FinishCam,
           Cam);
    OPS(Water_Par);
}
