#include "drive/autopilot/steering.h"

#include <algorithm>
#include <cmath>

#include "drive/body_motion.h"

namespace autopilot {

float yawError(float fromYaw, float toYaw) {
    float e = std::fmod(toYaw - fromYaw, 360.0f);
    if (e <= -180.0f) e += 360.0f;
    if (e > 180.0f) e -= 360.0f;
    return e;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(b.x - a.x, b.z - a.z)); }

DriveHands driveToward(const glm::vec3& pos, float yaw, float speed, const glm::vec3& target, float arriveRadius,
                       const DriveTuning& t) {
    DriveHands h;
    const float dist = flatDistance(pos, target);
    if (dist <= arriveRadius) {
        h.brake = speed > 0.05f;  // hold the brake to a stop, but never into reverse
        return h;
    }
    const float err = dist > 1e-3f ? yawError(yaw, drive::yawOf(target - pos)) : 0.0f;
    h.right = err > t.steerDeadband;
    h.left = err < -t.steerDeadband;
    // Slower when facing off the target (a machine turns only while it rolls) and near it.
    const float facing = std::clamp(1.0f - std::abs(err) / 90.0f, 0.0f, 1.0f);
    const float wanted = std::min(t.cornerSpeed + (t.cruise - t.cornerSpeed) * facing,
                                  std::sqrt(2.0f * t.arriveDecel * (dist - arriveRadius)) + 0.5f);
    if (speed < wanted) h.accelerate = true;
    else if (speed > wanted + 1.0f) h.brake = true;
    return h;
}

WalkHands walkToward(const glm::vec3& pos, float yaw, const glm::vec3& target, float arriveRadius) {
    WalkHands h;
    const float dist = flatDistance(pos, target);
    if (dist <= arriveRadius) return h;
    const float err = yawError(yaw, drive::yawOf(target - pos));
    h.turn = std::clamp(err / 25.0f, -1.0f, 1.0f);
    // Turn on the spot first, then walk; ease off for the last metre.
    h.forward = std::abs(err) > 40.0f ? 0.0f : std::clamp(dist, 0.35f, 1.0f);
    return h;
}

}  // namespace autopilot
