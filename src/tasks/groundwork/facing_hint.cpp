/*
 * Shows a hint while wrong-facing reports keep arriving and hides it by a countdown that each such
 * report refills.
 */
#include "tasks/groundwork/facing_hint.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "tasks/bodies.h"
#include "tasks/groundwork/player_explosion.h"

void FacingHint::onTriggerStay(Collider& other) {
    const Object& point = other.object();
    if (!point.activeInHierarchy() || !(point.compareTag("Bomb1") || point.compareTag("Bomb2"))) return;
    if (Player_Explosion::faces(transform(), point.transform())) return;
    left_ = kLinger;
    show(Hint, true);
}

void FacingHint::update() {
    if (left_ <= 0.0f) return;
    // Without new reports, frames of 0.1 s take 0.25 to 0.15, 0.05 and then below zero, hiding the
    // hint on the third.
    left_ -= engine().time().deltaTime;
    if (left_ <= 0.0f) show(Hint, false);
}

void FacingHint::onDisable() {
    left_ = 0.0f;
    show(Hint, false);
}

REGISTER_COMPONENT(FacingHint) { FIELDS(Hint); }
