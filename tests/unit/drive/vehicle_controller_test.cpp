// The machine's drive: throttle, brake/reverse and steering on a rigid body; frozen bodies stay.
#include "drive_scene.h"

using namespace drive::test;

TEST(VehicleController, ThrottleDrivesForwardUpToTopSpeedAndCoastsToAStop) {
    MachineOnGround m;
    m.world.seconds(0.5f);  // settle on the ground
    const glm::vec3 start = m.position();
    m.drive(1, 0, 0, 4.0f);
    EXPECT_NEAR(m.vehicle().speed(), m.vehicle().maxSpeed, 1e-3f);
    const glm::vec3 moved = m.position() - start;
    EXPECT_GT(moved.z, 15.0f);          // it rolled along its heading (+z) ...
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);  // ... in a straight line
    EXPECT_NEAR(m.heading(), 0.0f, 0.1f);
    EXPECT_NEAR(m.body().velocity().z, m.vehicle().maxSpeed, 0.3f);  // physics carries it
    m.drive(0, 0, 0, 5.0f);
    EXPECT_EQ(m.vehicle().speed(), 0.0f);
    const glm::vec3 rest = m.position();
    m.world.seconds(1.0f);
    EXPECT_LT(glm::distance(m.position(), rest), 0.02f);
}

TEST(VehicleController, BrakeStopsAMovingMachineThenReversesIt) {
    MachineOnGround m;
    m.world.seconds(0.5f);
    m.drive(1, 0, 0, 1.0f);
    const float before = m.vehicle().speed();
    ASSERT_GT(before, 4.0f);
    m.drive(0, 1, 0, 0.2f);
    EXPECT_LT(m.vehicle().speed(), before);
    EXPECT_GE(m.vehicle().speed(), 0.0f);  // braking never jumps straight into reverse
    m.drive(0, 1, 0, 4.0f);
    EXPECT_NEAR(m.vehicle().speed(), -m.vehicle().maxReverse, 1e-3f);
    const float z = m.position().z;
    m.drive(0, 1, 0, 1.0f);
    EXPECT_LT(m.position().z, z - 2.0f);  // rolling backward
}

TEST(VehicleController, SteeringTurnsOnlyWhileRollingAndFlipsInReverse) {
    struct Case {
        const char* what;
        float throttle, brake, steer;
        float turn;  // expected sign of the heading change: +1 right, -1 left, 0 none
    };
    const Case cases[] = {
        {"forward, right", 1, 0, +1, +1},
        {"forward, left", 1, 0, -1, -1},
        {"standing, right", 0, 0, +1, 0},
        {"reversing, right", 0, 1, +1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MachineOnGround m;
        m.world.seconds(0.5f);
        if (c.brake > 0) m.drive(0, 1, 0, 2.0f);  // get rolling backward first
        const float before = m.heading();
        m.drive(c.throttle, c.brake, c.steer, 1.5f);
        const float change = m.heading() - before;
        if (c.turn == 0) EXPECT_NEAR(change, 0.0f, 0.01f);
        else EXPECT_GT(change * c.turn, 20.0f);
        EXPECT_NEAR(m.machine->transform().up().y, 1.0f, 1e-3f);  // kept upright while turning
    }
}

TEST(VehicleController, AFrozenMachineStaysPutAndStartsFromRestWhenReleased) {
    MachineOnGround m;
    m.world.seconds(0.5f);
    m.drive(1, 0, 0, 1.0f);
    m.body().setKinematic(true);  // a task step holds the machine
    const glm::vec3 held = m.position();
    m.drive(1, 0, 1, 2.0f);
    EXPECT_EQ(m.position(), held);
    EXPECT_EQ(m.vehicle().speed(), 0.0f);
    m.body().setKinematic(false);
    m.drive(0, 0, 0, 0.5f);
    EXPECT_LT(glm::distance(m.position(), held), 0.05f);  // no stored speed to lurch off with
}

TEST(VehicleController, StandsStillWhileGameTimeIsFrozen) {
    MachineOnGround m;
    m.world.seconds(0.5f);
    m.drive(1, 0, 0, 1.0f);
    m.world.engine.time().timeScale = 0.0f;
    const glm::vec3 at = m.position();
    const float speed = m.vehicle().speed();
    m.drive(1, 0, 1, 1.0f);
    EXPECT_EQ(m.position(), at);
    EXPECT_EQ(m.vehicle().speed(), speed);
}
