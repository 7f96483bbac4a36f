// crane_slider_lifter.h — a one-joint lifter that docks at the crane task zones.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Slider;

// The joint runs on the frame loop, a fixed step per frame; zone entries come on the
// physics clock; the releases wait in game time.
class CraneSliderLifter : public Behaviour {
public:
    static constexpr float kStep = 0.6f;  // degrees per frame while held

    Ref<Object> MainBody;     // the lifted part
    Ref<Slider> BodySlider;   // its value (degrees) and limits

    float temp_MainSlider = 0.0f;  // last applied, degrees
    bool mainslider_bool = false, mainslider_bool_reverse = false;

    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Pointer_Down() { mainslider_bool = true; }
    void Pointer_Up() { mainslider_bool = false; }
    void Pointer_Down_Reverse() { mainslider_bool_reverse = true; }
    void Pointer_Up_Reverse() { mainslider_bool_reverse = false; }

    void Pro();         // releases the own body
    void Sprite_Off();  // hides the mode One controller's Drill_Controll_F_icon
    Sequence Processing_Kinematic();
};
