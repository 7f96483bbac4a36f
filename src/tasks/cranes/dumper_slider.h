// dumper_slider.h — a dumper's tipping joint, driven by its slider alone, and its tipping zone.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "tasks/held_joint.h"

// The joint is applied on the frame loop; zone entries come on the physics clock; the
// release waits in game time.
class Dumper_Slider : public Behaviour {
public:
    static constexpr float kReleaseAfterRespawn = 1.0f;  // game seconds

    // Moved by its slider alone: scene names MainSlider/MainBody/temp_MainSlider.
    tasks::HeldJoint tip{.base = {0, 0, 0}, .axis = {1, 0, 0}};
    Ref<Object> Cam, MainCam;  // the tipping camera, the driving camera

    void update() override;
    void onTriggerEnter(Collider& other) override;
    void Pro();  // releases the own body
};
