// big_crane_slider.h — the two-joint big crane (slew, boom) that hook tasks reach through `_ins`.
#pragma once
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Slider;

// Joints run on the frame loop, a fixed step per frame; zone entries come on the physics
// clock. Its body stays kinematic after docking until Pro releases it.
class BigCraneSlider : public Behaviour {
public:
    static constexpr float kStep = 0.6f;       // degrees per frame while held

    static Ref<BigCraneSlider> _ins;  // the registered crane

    Ref<Object> MainBody, WholeArm;      // the slewing body, the boom
    Ref<Slider> MainSlider, ArmSlider;   // joint values (degrees) and limits
    Ref<Object> Cam;                     // the crane's camera (switched by the hook tasks)

    float temp_MainSlider = 0.0f, temp_ArmSlider = 0.0f;  // last applied, degrees
    bool mainslider_bool = false, mainslider_bool_reverse = false;
    bool arm_bool = false, arm_bool_reverse = false;

    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Pointer_Down() { mainslider_bool = true; }
    void Pointer_Up() { mainslider_bool = false; }
    void Pointer_Down_Reverse() { mainslider_bool_reverse = true; }
    void Pointer_Up_Reverse() { mainslider_bool_reverse = false; }
    void Pointer_Down_Arm() { arm_bool = true; }
    void Pointer_Up_Arm() { arm_bool = false; }
    void Pointer_Down_Arm_Reverse() { arm_bool_reverse = true; }
    void Pointer_Up_Arm_Reverse() { arm_bool_reverse = false; }

    void Pro();  // releases the own body
};
