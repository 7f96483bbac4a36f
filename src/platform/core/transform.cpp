#include "platform/core/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/core/same_bits.h"
#include "platform/core/scene.h"

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

// glm::vec3(m * glm::vec4(p, 1.0f)), bit for bit: glm's products and sums in glm's order,
// (m0 x + m1 y) + (m2 z + m3 1) for each row, written out in floats so that it is inlined
// (the compiler keeps glm's product out of line, a call at each use).
glm::vec3 placed(const glm::mat4& m, const glm::vec3& p) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i) r[i] = (m[0][i] * p.x + m[1][i] * p.y) + (m[2][i] * p.z + m[3][i] * 1.0f);
    return r;
}
}  // namespace

Transform::~Transform() { unlistMoved(); }

void Transform::unlist() {
    std::vector<Transform*>& list = owner_.scene().movedTransforms().list_;
    Transform* last = list.back();  // takes this one's place
    list[movedAt_] = last;
    last->movedAt_ = movedAt_;
    list.pop_back();
    movedAt_ = kNotListed;
}

void Transform::listMoved() {
    std::vector<Transform*>& list = owner_.scene().movedTransforms().list_;
    movedAt_ = static_cast<std::uint32_t>(list.size());
    list.push_back(this);
}

// One count for the whole process, as Lifetime's.
std::uint64_t Transform::watchedMoves_ = 0;

void Transform::watchWithAncestors() const {
    // All the way up: one watched already may since have been hung under ones that are not.
    for (const Transform* t = this; t; t = t->parent()) t->watched_ = true;
}

const Transform::WorldCache* Transform::keepAbove(KeptAbove& kept) const {
    if (parent_) parent_->watchWithAncestors();
    kept = {parent_, parentCache(), watchedMoves_, true};
    return kept.above;
}

glm::vec3 Transform::keepPosition(KeptPosition& kept) const {
    watchWithAncestors();
    kept = {this, position(), watchedMoves_};
    return kept.at;
}

void MovedTransforms::clear() {
    for (Transform* t : list_) t->movedAt_ = Transform::kNotListed;
    list_.clear();
}

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // looking straight up or down: fold the roll into the yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    if (!eulerKnown_ || !sameBits(degrees, eulerGiven_)) {
        eulerGiven_ = degrees;
        eulerMade_ = quatFromEuler(degrees);
        eulerKnown_ = true;
    }
    localRotation = eulerMade_;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

bool Transform::WorldCache::madeFrom(const Transform& t, const Transform* p, unsigned long pStamp) const {
    return stamp != 0 && parent == p && parentStamp == pStamp && sameBits(position, t.localPosition) &&
           sameBits(rotation, t.localRotation) && sameBits(scale, t.localScale);
}

void Transform::WorldCache::make(const Transform& t, const Transform* p, const WorldCache* pc) {
    static unsigned long stamps = 0;
    world = pc ? pc->world * t.localMatrix() : t.localMatrix();
    worldRotation = pc ? pc->worldRotation * t.localRotation : t.localRotation.value();
    parent = p;
    parentStamp = pc ? pc->stamp : 0;
    position = t.localPosition;
    rotation = t.localRotation;
    scale = t.localScale;
    stamp = ++stamps;
}

const Transform::WorldCache& Transform::worldCache() const {
    // Checked from the root down, each cache against its parent's as it stands; walked without
    // recursion for the usual depths.
    constexpr int kDepth = 24;
    const Transform* chain[kDepth];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        if (n == kDepth) {  // deeper than that: the part above is made first, the same way
            t->worldCache();
            break;
        }
        chain[n++] = t;
    }
    const Transform* above = chain[n - 1]->parent();  // null unless the chain was cut
    const WorldCache* pc = above ? &above->cache_ : nullptr;
    for (int i = n - 1; i >= 0; --i) {
        const Transform& t = *chain[i];
        WorldCache& c = t.cache_;
        const Transform* p = i + 1 < n ? chain[i + 1] : above;
        if (!c.madeFrom(t, p, pc ? pc->stamp : 0)) c.make(t, p, pc);
        pc = &c;
    }
    return cache_;
}

glm::mat4 Transform::worldMatrix() const { return worldCache().world; }

const glm::mat4& Transform::WorldCache::inverseWorld() const {
    if (inverseStamp != stamp) {
        inverse = glm::inverse(world);
        inverseStamp = stamp;
    }
    return inverse;
}

const glm::mat4& Transform::inverseWorldMatrix() const { return worldCache().inverseWorld(); }

glm::vec3 Transform::position() const { return positionFrom(parentCache()); }

glm::vec3 Transform::positionFrom(const WorldCache* above) const {
    return above ? placed(above->world, localPosition) : localPosition.value();
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->worldCache().worldRotation * localRotation : localRotation.value();
}

void Transform::setPosition(const glm::vec3& world) { setPositionFrom(parentCache(), world); }

void Transform::setPositionFrom(const WorldCache* pc, const glm::vec3& world) {
    localPosition = pc ? placed(pc->inverseWorld(), world) : world;
}

void Transform::setRotation(const glm::quat& world) {
    // The parent's world rotation is its cache's (the same product rotation() would make).
    const Transform* p = parent();
    localRotation = p ? glm::normalize(glm::inverse(p->worldCache().worldRotation) * world) : world;
}

void Transform::worldPose(glm::vec3& position, glm::quat& rotation) const {
    worldPoseFrom(parentCache(), position, rotation);
}

void Transform::worldPoseFrom(const WorldCache* pc, glm::vec3& position, glm::quat& rotation) const {
    position = pc ? placed(pc->world, localPosition) : localPosition.value();
    rotation = pc ? pc->worldRotation * localRotation : localRotation.value();
}

void Transform::setWorldPose(const glm::vec3& position, const glm::quat& rotation) {
    setWorldPoseFrom(parentCache(), position, rotation);
}

void Transform::setWorldPoseFrom(const WorldCache* pc, const glm::vec3& position, const glm::quat& rotation) {
    if (!pc) {
        localPosition = position;
        localRotation = rotation;
        return;
    }
    localPosition = placed(pc->inverseWorld(), position);
    localRotation = glm::normalize(glm::inverse(pc->worldRotation) * rotation);
}

namespace {
// The local rotation that turns an object under `pc` to face `facing` (a unit vector).
glm::quat facingTurn(const Transform::WorldCache* pc, const glm::vec3& facing, const glm::vec3& worldUp) {
    // quatLookAtLH makes +z face the direction (our forward axis).
    const glm::quat world = glm::quatLookAtLH(facing, worldUp);
    return pc ? glm::normalize(glm::inverse(pc->worldRotation) * world) : world;
}
}  // namespace

void Transform::lookAtFrom(const WorldCache* pc, const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    // position() and setRotation() with the parent's cache checked once for both.
    const glm::vec3 dir = worldPoint - (pc ? placed(pc->world, localPosition) : localPosition);
    if (glm::length(dir) < 1e-6f) return;
    localRotation = facingTurn(pc, glm::normalize(dir), worldUp);
}

void Transform::lookAtFrom(const WorldCache* pc, const glm::vec3& worldPoint, KeptTurn& kept, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - (pc ? placed(pc->world, localPosition) : localPosition);
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 facing = glm::normalize(dir);
    // The turn reads the parent's world rotation only (not where the parent stands).
    const glm::quat parentRotation = pc ? pc->worldRotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (!kept.known || kept.underParent != (pc != nullptr) || !sameBits(kept.parentRotation, parentRotation) ||
        !sameBits(kept.facing, facing) || !sameBits(kept.up, worldUp))
        kept = {facing, worldUp, parentRotation, pc != nullptr, facingTurn(pc, facing, worldUp), true};
    localRotation = kept.turn;
}

void Transform::lookAtKeepingUpFrom(const WorldCache* pc, const glm::vec3& worldPoint, KeptTurn& kept) {
    const glm::quat rotation = pc ? pc->worldRotation * localRotation : localRotation.value();
    lookAtFrom(pc, worldPoint, kept, rotation * glm::vec3(0, 1, 0));
}

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    lookAtFrom(parentCache(), worldPoint, worldUp);
}

void Transform::lookAtKeepingUp(const glm::vec3& worldPoint) { lookAtKeepingUpFrom(parentCache(), worldPoint); }

void Transform::lookAtKeepingUpFrom(const WorldCache* pc, const glm::vec3& worldPoint) {
    const glm::quat rotation = pc ? pc->worldRotation * localRotation : localRotation.value();
    lookAtFrom(pc, worldPoint, rotation * glm::vec3(0, 1, 0));
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len <= maxStep || len < 1e-9f) return to;
    return from + d / len * maxStep;
}

float angleBetween(const glm::vec3& a, const glm::vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    return glm::degrees(std::acos(glm::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
