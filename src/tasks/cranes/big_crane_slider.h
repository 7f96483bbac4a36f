// big_crane_slider.h — the two-joint big crane (slew, boom) that hook tasks reach through `_ins`.
#pragma once
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "tasks/held_joint.h"

// Joints run on the frame loop, a fixed step per frame; zone entries come on the physics
// clock. Its body stays kinematic after docking until Pro releases it.
class BigCraneSlider : public Behaviour {
public:
    static Ref<BigCraneSlider> _ins;  // the registered crane

    // Slew and boom: scene names MainSlider/MainBody/temp_MainSlider/mainslider_bool...
    tasks::HeldJoint slew{.base = {0, 0, 0}, .axis = {0, 1, 0}, .step = 0.6f};
    tasks::HeldJoint boom{.base = {0, 0, 0}, .axis = {1, 0, 0}, .step = 0.6f};
    Ref<Object> Cam;  // the crane's camera (switched by the hook tasks)

    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Pro();  // releases the own body
};
