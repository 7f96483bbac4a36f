#include "controls/slider_arms.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/animator.h"
#include "platform/ui/slider.h"
#include "tasks/held_joint.h"

Ref<UpDownHand> UpDownHand::_ins;
Ref<UpDownHandTower> UpDownHandTower::_ins;

namespace {

// Time stands still behind the win, fail and pause panels; a held arm waits with it.
bool frozen(const Behaviour& b) { return b.engine().time().timeScale <= 0.0f; }

// Sets `parameter` on the animator of `animated` to the slider's value; nothing when either is missing.
void pose(const Ref<Object>& animated, const Ref<Slider>& slider, const char* parameter) {
    Object* o = animated.get();
    Animator* anim = o ? o->getComponent<Animator>() : nullptr;
    if (anim && slider) anim->setFloat(parameter, slider->value());
}

}  // namespace

void UpDownHand::onEnable() {
    if (!_ins) _ins.reset(this);
}

void UpDownHand::update() {
    if (frozen(*this)) return;
    tasks::nudge(HandSlider.get(), HandUp, HandDown, kHandStep);
    tasks::nudge(HandRotate.get(), Left, Right, kRotateStep);
}

void UpDownHand::ApplyAnim() { pose(Hand, HandSlider, "Hand"); }

// Poses the rotating joint from its own slider; without that slider there is nothing to apply.
void UpDownHand::ApplyAnim_Rotate() {
    if (!HandRotate) return;
    pose(Rotator, HandRotate, "Rotate");
}

void UpDownHandTower::onEnable() {
    if (!_ins) _ins.reset(this);
}

void UpDownHandTower::update() {
    if (frozen(*this)) return;
    tasks::nudge(HandSlider.get(), HandUp, HandDown, kStep);
}

void UpDownHandTower::ApplyAnim() { pose(Hand, HandSlider, "TowerHook"); }

void UpDownElbow::update() {
    if (frozen(*this)) return;
    tasks::nudge(ElbowSlider.get(), ElbowUp, ElbowDown, kStep);
}

void UpDownElbow::ApplyAnim() { pose(Elbow, ElbowSlider, parameter()); }

REGISTER_COMPONENT(UpDownHand) {
    c.field("HandSlider", &UpDownHand::HandSlider)
        .field("HandRotate", &UpDownHand::HandRotate)
        .field("Hand", &UpDownHand::Hand)
        .field("Rotator", &UpDownHand::Rotator)
        .field("HandUp", &UpDownHand::HandUp)
        .field("HandDown", &UpDownHand::HandDown)
        .field("Left", &UpDownHand::Left)
        .field("Right", &UpDownHand::Right);
    c.op("PointUp_elbowanim", &UpDownHand::PointUp_elbowanim)
        .op("PointUp_elbowReverseanim", &UpDownHand::PointUp_elbowReverseanim)
        .op("PointDown_elbowanim", &UpDownHand::PointDown_elbowanim)
        .op("PointDown_elbowReverseanim", &UpDownHand::PointDown_elbowReverseanim)
        .op("PointUp_elbowanim_Rotate", &UpDownHand::PointUp_elbowanim_Rotate)
        .op("PointUp_elbowReverseanim_Rotate", &UpDownHand::PointUp_elbowReverseanim_Rotate)
        .op("PointDown_elbowanim_Rotate", &UpDownHand::PointDown_elbowanim_Rotate)
        .op("PointDown_elbowReverseanim_Rotate", &UpDownHand::PointDown_elbowReverseanim_Rotate)
        .op("ApplyAnim", &UpDownHand::ApplyAnim)
        .op("ApplyAnim_Rotate", &UpDownHand::ApplyAnim_Rotate);
}

REGISTER_COMPONENT(UpDownHandTower) {
    c.field("HandSlider", &UpDownHandTower::HandSlider)
        .field("Hand", &UpDownHandTower::Hand)
        .field("HandUp", &UpDownHandTower::HandUp)
        .field("HandDown", &UpDownHandTower::HandDown);
    c.op("PointUp_elbowanim", &UpDownHandTower::PointUp_elbowanim)
        .op("PointUp_elbowReverseanim", &UpDownHandTower::PointUp_elbowReverseanim)
        .op("PointDown_elbowanim", &UpDownHandTower::PointDown_elbowanim)
        .op("PointDown_elbowReverseanim", &UpDownHandTower::PointDown_elbowReverseanim)
        .op("ApplyAnim", &UpDownHandTower::ApplyAnim);
}

REGISTER_COMPONENT(UpDownElbow) {
    c.field("ElbowSlider", &UpDownElbow::ElbowSlider)
        .field("Elbow", &UpDownElbow::Elbow)
        .field("ElbowUp", &UpDownElbow::ElbowUp)
        .field("ElbowDown", &UpDownElbow::ElbowDown);
    c.op("PointUp_elbowanim", &UpDownElbow::PointUp_elbowanim)
        .op("PointUp_elbowReverseanim", &UpDownElbow::PointUp_elbowReverseanim)
        .op("PointDown_elbowanim", &UpDownElbow::PointDown_elbowanim)
        .op("PointDown_elbowReverseanim", &UpDownElbow::PointDown_elbowReverseanim)
        .op("ApplyAnim", &UpDownElbow::ApplyAnim);
}

REGISTER_COMPONENT(UpDownElbowTower) { c.inherits<UpDownElbow>(); }
