#include "tasks/cranes/jcr.h"

#include "platform/content/registry.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/crane_joint.h"

void JCR::update() {
    tasks::nudge(MainSlider.get(), mainHand_bool, mainHand_bool_Reverse, kStep);
    tasks::applyJoint(MainSlider.get(), MainHand, {0, 0, 0}, {1, 0, 0}, temp_MainHand);
}

REGISTER_COMPONENT(JCR) {
    c.field("MainHand", &JCR::MainHand)
        .field("MainSlider", &JCR::MainSlider)
        .field("temp_MainHand", &JCR::temp_MainHand)
        .field("mainHand_bool", &JCR::mainHand_bool)
        .field("mainHand_bool_Reverse", &JCR::mainHand_bool_Reverse);
    c.op("Pointer_Down", &JCR::Pointer_Down)
        .op("Pointer_Up", &JCR::Pointer_Up)
        .op("Pointer_Down_Reverse", &JCR::Pointer_Down_Reverse)
        .op("Pointer_Up_Reverse", &JCR::Pointer_Up_Reverse);
}
