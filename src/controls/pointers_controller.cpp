/*
 * Moves machine parts while a control code is set. All parts read the one code held by
 * PointersController: 1 to 4 turn the arm and plate, 5 to 10 turn a part about one axis, 11 and 12
 * the bucket, and 13 and 14 slide a part. The rotating parts keep their own Euler angles, read
 * from the target in awake; each step changes those and writes them back whole, so a rotation set
 * on the target from elsewhere is overwritten. Steps are speed times frame time.
 */
#include "controls/pointers_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/content/registry.h"
#include "platform/core/engine.h"

int32_t PointersController::counter = 0;
Ref<PointersController> PointersController::live_;
bool RotatePosZ::ExcivatorBucket = false;

// The last controller to wake is the live one, and it starts with no code set, because the static
// counter outlives any instance.
void PointersController::awake() {
    live_.reset(this);
    counter = 0;
}

// With no live controller the code falls back to 0, so parts do not go on moving under a code left
// behind.
int32_t PointersController::code() {
    if (!live_) counter = 0;
    return counter;
}

namespace pointer_angles {

// fmod keeps the sign, so -90 becomes 270. A tiny negative angle plus 360 can round to 360 itself,
// which the last line turns into 0.
float wrap360(float a) {
    float w = std::fmod(a, 360.0f);
    if (w < 0.0f) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}

// Finds the same direction written as a number inside the limits: with -20 to 30, 350 becomes -10.
// When none fits, the result stays outside: 100 stays 100, being 70 above the top and 240 below
// the bottom as -260, while 300 becomes -60. Callers must clamp or test it.
float intoRange(float a, float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    if (a >= lo && a <= hi) return a;
    const float b = a - 360.0f * std::floor((a - lo) / 360.0f);  // the turn in [lo, lo + 360)
    if (b <= hi) return b;
    // No turn lies inside: the one nearer the limits.
    return b - hi <= lo - (b - 360.0f) ? b : b - 360.0f;
}

}  // namespace pointer_angles

namespace {

using pointer_angles::intoRange;

// Returns a reference, so a caller's change lands in the stored angles. Anything but x or y means
// z.
float& axisAngle(glm::vec3& angles, RotatePos1A::RotAxis axis) {
    switch (axis) {
        case RotatePos1A::XAxis: return angles.x;
        case RotatePos1A::YAxis: return angles.y;
        default: return angles.z;
    }
}

// std::clamp needs its low limit not above the high one, so this must run before the steps below.
void orderLimits(float& lo, float& hi) {
    if (lo > hi) std::swap(lo, hi);
}

}  // namespace

void RotatePos1A::awake() {
    if (Object* t = target.get()) myRotation = t->transform().localEulerAngles();
}

void RotatePos1A::update() {
    orderLimits(minValue, maxValue);  // they stay swapped
    const int32_t c = PointersController::code();
    // Under other codes the target is not written at all, so its pose is left to others.
    if (c < 5 || c > 10) return;
    const float d = speed * engine().time().deltaTime;
    // Codes in pairs: 5/6 z, 7/8 x, 9/10 y; the lower of each pair turns up.
    const RotAxis axisOfCode = c <= 6 ? ZAxis : (c <= 8 ? XAxis : YAxis);
    if (axisOfCode == myRotAxis) {
        float& a = axisAngle(myRotation, myRotAxis);
        const float from = intoRange(a, minValue, maxValue);
        // Odd codes add and even codes subtract. The last step is cut to end on the limit: 29.8
        // plus 0.6 with a maximum of 30 gives 30. An angle that began outside is brought to the
        // limit too.
        a = std::clamp(c % 2 == 1 ? from + d : from - d, minValue, maxValue);
    }
    // Written under every code of 5 to 10, also those of another axis.
    if (Object* t = target.get()) t->transform().setLocalEulerAngles(myRotation);
}

void RotatePos1C::awake() {
    if (Object* a = arm.get()) armRot = a->transform().localEulerAngles();
    if (Object* p = plate.get()) plateRot = p->transform().localEulerAngles();
}

// Unlike RotatePos1A, this writes both poses on every frame, even under code 0, and so holds them
// against other writers.
void RotatePos1C::update() {
    orderLimits(minArmAngle, maxArmAngle);
    orderLimits(minPlateAngle, maxPlateAngle);
    const float dt = engine().time().deltaTime;
    const float a = armSpeed * dt;
    const float p = plateSpeed * dt;
    const auto within = [](float v, float lo, float hi) { return lo <= v && v <= hi; };
    armRot.z = intoRange(armRot.z, minArmAngle, maxArmAngle);
    plateRot.z = intoRange(plateRot.z, minPlateAngle, maxPlateAngle);
    // A step that would leave the range is not taken at all. The plate turns back with the
    // arm at the arm's rate, so the bucket keeps its attitude while the arm lifts.
    switch (PointersController::code()) {
        case 1:
            // The arm's limits decide for both parts. At 29.8 with a maximum of 30, a step of 0.6
            // is refused and the plate stays still as well.
            if (within(armRot.z + a, minArmAngle, maxArmAngle)) armRot.z += a, plateRot.z -= a;
            break;
        case 2:
            if (within(armRot.z - a, minArmAngle, maxArmAngle)) armRot.z -= a, plateRot.z += a;
            break;
        case 3:
            if (within(plateRot.z + p, minPlateAngle, maxPlateAngle)) plateRot.z += p;
            break;
        case 4:
            if (within(plateRot.z - p, minPlateAngle, maxPlateAngle)) plateRot.z -= p;
            break;
        default: break;
    }
    if (Object* o = arm.get()) o->transform().setLocalEulerAngles(armRot);
    if (Object* o = plate.get()) o->transform().setLocalEulerAngles(plateRot);
}

// The flag is static, so any RotatePosZ that wakes clears it for all of them.
void RotatePosZ::awake() {
    if (Object* t = target.get()) myRotation = t->transform().localEulerAngles();
    ExcivatorBucket = false;
}

// Moves like RotatePos1A, but under codes 11 (up) and 12 (down), and for the x axis also keeps the
// loaded flag.
void RotatePosZ::update() {
    orderLimits(minValue, maxValue);
    const int32_t c = PointersController::code();
    if (c != 11 && c != 12) return;
    const float d = speed * engine().time().deltaTime;
    float& a = axisAngle(myRotation, myRotAxis);
    const float from = intoRange(a, minValue, maxValue);
    a = std::clamp(c == 11 ? from + d : from - d, minValue, maxValue);
    if (myRotAxis == RotatePos1A::XAxis) {
        // The pose is judged on the engine's 0..360 reading; the line is written on a change.
        const float x = pointer_angles::wrap360(a);
        // Only code 11 can load and only code 12 can unload. Once loaded, the bucket stays so
        // above kLoadedTo, and until code 12 brings it below kLoadedFrom. The flag in each test
        // keeps the log to one line per change.
        if (c == 11 && x >= kLoadedFrom && x <= kLoadedTo && !ExcivatorBucket) {
            ExcivatorBucket = true;
            engine().log().line("load");
        }
        if (c == 12 && x < kLoadedFrom && ExcivatorBucket) {
            ExcivatorBucket = false;
            engine().log().line("Unload");
        }
    }
    if (Object* t = target.get()) t->transform().setLocalEulerAngles(myRotation);
}

// Works from the target's present local position rather than a stored one, so it carries on from
// wherever the part was left. Both end positions are therefore in the space of the target's
// parent.
void MovePosA::update() {
    const int32_t c = PointersController::code();
    if (c != 13 && c != 14) return;
    Object* t = target.get();
    if (!t) return;
    Transform& tr = t->transform();  // written whole, so the physics hears of the move
    tr.localPosition = moveTowards(tr.localPosition, c == 13 ? forwardPos : rearPos, speed * engine().time().deltaTime);
}

REGISTER_COMPONENT(PointersController) {
    OPS(stopPostion, frontBucketUpContinue, frontBucketDownContinue, frontBucketUpTiltContinue,
        frontBucketDownTiltContinue, frontBucketOpen, frontBucketClose, ExcivatorOpen, ExcivatorClose, ExcivatorOpen1,
        ExcivatorClose1, ExcivatorOpen2, ExcivatorClose2, ExcivatorOpen3, ExcivatorClose3);
}

REGISTER_COMPONENT(RotatePos1A) { FIELDS(speed, minValue, maxValue, target, myRotAxis); }

REGISTER_COMPONENT(RotatePos1C) {
    FIELDS(arm, plate, armSpeed, plateSpeed, minArmAngle, maxArmAngle, minPlateAngle, maxPlateAngle);
}

REGISTER_COMPONENT(RotatePosZ) { FIELDS(speed, minValue, maxValue, target, myRotAxis); }

REGISTER_COMPONENT(MovePosA) { FIELDS(target, speed, forwardPos, rearPos); }
