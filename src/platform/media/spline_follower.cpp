#include "platform/media/spline_follower.h"

#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"

void SplineFollower::refresh() const {
    const long frame = engine().time().frameCount;
    if (frame == refreshedOnFrame_) return;
    refreshedOnFrame_ = frame;
    at_.clear();
    // What position() gives, with the world matrix of points that share a parent (a track's
    // points do) found once for all of them.
    const Transform* parent = nullptr;
    glm::mat4 world(1.0f);
    for (const Ref<Object>& p : points) {
        const Object* o = p.get();
        if (!o) continue;
        const Transform& t = o->transform();
        const Transform* up = t.parent();
        if (!up) {
            at_.push_back(t.localPosition);
            continue;
        }
        if (up != parent) {
            parent = up;
            world = up->worldMatrix();
        }
        at_.push_back(glm::vec3(world * glm::vec4(t.localPosition, 1.0f)));
    }
    length_ = 0.0f;
    segment_.clear();
    for (size_t i = 1; i < at_.size(); ++i) {
        segment_.push_back(glm::length(at_[i] - at_[i - 1]));
        length_ += segment_.back();
    }
}

float SplineFollower::length() const {
    refresh();
    return length_;
}

glm::vec3 SplineFollower::pointAt(float d) const {
    refresh();
    if (at_.empty()) return transform().position();
    float left = d;
    for (size_t i = 1; i < at_.size(); ++i) {
        const glm::vec3 a = at_[i - 1], b = at_[i];
        const float seg = segment_[i - 1];
        if (left <= seg || i + 1 == at_.size()) return seg > 0.0f ? a + (b - a) * std::min(1.0f, left / seg) : b;
        left -= seg;
    }
    return at_.back();
}

void SplineFollower::update() {
    const float total = length();
    if (total <= 0.0f) return;
    distance += speed * engine().time().deltaTime;
    if (loop) {
        distance = std::fmod(distance, total);
        if (distance < 0.0f) distance += total;
    } else {
        distance = glm::clamp(distance, 0.0f, total);
    }
    place();
}

void SplineFollower::place() {
    const glm::vec3 here = pointAt(distance);
    const glm::vec3 ahead = pointAt(std::min(distance + 0.5f, length()));
    transform().setPosition(here);
    if (faceForward && glm::length(ahead - here) > 1e-4f) transform().lookAt(ahead);
}

REGISTER_COMPONENT(SplineFollower) { FIELDS(points, speed, distance, loop, faceForward); }
