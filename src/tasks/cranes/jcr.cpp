#include "tasks/cranes/jcr.h"

#include "platform/content/registry.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/crane_joint.h"

void JCR::update() {
    tasks::nudge(MainSlider.get(), mainHand_bool, mainHand_bool_Reverse, kStep);
    tasks::applyJoint(MainSlider.get(), MainHand, {0, 0, 0}, {1, 0, 0}, temp_MainHand);
}

REGISTER_COMPONENT(JCR) {
    FIELDS(MainHand, MainSlider, temp_MainHand, mainHand_bool, mainHand_bool_Reverse);
    OPS(Pointer_Down, Pointer_Up, Pointer_Down_Reverse, Pointer_Up_Reverse);
}
