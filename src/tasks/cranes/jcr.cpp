/*
 * Hands one held joint to the shared joint driver every frame, along with whether game time is
 * frozen, and registers the slider, part, flag and press/release names that the joint answers to.
 */
#include "tasks/cranes/jcr.h"

#include "platform/core/engine.h"

void JCR::update() { tasks::driveJoints(engine().time().frozen(), {&hand}); }

REGISTER_COMPONENT(JCR) {
    tasks::declareJoint(c, &Self::hand,
                        {.slider = "MainSlider",
                         .part = "MainHand",
                         .applied = "temp_MainHand",
                         .increaseFlag = "mainHand_bool",
                         .increase = {"Pointer_Down", "Pointer_Up"},
                         .decreaseFlag = "mainHand_bool_Reverse",
                         .decrease = {"Pointer_Down_Reverse", "Pointer_Up_Reverse"}});
}
