// crane_joint.h — one slider-held joint: a fixed nudge per frame while held, the value written as a local rotation.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/slider.h"

namespace tasks {

// Runs on the frame loop. The step is a fixed amount per frame, not scaled by the frame
// time: a joint held for 60 frames moves 60 steps whatever the frame rate. The increase
// is applied first, then the decrease, each clamped by the slider to its limits.
inline void nudge(Slider* slider, bool increase, bool decrease, float step) {
    if (!slider) return;
    if (increase) slider->setValue(slider->value() + step);
    if (decrease) slider->setValue(slider->value() - step);
}

// Writes the slider value v as the body's local Euler angles `base + axis * v` (degrees)
// and keeps v in `applied`. The slider is the only holder of the joint value.
inline void applyJoint(Slider* slider, const Ref<Object>& body, glm::vec3 base, glm::vec3 axis, float& applied) {
    if (!slider) return;
    applied = slider->value();
    if (Object* b = body.get()) b->transform().setLocalEulerAngles(base + axis * applied);
}

// Shows or hides the object carrying a joint slider.
inline void showSlider(Slider* slider, bool on) {
    if (slider) slider->object().setActive(on);
}

}  // namespace tasks
