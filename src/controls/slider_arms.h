// slider_arms.h — arm joints posed by animation: a slider holds each joint's float parameter.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Slider;

// Runs on the frame loop: while a hold button is down the slider moves a fixed step per frame
// (not scaled by the frame time), and the slider's change notification (bound in the scene to
// ApplyAnim) copies the value into the animation parameter. A frozen game (time scale 0, a
// panel up) takes no steps, so a button held under the pause panel moves nothing.

// A hand joint ("Hand") with a second, rotating joint ("Rotate").
class UpDownHand : public Behaviour {
public:
    static constexpr float kHandStep = 0.01f;    // parameter units per frame
    static constexpr float kRotateStep = 0.02f;  // parameter units per frame

    static Ref<UpDownHand> _ins;  // the registered hand; the cargo win reaches it here

    Ref<Slider> HandSlider, HandRotate;  // the two joint values and their limits
    Ref<Object> Hand, Rotator;           // objects carrying the animators
    bool HandUp = false, HandDown = false, Left = false, Right = false;

    void onEnable() override;
    void update() override;

    void PointUp_elbowanim() { HandUp = true; }
    void PointUp_elbowReverseanim() { HandUp = false; }
    void PointDown_elbowanim() { HandDown = true; }
    void PointDown_elbowReverseanim() { HandDown = false; }
    void PointUp_elbowanim_Rotate() { Left = true; }
    void PointUp_elbowReverseanim_Rotate() { Left = false; }
    void PointDown_elbowanim_Rotate() { Right = true; }
    void PointDown_elbowReverseanim_Rotate() { Right = false; }

    void ApplyAnim();
    void ApplyAnim_Rotate();
};

// A tower crane's hook ("TowerHook").
class UpDownHandTower : public Behaviour {
public:
    static constexpr float kStep = 0.01f;  // parameter units per frame

    static Ref<UpDownHandTower> _ins;  // registered like the hand; nothing reads it

    Ref<Slider> HandSlider;
    Ref<Object> Hand;
    bool HandUp = false, HandDown = false;

    void onEnable() override;
    void update() override;

    void PointUp_elbowanim() { HandUp = true; }
    void PointUp_elbowReverseanim() { HandUp = false; }
    void PointDown_elbowanim() { HandDown = true; }
    void PointDown_elbowReverseanim() { HandDown = false; }

    void ApplyAnim();
};

// An elbow joint ("Elbow"); the tower crane's travelling part ("TowerMover") is the same with
// another parameter.
class UpDownElbow : public Behaviour {
public:
    static constexpr float kStep = 0.01f;  // parameter units per frame

    Ref<Slider> ElbowSlider;
    Ref<Object> Elbow;
    bool ElbowUp = false, ElbowDown = false;

    void update() override;

    void PointUp_elbowanim() { ElbowUp = true; }
    void PointUp_elbowReverseanim() { ElbowUp = false; }
    void PointDown_elbowanim() { ElbowDown = true; }
    void PointDown_elbowReverseanim() { ElbowDown = false; }

    void ApplyAnim();

protected:
    virtual const char* parameter() const { return "Elbow"; }
};

class UpDownElbowTower : public UpDownElbow {
protected:
    const char* parameter() const override { return "TowerMover"; }
};
