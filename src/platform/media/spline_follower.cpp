#include "platform/media/spline_follower.h"

#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"

float SplineFollower::length() const {
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i - 1] && points[i])
            total += glm::length(points[i]->transform().position() - points[i - 1]->transform().position());
    return total;
}

glm::vec3 SplineFollower::pointAt(float d) const {
    if (points.empty() || !points[0]) return transform().position();
    float left = d;
    for (size_t i = 1; i < points.size(); ++i) {
        if (!points[i - 1] || !points[i]) continue;
        const glm::vec3 a = points[i - 1]->transform().position(), b = points[i]->transform().position();
        const float seg = glm::length(b - a);
        if (left <= seg || i + 1 == points.size()) return seg > 0.0f ? a + (b - a) * std::min(1.0f, left / seg) : b;
        left -= seg;
    }
    return points.back() ? points.back()->transform().position() : transform().position();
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

REGISTER_COMPONENT(SplineFollower) {
    FIELDS(points, speed, distance, loop, faceForward);
}
