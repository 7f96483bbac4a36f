/*
 * Walks a character by its transform from the stick values, once a frame after input. Enabled
 * controllers keep themselves in a shared list, from which current() gets the scene's player.
 */
#include "drive/character_controller.h"

#include <algorithm>

#include "drive/body_motion.h"
#include "drive/enable_order.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

void CharacterController::onEnable() {
    enabledOrder_ = drive::nextEnableOrder();
    drive::LiveList<CharacterController>::add(this);
}

void CharacterController::onDisable() { drive::LiveList<CharacterController>::remove(this); }

void CharacterController::lateUpdate() {
    const float dt = engine().time().deltaTime;
    if (dt <= 0.0f) return;
    glm::vec2 m = move;
    // A diagonal push of (1, 1) becomes about (0.71, 0.71), so it is no faster than straight
    // ahead.
    if (const float len = glm::length(m); len > 1.0f) m /= len;
    if (m == glm::vec2(0.0f) && turn == 0.0f) return;  // standing: leave any placement alone
    // The turn comes first, so the step below already follows the new heading.
    const float yaw = drive::yawOf(transform().forward()) + std::clamp(turn, -1.0f, 1.0f) * turnRate * dt;
    const glm::vec3 fwd = drive::forwardOfYaw(yaw), right = drive::forwardOfYaw(yaw + 90.0f);
    drive::walkTransform(object(), (fwd * m.y + right * m.x) * walkSpeed, yaw, dt);
}

CharacterController* CharacterController::current(Scene& scene) {
    return drive::latestPlayer<CharacterController>(scene);
}

REGISTER_COMPONENT(CharacterController) { FIELDS(walkSpeed, turnRate, player); }
