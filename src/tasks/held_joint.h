// held_joint.h — one press-and-hold joint: a slider holds its angle, two hold flags nudge it, a part follows.
#pragma once
#include <initializer_list>

#include <glm/glm.hpp>

#include "platform/content/registry.h"
#include "platform/core/object.h"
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

// Shows or hides the object carrying a joint slider.
inline void showSlider(Slider* slider, bool on) {
    if (slider) slider->object().setActive(on);
}

// The slider is the only holder of the joint value; the part's local Euler angles are
// `base + axis * value` (degrees), and `applied` keeps the value written last frame.
// The pose and step come first, so a class writes `HeldJoint slew{.base = ..., .axis = ..., .step = 0.6f}`.
struct HeldJoint {
    glm::vec3 base{0.0f};   // the part's local Euler angles at value 0, degrees
    glm::vec3 axis{0.0f};   // the angle the value adds to
    float step = 0.0f;      // degrees per frame while a flag is held; 0: moved by its slider alone
    Ref<Slider> slider{};   // the joint value (degrees) and its limits
    Ref<Object> part{};     // the body part it turns
    bool increase = false;  // held: the value rises one step each frame
    bool decrease = false;  // held: the value falls one step each frame
    float applied = 0.0f;   // last applied value, degrees

    // One frame's nudge; nothing moves while game time stands still (time scale 0), so a
    // button held into a pause does not drive the joint behind the pause panel.
    void nudge(bool frozen) const {
        if (!frozen) tasks::nudge(slider.get(), increase, decrease, step);
    }
    void apply() {
        if (!slider) return;
        applied = slider->value();
        if (Object* p = part.get()) p->transform().setLocalEulerAngles(base + axis * applied);
    }
    void show(bool on) const { showSlider(slider.get(), on); }
};

// One frame of a machine's joints: every joint's flags first, in order, then every pose.
inline void driveJoints(bool frozen, std::initializer_list<HeldJoint*> joints) {
    for (HeldJoint* j : joints) j->nudge(frozen);
    for (HeldJoint* j : joints) j->apply();
}

// The scene names of one joint: its slider, part and applied-value fields, and for a joint
// with buttons each flag's field and its press/release operations.
struct HoldPair {
    const char* down = nullptr;
    const char* up = nullptr;
};
struct JointNames {
    const char* slider;
    const char* part;
    const char* applied;
    const char* increaseFlag = nullptr;
    HoldPair increase{};
    const char* decreaseFlag = nullptr;
    HoldPair decrease{};
};

// The names of the crane classes' main (slew) joint, the same in each; only the slider's
// name differs from class to class.
inline JointNames mainJointNames(const char* slider) {
    return {.slider = slider,
            .part = "MainBody",
            .applied = "temp_MainSlider",
            .increaseFlag = "mainslider_bool",
            .increase = {"Pointer_Down", "Pointer_Up"},
            .decreaseFlag = "mainslider_bool_reverse",
            .decrease = {"Pointer_Down_Reverse", "Pointer_Up_Reverse"}};
}

template <class T>
void declareJoint(ClassBuilder<T>& c, HeldJoint T::*joint, const JointNames& n) {
    c.field(n.slider, joint, &HeldJoint::slider);
    c.field(n.part, joint, &HeldJoint::part);
    c.field(n.applied, joint, &HeldJoint::applied);
    if (n.increaseFlag) c.field(n.increaseFlag, joint, &HeldJoint::increase);
    if (n.decreaseFlag) c.field(n.decreaseFlag, joint, &HeldJoint::decrease);
    if (n.increase.down) c.hold(n.increase.down, n.increase.up, joint, &HeldJoint::increase);
    if (n.decrease.down) c.hold(n.decrease.down, n.decrease.up, joint, &HeldJoint::decrease);
}

}  // namespace tasks
