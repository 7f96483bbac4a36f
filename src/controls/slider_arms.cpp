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
    FIELDS(HandSlider, HandRotate, Hand, Rotator, HandUp, HandDown, Left, Right);
    OPS(PointUp_elbowanim, PointUp_elbowReverseanim, PointDown_elbowanim, PointDown_elbowReverseanim,
        PointUp_elbowanim_Rotate, PointUp_elbowReverseanim_Rotate, PointDown_elbowanim_Rotate,
        PointDown_elbowReverseanim_Rotate, ApplyAnim, ApplyAnim_Rotate);
}

REGISTER_COMPONENT(UpDownHandTower) {
    FIELDS(HandSlider, Hand, HandUp, HandDown);
    OPS(PointUp_elbowanim, PointUp_elbowReverseanim, PointDown_elbowanim, PointDown_elbowReverseanim, ApplyAnim);
}

REGISTER_COMPONENT(UpDownElbow) {
    FIELDS(ElbowSlider, Elbow, ElbowUp, ElbowDown);
    OPS(PointUp_elbowanim, PointUp_elbowReverseanim, PointDown_elbowanim, PointDown_elbowReverseanim, ApplyAnim);
}

REGISTER_COMPONENT(UpDownElbowTower) { c.inherits<UpDownElbow>(); }
