/*
 * Keeps an axis pair, at most 1 long, that follows the finger from press through drags and returns
 * to zero on release.
 */
#include "platform/ui/joystick.h"

#include <cmath>

#include "platform/content/registry.h"

void Joystick::pointerDown(glm::vec2 p) {
    if (!interactable) return;
    pressed_ = true;
    follow(p);
}

void Joystick::pointerDrag(glm::vec2 p) {
    if (pressed_) follow(p);
}

void Joystick::follow(glm::vec2 p) {
    // The floor of 1 avoids dividing by zero; at radius 120 a finger 60 pixels up gives (0, 0.5).
    const float r = radius > 1.0f ? radius : 1.0f;
    glm::vec2 a = (p - centre()) / r;
    a.y = -a.y;
    const float len = glm::length(a);
    if (len > 1.0f) a /= len;  // the knob stops at the ring, whatever the finger does
    axis_ = len < deadZone ? glm::vec2(0.0f) : a;
}

void Joystick::letGo() {
    pressed_ = false;
    axis_ = glm::vec2(0.0f);
}

REGISTER_COMPONENT(Joystick) { FIELDS(rect, raycastTarget, interactable, radius, deadZone); }
