// crane_sliders.h — a four-joint crane (slew, arm, elbow, hand) with a driving view and a loading view.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Slider;

// Joints run on the frame loop, a fixed step per frame; zone entries come on the physics
// clock; the releases wait in game time. The rigid body on this object is "the own body".
class CraneSliders : public Behaviour {
public:
    static constexpr float kSlewStep = 0.6f;  // degrees per frame while held
    static constexpr float kJointStep = 0.7f; // arm, elbow and hand, degrees per frame

    Ref<Object> MainBody, WholeArmBody, ElbowBody, handBody;  // parts the joints turn
    Ref<Slider> MainSlider, WholeArm, Elbow, Hand;            // joint values (degrees) and limits
    Ref<Object> Cam, MainCam;   // the crane's working camera, the driving camera
    Ref<Object> Btn, btn2;      // the button of the driving view, of the loading view
    Ref<Object> colls;          // hidden when the loading view opens, never shown again here

    float temp_MainSlider = 0.0f, temp_WholeArm = 0.0f, tempElbow = 0.0f, temp_Hand = 0.0f;  // last applied, degrees
    bool mainslider_bool = false, mainslider_bool_reverse = false;
    bool arm_bool = false, arm_bool_reverse = false;
    bool elbow_bool = false, elbow_bool_reverse = false;  // raise, lower
    bool hand_bool = false, hand_bool_reverse = false;

    void onEnable() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Pointer_Down() { mainslider_bool = true; }
    void Pointer_Up() { mainslider_bool = false; }
    void Pointer_Down_Reverse() { mainslider_bool_reverse = true; }
    void Pointer_Up_Reverse() { mainslider_bool_reverse = false; }
    void Pointer_Down_Arm() { arm_bool = true; }
    void Pointer_Up_Arm() { arm_bool = false; }
    void Pointer_Down_Arm_Reverse() { arm_bool_reverse = true; }
    void Pointer_Up_Arm_Reverse() { arm_bool_reverse = false; }
    // The elbow pair runs the other way: the plain pair lowers, the _Reverse pair raises.
    void Pointer_Down_Elbow() { elbow_bool_reverse = true; }
    void Pointer_Up_Elbow() { elbow_bool_reverse = false; }
    void Pointer_Down_Elbow_Reverse() { elbow_bool = true; }
    void Pointer_Up_Elbow_Reverse() { elbow_bool = false; }
    void Pointer_Down_Hand() { hand_bool = true; }
    void Pointer_Up_Hand() { hand_bool = false; }
    void Pointer_Down_Hand_Reverse() { hand_bool_reverse = true; }
    void Pointer_Up_Hand_Reverse() { hand_bool_reverse = false; }

    void ShowDumperButton();  // opens the loading view
    void StartCrane();        // back to the driving view
    void Pro();               // releases the own body
    void Sprite_Off();        // hides the mode One controller's Drill_Controll_F_icon
    Sequence Processing_Kinematic();

private:
    void showSliders(bool on);
};
