/*
 * Turns the physics contacts of two machines into progress, camera changes and wins. In
 * PlayerScript each trigger entry runs its own Entered sequence, which branches on the tag of the
 * object met; enough piles lead on to Finishing and a win through Game_control, while a "Finish"
 * volume wins through GameManager. PlayerScript_2 switches cameras and advances the guide directly
 * in its trigger handler, and needs a sequence only for the timed flashing of a struck obstacle.
 */
#include "tasks/groundwork/player_script.h"

#include <glm/glm.hpp>

#include "level/game_control.h"
#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/media/audio_source.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/checkpoints.h"
#include "tasks/instance_guard.h"

namespace {
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void playBeep(const Ref<AudioSource>& beep) {
    if (AudioSource* a = beep.get()) a->play();
}
}  // namespace

// ---- PlayerScript ----

void PlayerScript::start() {
    // Whatever the scene set, the wheel follows the live "BBC".
    roller.reset(scene().find("BBC"));
    if (!roller && tempTire)
        engine().log().errorOnce("PlayerScript: no active object named \"BBC\"; the wheel " + tempTire->path() +
                                 " keeps its own turn");
}

void PlayerScript::update() {
    // Without a "BBC" (logged at start) or a wheel there is nothing to copy.
    if (!tempTire || !roller) return;
    // Copies the whole world rotation, not just the rolling angle, so the wheel also takes on the
    // heading and tilt of roller.
    tempTire->transform().setRotation(roller->transform().rotation());
}

void PlayerScript::onTriggerEnter(Collider& other) { startSequence(Entered(Ref<Object>(&other.object()))); }

// The object is passed as a Ref by value, so the sequence holds its own copy and can check it when
// it runs.
Sequence PlayerScript::Entered(Ref<Object> other) {
    Object* o = other.get();
    if (!o) co_return;
    if (o->compareTag("pile")) {
        show(Slider_Obj, true);
        if (Progress_Slider) Progress_Slider->setValue(Progress_Slider->value() + kPileStep);
        o->setActive(false);
        // Checked after the step is added, so the current pile counts: from a value of 0, 26 piles
        // give 78 and the 27th gives 81, which passes 80.
        if (Progress_Slider && Progress_Slider->value() >= kFinishAt) {
            show(MainCam, false);
            show(FinishCam, true);
            startSequence(Finishing());
        }
    }
    if (o->compareTag("prefinish")) {
        o->setActive(false);
        show(FinishPoint, true);
    }
    // The one branch that waits.
    if (o->compareTag("Finish")) {
        co_await wait(kFinishDelay);
        if (auto* gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "Win")) gm->Win();
    }
}

void PlayerScript::onCollisionEnter(Collider& other) {
    Object& o = other.object();
    if (!o.compareTag("obstacle")) return;
    o.setActive(false);
    playBeep(beep);
}

Sequence PlayerScript::Finishing() {
    co_await wait(kWinDelay);
    if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

// ---- PlayerScript_2 ----

void PlayerScript_2::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Path")) {
        show(MainCam, false);
        show(Cam, true);
        // Hiding the marker keeps it from advancing the guide again; the "Cam_Off" volume stays
        // active and can switch back repeatedly.
        o.setActive(false);
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("Cam_Off")) {
        show(MainCam, true);
        show(Cam, false);
    }
}

void PlayerScript_2::onCollisionEnter(Collider& other) {
    if (other.object().compareTag("obstacle")) startSequence(Obstacle_Hit(Ref<Object>(&other.object())));
}

Sequence PlayerScript_2::Obstacle_Hit(Ref<Object> obstacle) {
    // The obstacle stays where it is and the machine passes through it from now on.
    if (Object* o = obstacle.get())
        if (auto* box = o->getComponent<BoxCollider>()) box->setEnabled(false);
    playBeep(beep);
    // Red shows 0.3 s after the hit, white at 0.6, red at 0.9 and white at 1.2, so the obstacle
    // ends up white whatever colour it had before. The reference is looked up again after each
    // wait because the obstacle may have gone meanwhile.
    for (const glm::vec4& colour : {kRed, kWhite, kRed, kWhite}) {
        co_await wait(kFlashStep);
        if (Object* o = obstacle.get())
            if (auto* look = o->getComponent<MeshRenderer>()) look->setColor(colour);
    }
    co_await wait(kFlashStep);
}

REGISTER_COMPONENT(PlayerScript) {
    FIELDS(tempTire, roller, Slider_Obj, Progress_Slider, FinishPoint, beep, MainCam, FinishCam);
}

REGISTER_COMPONENT(PlayerScript_2) { FIELDS(MainCam, Cam, beep); }
