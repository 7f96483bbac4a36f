#include "drive/body_motion.h"

#include <cmath>

#include "platform/core/object.h"

namespace drive {

float yawOf(const glm::vec3& f) { return glm::degrees(std::atan2(f.x, f.z)); }

glm::vec3 forwardOfYaw(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), 0.0f, std::cos(r)};
}

bool bodyFrozen(const Object& o) {
    (void)o;
    return false;
}

bool bodyDynamic(const Object& o) {
    (void)o;
    return false;
}

void walkTransform(Object& o, const glm::vec3& v, float yaw, float dt) {
    Transform& t = o.transform();
    t.setPosition(t.position() + glm::vec3(v.x, 0.0f, v.z) * dt);
    t.setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
}

void driveBody(Object& o, const glm::vec3& v, float yaw, float dt) {
    if (bodyFrozen(o)) return;
    walkTransform(o, v, yaw, dt);
}

}  // namespace drive
