// crane_slider_lifter.h — a one-joint lifter that docks at the crane task zones.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "tasks/held_joint.h"

// The joint runs on the frame loop, a fixed step per frame; zone entries come on the
// physics clock; the releases wait in game time.
class CraneSliderLifter : public Behaviour {
public:
    // Scene names BodySlider/MainBody/temp_MainSlider/mainslider_bool/mainslider_bool_reverse.
    tasks::HeldJoint lift{.base = {-90, 0, 0}, .axis = {0, 1, 0}, .step = 0.6f};

    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Pro();         // releases the own body
    void Sprite_Off();  // hides the mode One controller's Drill_Controll_F_icon
    Sequence Processing_Kinematic();
};
