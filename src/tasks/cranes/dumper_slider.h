// dumper_slider.h — a dumper's tipping joint, driven by its slider alone, and its tipping zone.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Slider;

// The joint is applied on the frame loop; zone entries come on the physics clock; the
// release waits in game time.
class Dumper_Slider : public Behaviour {
public:
    static constexpr float kReleaseAfterRespawn = 1.0f;  // game seconds

    Ref<Object> MainBody;    // the tipping body
    Ref<Slider> MainSlider;  // its value (degrees) and limits
    Ref<Object> Cam, MainCam;  // the tipping camera, the driving camera

    float temp_MainSlider = 0.0f;  // last applied, degrees

    void update() override;
    void onTriggerEnter(Collider& other) override;
    void Pro();  // releases the own body
};
