// jcr.h — a single press-and-hold joint with no task zones (its controls are opened elsewhere).
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Slider;

// Runs on the frame loop, a fixed step per frame. The step is below 0.5, so its slider
// must hold fractional values (a whole-number slider would round every nudge away).
class JCR : public Behaviour {
public:
    static constexpr float kStep = 0.3f;  // degrees per frame while held

    Ref<Object> MainHand;    // the moved part
    Ref<Slider> MainSlider;  // its value (degrees) and limits

    float temp_MainHand = 0.0f;  // last applied, degrees
    bool mainHand_bool = false, mainHand_bool_Reverse = false;

    void update() override;

    void Pointer_Down() { mainHand_bool = true; }
    void Pointer_Up() { mainHand_bool = false; }
    void Pointer_Down_Reverse() { mainHand_bool_Reverse = true; }
    void Pointer_Up_Reverse() { mainHand_bool_Reverse = false; }
};
