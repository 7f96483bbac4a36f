#include "world/props.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/same_bits.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/media/particle_effect.h"

void Rotate::update() {
    // Per frame, not per second; nothing turns while the game is frozen (pause, win).
    if (engine().time().timeScale <= 0.0f) return;
    // The same turn every frame, worked out once (was two sines and cosines a frame).
    static const glm::quat step = quatFromEuler({0.0f, 0.0f, kStepDegrees});
    Transform& t = transform();
    t.localRotation = t.localRotation * step;
}

void Self_Script::start() {
    if (ParticleEffect* p = Par.get()) p->play();
    startSequence(hideLater());
}

Sequence Self_Script::hideLater() {
    co_await wait(kHideAfter);
    show(Self, false);
}

void KinematicT::lateUpdate() {
    Object* a = Stan_1.get();
    Object* b = Stan_2.get();
    if (!a || !b) return;
    Transform& ta = a->transform();
    Transform& tb = b->transform();
    const Hanging& h = hanging(*a, *b);
    // Each half's parents are checked once for its position and its turn; when the first
    // half's parent is also above the second half, the second half's walk up checks both.
    const Transform::WorldCache* aboveB = tb.above();
    const Transform::WorldCache* aboveA = aboveB;
    if (h.stepsUp < 0) aboveA = ta.above();
    else
        for (int i = 0; i < h.stepsUp; ++i) aboveA = Transform::aboveOf(aboveA);
    const glm::vec3 pa = ta.positionFrom(aboveA);
    const glm::vec3 pb = tb.positionFrom(aboveB);
    turn(ta, aboveA, pb, turns_[0]);
    if (h.bUnderA) aboveB = tb.above();  // the first turn moved the second half's parents
    turn(tb, aboveB, pa, turns_[1]);
}

const KinematicT::Hanging& KinematicT::hanging(const Object& a, const Object& b) {
    const Scene& s = a.scene();
    Hanging& h = hanging_;
    if (h.a == &a && h.b == &b && h.scene == s.serial() && h.epoch == s.structureEpoch()) return h;
    h = {&a, &b, s.serial(), s.structureEpoch(), b.isDescendantOf(a), -1};
    const Transform* above = a.transform().parent();
    int steps = 0;
    for (const Transform* p = b.transform().parent();; p = p->parent(), ++steps) {
        if (p == above) {
            h.stepsUp = steps;
            break;
        }
        if (!p) break;
    }
    return h;
}

void KinematicT::turn(Transform& half, const Transform::WorldCache* above, const glm::vec3& target, Turn& last) {
    const unsigned long parentStamp = Transform::stampOf(above);
    if (last.half == &half && last.parentStamp == parentStamp && sameBits(last.position, half.localPosition) &&
        sameBits(last.from, half.localRotation) && sameBits(last.target, target)) {
        half.localRotation = last.to;
        return;
    }
    last.half = &half;
    last.parentStamp = parentStamp;
    last.position = half.localPosition;
    last.target = target;
    last.from = half.localRotation;
    half.lookAtKeepingUpFrom(above, target, last.facing);
    last.to = half.localRotation;
}

REGISTER_COMPONENT(Rotate) {}

REGISTER_COMPONENT(Self_Script) { FIELDS(Self, Par); }

REGISTER_COMPONENT(KinematicT) { FIELDS(Stan_1, Stan_2); }
