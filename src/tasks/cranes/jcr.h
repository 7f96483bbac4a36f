// jcr.h — a single press-and-hold joint with no task zones (its controls are opened elsewhere).
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "tasks/held_joint.h"

// Runs on the frame loop, a fixed step per frame. The step is below 0.5, so its slider
// must hold fractional values (a whole-number slider would round every nudge away).
class JCR : public Behaviour {
public:
    // Scene names MainSlider/MainHand/temp_MainHand/mainHand_bool/mainHand_bool_Reverse.
    tasks::HeldJoint hand{.base = {0, 0, 0}, .axis = {1, 0, 0}, .step = 0.3f};

    void update() override;
};
