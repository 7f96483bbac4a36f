// steering.h — the autopilot's eye-hand rule: which drive controls to hold to reach a point.
#pragma once
#include <glm/glm.hpp>

namespace autopilot {

// Signed angle from heading `fromYaw` to `toYaw`, degrees in (-180, 180]; + turns right.
float yawError(float fromYaw, float toYaw);

// The four drive hold buttons a player would have down.
struct DriveHands {
    bool accelerate = false, brake = false, left = false, right = false;
    bool operator==(const DriveHands&) const = default;
};

struct DriveTuning {
    float steerDeadband = 3.0f;  // degrees of error left uncorrected
    float cruise = 8.0f;         // m/s wanted on a straight run
    float cornerSpeed = 2.5f;    // m/s wanted when facing far off the target
    float arriveDecel = 2.0f;    // m/s²: the speed wanted at distance d is sqrt(2·a·d)
};

// For a machine at `pos` heading `yaw` (degrees) at `speed` (m/s) that must reach `target`
// (only x and z count). At `arriveRadius` or closer the hands brake to a stop.
DriveHands driveToward(const glm::vec3& pos, float yaw, float speed, const glm::vec3& target, float arriveRadius,
                       const DriveTuning& tuning = {});

// For a walker: how far to push the walk stick forward (0..1) and the turn stick (-1..1).
struct WalkHands {
    float forward = 0.0f;
    float turn = 0.0f;
};
WalkHands walkToward(const glm::vec3& pos, float yaw, const glm::vec3& target, float arriveRadius);

// Horizontal distance (x, z).
float flatDistance(const glm::vec3& a, const glm::vec3& b);

}  // namespace autopilot
