// crane_sliders.h — a four-joint crane (slew, arm, elbow, hand) with a driving view and a loading view.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "tasks/held_joint.h"

// Joints run on the frame loop, a fixed step per frame; zone entries come on the physics
// clock; the releases wait in game time. The rigid body on this object is "the own body".
class CraneSliders : public Behaviour {
public:
    // Slew, arm, elbow, hand: scene names MainSlider/MainBody/temp_MainSlider/mainslider_bool...
    tasks::HeldJoint slew{.base = {-90, 0, 0}, .axis = {0, 1, 0}, .step = 0.6f};
    tasks::HeldJoint arm{.base = {0, 0, 0}, .axis = {1, 0, 0}, .step = 0.7f};
    tasks::HeldJoint elbow{.base = {0, 90, 0}, .axis = {0, 0, 1}, .step = 0.7f};
    tasks::HeldJoint hand{.base = {0, 0, 0}, .axis = {0, 0, 1}, .step = 0.7f};
    Ref<Object> Cam, MainCam;  // the crane's working camera, the driving camera
    Ref<Object> Btn, btn2;     // the button of the driving view, of the loading view
    Ref<Object> colls;         // hidden when the loading view opens, never shown again here

    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void ShowDumperButton();  // opens the loading view
    void StartCrane();        // back to the driving view
    void Pro();               // releases the own body
    void Sprite_Off();        // hides the mode One controller's Drill_Controll_F_icon
    Sequence Processing_Kinematic();

private:
    void showSliders(bool on);
};
