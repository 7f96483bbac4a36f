/*
 * Runs a timed cutscene as one coroutine: start() launches Cam_Processing and plays clip 0, and
 * the coroutine then waits in steps, switching cameras, clips, the train and the text at each of
 * them. The clips share the single source `aud`, so a new one replaces the one before. The time
 * marks are sums of the waits, so changing one wait shifts the steps after it. At the end control
 * passes to GameManager::Cutscene_Off, which comes back through `_ins` to hide the text panel.
 */
#include "level/camera_cut_scene.h"

#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/spline_follower.h"
#include "platform/ui/text.h"
#include "tasks/instance_guard.h"

Ref<Camera_cutScene> Camera_cutScene::_ins;

namespace {

// A camera's move is its animator or its path follower, whichever it carries.
void enableMove(const Ref<Object>& camera, bool on) {
    Object* o = camera.get();
    if (!o) return;
    if (auto* a = o->getComponent<Animator>()) a->setEnabled(on);
    if (auto* f = o->getComponent<SplineFollower>()) f->setEnabled(on);
}

}  // namespace

void Camera_cutScene::start() {
    if (!_ins) _ins.reset(this);
    startSequence(Cam_Processing());
    play(0);
    engine().services().audio.paused = false;
}

void Camera_cutScene::play(size_t index) {
    if (!aud) {
        engine().log().errorOnce("Camera_cutScene: no audio source; the cutscene plays silent");
        return;
    }
    if (index >= Collect.size()) {
        engine().log().errorOnce("Camera_cutScene: no clip " + std::to_string(index) + " in Collect (it needs " +
                                 std::to_string(kClips) + "); skipped");
        return;
    }
    aud->clip = Collect[index];
    aud->play();
}

void Camera_cutScene::setLooping(bool on) {
    if (aud) aud->loop = on;
}

Sequence Camera_cutScene::Cam_Processing() {
    co_await wait(2.5f);
    show(Station_cam, false);
    show(C1, true);
    setLooping(true);
    play(1);
    co_await wait(1.0f);
    // 3.5 s: the train departs.
    if (Train)
        if (auto* f = Train->getComponent<SplineFollower>()) f->setEnabled(true);
    play(1);
    co_await wait(2.5f);
    // 6 s
    show(C2, true);
    // The next camera goes on before the last goes off, in this and the later cuts, so neither
    // call leaves both hidden.
    show(C1, false);
    play(1);
    co_await wait(7.0f);
    // 13 s
    show(C1, true);
    show(C2, false);
    play(1);
    enableMove(C1, false);
    co_await wait(6.0f);
    // 19 s
    show(C3, true);
    show(C1, false);
    play(1);
    co_await wait(6.0f);
    // 25 s
    show(C4, true);
    show(C3, false);
    play(2);
    setLooping(false);
    co_await wait(3.5f);
    // 28.5 s
    show(C3, true);
    show(C4, false);
    play(3);
    co_await wait(5.0f);
    // 33.5 s
    show(C2, true);
    show(C3, false);
    co_await wait(4.0f);
    // 37.5 s
    enableMove(C2, true);
    co_await wait(1.5f);
    // 39 s: the broken bridge.
    show(Stones, true);
    // This can come back null; the button is then left as it is, and the text and clips still
    // play.
    GameManager* gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "the level 1 hand-over");
    if (gm) show(gm->Skip_btn_overall, false);
    show(Instruction_Panel, true);
    if (textchange) textchange->text = kBrokenLine;
    play(4);
    co_await wait(2.0f);
    // 41 s
    if (textchange) textchange->text = "";
    co_await wait(0.55f);
    // 41.55 s
    if (textchange) textchange->text = kContactLine;
    play(5);
    co_await wait(4.0f);
    // 45.55 s
    gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "Cutscene_Off");
    // The controller is looked up again because a raw pointer kept across the waits could outlive
    // it.
    if (!gm) co_return;
    // Cutscene_Off hides the object this component sits in, which ends the sequence, so Pause_btn
    // has to be shown in the same step, with no wait between.
    gm->Cutscene_Off();
    show(gm->Pause_btn, true);
}

REGISTER_COMPONENT(Camera_cutScene) {
    c.field("C1", &Camera_cutScene::C1)
        .field("C2", &Camera_cutScene::C2)
        .field("C3", &Camera_cutScene::C3)
        .field("C4", &Camera_cutScene::C4)
        .field("Station_cam", &Camera_cutScene::Station_cam)
        .field("Instruction_Panel", &Camera_cutScene::Instruction_Panel)
        .field("textchange", &Camera_cutScene::textchange)
        .field("Train", &Camera_cutScene::Train)
        .field("Stones", &Camera_cutScene::Stones)
        .field("Collect", &Camera_cutScene::Collect)
        .field("aud", &Camera_cutScene::aud);
}
