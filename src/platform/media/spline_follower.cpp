#include "platform/media/spline_follower.h"

#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/same_bits.h"

bool SplineFollower::pathHolds() const {
    if (!pathMade_ || madeOf_.size() != points.size()) return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].get() != madeOf_[i]) return false;
    // Nothing watched has moved: the points, their parents and all above stand as they stood.
    const std::uint64_t moves = Transform::watchedMoves();
    if (moves == movesSeen_) return true;
    // Points that share a parent (a track's points do) have its world state checked once.
    const Transform* parent = nullptr;
    unsigned long stamp = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Object* o = madeOf_[i];
        if (!o) continue;
        const Source& s = made_[i];
        const Transform& t = o->transform();
        const Transform* up = t.parent();
        if (up != s.parent || !sameBits(t.localPosition, s.local)) return false;
        if (!up) continue;
        if (up != parent) {
            parent = up;
            stamp = up->worldStamp();
        }
        if (stamp != s.parentStamp) return false;
    }
    // The same points under the same parents, each with the same world state: still watched.
    movesSeen_ = moves;
    return true;
}

void SplineFollower::makePath() const {
    madeOf_.assign(points.size(), nullptr);
    made_.assign(points.size(), Source{});
    at_.clear();
    // What position() gives, with the world matrix of points that share a parent found once
    // for all of them.
    const Transform* parent = nullptr;
    glm::mat4 world(1.0f);
    unsigned long stamp = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Object* o = points[i].get();
        if (!o) continue;
        const Transform& t = o->transform();
        t.watchWithAncestors();
        const Transform* up = t.parent();
        madeOf_[i] = o;
        made_[i] = {up, 0, t.localPosition};
        if (!up) {
            at_.push_back(t.localPosition);
            continue;
        }
        if (up != parent) {
            parent = up;
            world = up->worldMatrix();
            stamp = up->worldStamp();
        }
        made_[i].parentStamp = stamp;
        at_.push_back(glm::vec3(world * glm::vec4(t.localPosition, 1.0f)));
    }
    length_ = 0.0f;
    segment_.clear();
    for (size_t i = 1; i < at_.size(); ++i) {
        segment_.push_back(glm::length(at_[i] - at_[i - 1]));
        length_ += segment_.back();
    }
    movesSeen_ = Transform::watchedMoves();
    pathMade_ = true;
}

void SplineFollower::refresh() const { refreshOn(engine().time().frameCount); }

void SplineFollower::refreshOn(long frame) const {
    if (frame == refreshedOnFrame_) return;
    refreshedOnFrame_ = frame;
    if (!pathHolds()) makePath();
}

float SplineFollower::length() const {
    refresh();
    return length_;
}

glm::vec3 SplineFollower::pointAt(float d) const {
    refresh();
    return at_.empty() ? transform().position() : onPath(d);
}

glm::vec3 SplineFollower::onPath(float d) const {
    glm::vec3 at;
    onPath(d, d, at, at);
    return at;
}

void SplineFollower::onPath(float d, float d2, glm::vec3& at, glm::vec3& at2) const {
    // One walk of the segments for both: each is found as a walk of its own would find it.
    float left[2] = {d, d2};
    glm::vec3* out[2] = {&at, &at2};
    bool found[2] = {false, false};
    at = at2 = at_.back();  // a path of one point
    for (size_t i = 1; i < at_.size() && !(found[0] && found[1]); ++i) {
        const glm::vec3 a = at_[i - 1], b = at_[i];
        const float seg = segment_[i - 1];
        const bool last = i + 1 == at_.size();
        for (int k = 0; k < 2; ++k) {
            if (found[k]) continue;
            if (left[k] <= seg || last) {
                *out[k] = seg > 0.0f ? a + (b - a) * std::min(1.0f, left[k] / seg) : b;
                found[k] = true;
            } else {
                left[k] -= seg;
            }
        }
    }
}

void SplineFollower::update() {
    const GameTime& time = engine().time();
    refreshOn(time.frameCount);
    const float total = length_;
    if (total <= 0.0f) return;
    distance += speed * time.deltaTime;
    if (loop) {
        distance = std::fmod(distance, total);
        if (distance < 0.0f) distance += total;
    } else {
        distance = glm::clamp(distance, 0.0f, total);
    }
    place();
}

void SplineFollower::place() {
    // pointAt() of both, the path made this frame (a path with a length has points).
    glm::vec3 here, ahead;
    onPath(distance, std::min(distance + 0.5f, length_), here, ahead);
    Transform& t = transform();
    const Transform::WorldCache* above = t.above(above_);  // the parent's world state, for both writes
    t.setPositionFrom(above, here);
    // Along a straight stretch the train faces the same way frame after frame: the turn is kept.
    if (faceForward && glm::length(ahead - here) > 1e-4f) t.lookAtFrom(above, ahead, facing_);
}

REGISTER_COMPONENT(SplineFollower) { FIELDS(points, speed, distance, loop, faceForward); }
