#include "tasks/groundwork/player_explosion.h"

#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "platform/physics/collider.h"
#include "tasks/bodies.h"
#include "tasks/checkpoints.h"
#include "tasks/instance_guard.h"

namespace {
// Float rounding puts an exact 60 degrees a hair above 60; that still counts as facing.
constexpr float kAngleSlack = 1e-3f;
}  // namespace

bool Player_Explosion::faces(const Transform& character, const Transform& chargePoint) {
    return angleBetween(character.forward(), chargePoint.forward()) <= kMaxFacingAngle + kAngleSlack;
}

bool Player_Explosion::facing(const Object& chargePoint) const { return faces(transform(), chargePoint.transform()); }

void Player_Explosion::setSit(bool on) {
    if (!Player) return;
    if (auto* a = Player->getComponentInChildren<Animator>(true)) a->setBool("Sit", on);
}

void Player_Explosion::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Explosion")) {
        o.setActive(false);
        show(Exp_Btn, true);
    }
    // A charge point entered facing the wrong way stays, to be entered again.
    if (o.compareTag("Bomb1") && facing(o)) {
        o.setActive(false);
        engine().log().line("B1");
        startSequence(Process());
        tasks::advanceGuide(*this);
    }
    if (o.compareTag("Bomb2") && facing(o)) {
        o.setActive(false);
        startSequence(Process_2());
        tasks::advanceGuide(*this);
        engine().log().line("B2");
    }
}

Sequence Player_Explosion::plant(Ref<Object> spot, Ref<Object> bomb, bool lastBomb) {
    if (Object* s = spot.get()) {
        transform().setPosition(s->transform().position());
        transform().setRotation(s->transform().rotation());
    }
    co_await wait(0.2f);
    setSit(true);
    co_await wait(0.3f);
    show(bomb, true);
    co_await wait(1.0f);
    setSit(false);
    if (lastBomb) show(Bomb_InHand, false);
}

void Player_Explosion::Exp() {
    // Each press starts another blast; the first to finish wins and the win stops time.
    startSequence(Processing_Bomb());
    show(Ex_Cam, true);
}

Sequence Player_Explosion::Processing_Bomb() {
    // Steps at 2.5, 2.8, 3.2 and 4.7 s after the press (chained waits keep to the schedule).
    co_await wait(2.5f);
    show(Exp1, true);
    show(Exp2, true);
    show(Bomb1, false);
    show(Bomb2, false);
    co_await wait(0.3f);
    for (const Ref<Object>& piece : Stones_Parts)
        if (Object* p = piece.get()) tasks::addFallingBody(*p);
    co_await wait(0.4f);
    show(Exp1, false);
    show(Exp2, false);
    co_await wait(1.5f);
    if (auto* gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "Win")) {
        show(gm->charCanvas, false);
        show(gm->Left_Joy, false);
        show(gm->Right_Joy, false);
        gm->Win();
    }
}

REGISTER_COMPONENT(Player_Explosion) {
    FIELDS(Player, Exp1, Exp2, Ex_Cam, Exp_Btn, Bomb1, Bomb2, Bomb_InHand, Stones_Parts, Position, Position2);
    OPS(Exp);
}
