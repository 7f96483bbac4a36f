// The autopilot's steering rule: which drive buttons (or how much stick) take it to a point.
#include <gtest/gtest.h>

#include "drive/autopilot/steering.h"
#include "drive/body_motion.h"

using autopilot::DriveHands;

// Checks the steering functions by plain calls, with no scene or engine. Each row gives a yaw, a
// speed and a target seen from the origin, and the returned buttons must equal the wanted set. Yaw
// is in degrees, 0 facing +z and growing toward +x.
TEST(AutopilotSteering, DriveHandsTowardATarget) {
    struct Case {
        const char* what;
        glm::vec3 target;
        float yaw, speed;
        DriveHands want;
    };
    const glm::vec3 far{0, 0, 40};
    // A target straight behind is 180 degrees off, a tie that goes to the right. In the wrapping
    // row the bearing is 10 and the yaw 350, so the turn is 20 to the right, not 340 to the left.
    const Case cases[] = {
        {"straight ahead, standing", far, 0, 0, {.accelerate = true}},
        {"ahead at cruise speed: hold nothing", far, 0, 8.0f, {}},
        {"to the right", {30, 0, 30}, 0, 3, {.accelerate = true, .right = true}},
        {"to the left", {-30, 0, 30}, 0, 3, {.accelerate = true, .left = true}},
        {"behind while fast: slow and turn", {0, 0, -40}, 0, 8, {.brake = true, .right = true}},
        {"heading wraps: 350 looks left of 10",
         {std::sin(glm::radians(10.0f)) * 40, 0, std::cos(glm::radians(10.0f)) * 40},
         350,
         7,
         {.right = true}},
        {"close and fast: brake", {0, 0, 3}, 0, 8, {.brake = true}},
        {"arrived while rolling: brake", {0, 0, 0.5f}, 0, 1, {.brake = true}},
        {"arrived and stopped: hold nothing", {0, 0, 0.5f}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(autopilot::driveToward({0, 0, 0}, c.yaw, c.speed, c.target, 1.0f), c.want);
    }
}

TEST(AutopilotSteering, WalkerTurnsOnTheSpotThenWalksAndStopsAtTheTarget) {
    const auto behind = autopilot::walkToward({0, 0, 0}, 0, {0, 0, -10}, 0.3f);
    EXPECT_EQ(behind.forward, 0.0f);
    EXPECT_EQ(std::abs(behind.turn), 1.0f);
    // The bearing is about 6 degrees, small enough to walk at full stick while turning with only
    // part of it.
    const auto slightlyRight = autopilot::walkToward({0, 0, 0}, 0, {1, 0, 10}, 0.3f);
    EXPECT_EQ(slightlyRight.forward, 1.0f);
    EXPECT_GT(slightlyRight.turn, 0.0f);
    EXPECT_LT(slightlyRight.turn, 1.0f);
    const auto there = autopilot::walkToward({0, 0, 0}, 0, {0.1f, 0, 0.1f}, 0.3f);
    EXPECT_EQ(there.forward, 0.0f);
    EXPECT_EQ(there.turn, 0.0f);
}

TEST(AutopilotSteering, YawErrorIsTheShortWayRound) {
    EXPECT_FLOAT_EQ(autopilot::yawError(350, 10), 20);
    EXPECT_FLOAT_EQ(autopilot::yawError(10, 350), -20);
    // 170 - (-170) = 340, and taking off a full turn leaves -20.
    EXPECT_FLOAT_EQ(autopilot::yawError(-170, 170), -20);
    EXPECT_FLOAT_EQ(autopilot::yawError(0, 180), 180);
    EXPECT_NEAR(drive::yawOf(drive::forwardOfYaw(-135)), -135, 1e-4);
}
