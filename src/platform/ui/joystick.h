// joystick.h — an on-screen stick: a finger dragged inside its rect gives a two-axis value.
#pragma once
#include <glm/glm.hpp>

#include "platform/ui/widget.h"

// The stick's centre is the rect's centre; a drag `radius` canvas pixels away is full
// deflection. Axes: x right +1, y up +1 (screen y grows downward, so it is flipped).
class Joystick : public Widget {
public:
    float radius = 120.0f;   // canvas pixels for full deflection
    float deadZone = 0.08f;  // fraction of the radius that reads as centred

    glm::vec2 axis() const { return axis_; }
    // Where the knob is drawn, in canvas pixels.
    glm::vec2 knob() const { return centre() + glm::vec2(axis_.x, -axis_.y) * radius; }

    bool handlesPointer() const override { return true; }
    void pointerDown(glm::vec2 p) override;
    void pointerDrag(glm::vec2 p) override;
    void pointerUp(glm::vec2, bool) override { letGo(); }
    void pointerCancel() override { letGo(); }
    void onDisable() override { letGo(); }

private:
    void follow(glm::vec2 p);
    void letGo();
    glm::vec2 axis_{0.0f};
};
