// Bodies: gravity, kinematic switching, velocities, run-time creation, resting on the ground.
#include <cmath>

#include "world_fixture.h"

using namespace physics;
using namespace physics::test;

namespace {

// The expected falls below are worked out from this value, so it must match the gravity the world
// applies.
constexpr float kG = 9.81f;

class PhysicsBodies : public WorldTest {};

}  // namespace

TEST_F(PhysicsBodies, SphereFallsUnderGravity) {
    BodyId b = body(at(0, 10, 0), false);
    collider(b, Shape::sphere(0.5f), {}, false);
    steps(50);  // one second
    // Bullet integrates velocity first, then position (semi-implicit Euler).
    float dropped = kG * 0.02f * 0.02f * (50.0f * 51.0f / 2.0f);
    // After step n the speed is kG * 0.02 * n, so the fall sums 1 to 50: 9.81 * 0.0004 * 1275 is
    // about 5.003 m. The continuous formula gives 4.905 m, and the tolerance is tight enough to
    // tell the two apart.
    EXPECT_NEAR(world.bodyPose(b).position.y, 10.0f - dropped, 1e-3f);
    EXPECT_NEAR(world.linearVelocity(b).y, -kG, 1e-3f);
}

TEST_F(PhysicsBodies, WithoutGravityOrWhenKinematicABodyKeepsItsPlace) {
    BodyId floating = body(at(0, 5, 0), false, /*gravity*/ false);
    auto [held, unused] = kinematicBox(at(3, 5, 0));
    steps(25);
    EXPECT_NEAR(world.bodyPose(floating).position.y, 5.0f, 1e-5f);
    EXPECT_NEAR(world.bodyPose(held).position.y, 5.0f, 1e-5f);

    // Ten steps from rest drop it 9.81 * 0.0004 * 55, about 0.22 m, which clears the 4.9 bound.
    world.setUseGravity(floating, true);
    steps(10);
    EXPECT_LT(world.bodyPose(floating).position.y, 4.9f);
}

TEST_F(PhysicsBodies, VelocityMovesADynamicBodyButNotAKinematicOne) {
    BodyId b = body(at(0, 0, 0), false, false);
    world.setLinearVelocity(b, {2, 0, 0});
    // One radian per second for one second turns it by about 1 rad, well past the 0.5 checked.
    world.setAngularVelocity(b, {0, 1, 0});
    steps(50);
    EXPECT_NEAR(world.bodyPose(b).position.x, 2.0f, 1e-3f);
    EXPECT_GT(std::abs(glm::angle(world.bodyPose(b).rotation)), 0.5f);

    auto [k, unused] = kinematicBox(at(0, 0, 5));
    world.setLinearVelocity(k, {2, 0, 0});
    steps(10);
    EXPECT_NEAR(world.bodyPose(k).position.x, 0.0f, 1e-5f);
}

TEST_F(PhysicsBodies, KinematicFollowsItsSetPoseAndPushesDynamicBodies) {
    auto [pusher, unused] = kinematicBox(at(-2, 0.5f, 0));
    collider({}, Shape::box({20, 0.5f, 20}), at(0, -0.5f, 0), false);  // ground
    BodyId crate = body(at(0, 0.5f, 0), false);
    collider(crate, Shape::box(glm::vec3(0.5f)), {}, false);
    steps(10);
    for (int i = 1; i <= 100; ++i) {  // 2 m/s along x
        // The pose is set before each step, 0.04 m further on, so the world sees 0.04 / 0.02 = 2
        // m/s even though no velocity is ever set.
        world.setBodyPose(pusher, at(-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0));
        world.step();
    }
    EXPECT_NEAR(world.bodyPose(pusher).position.x, 2.0f, 1e-5f);
    EXPECT_GT(world.bodyPose(crate).position.x, 2.5f);  // pushed ahead of the pusher's face
    EXPECT_NEAR(world.linearVelocity(pusher).x, 2.0f, 1e-3f);
}

TEST_F(PhysicsBodies, SwitchingKinematicHoldsAndReleases) {
    BodyId b = body(at(0, 10, 0), false);
    collider(b, Shape::box(glm::vec3(0.5f)), {}, false);
    steps(10);
    // By now the body falls at about 1.96 m/s; the check after release shows that this speed is
    // dropped, not given back.
    world.setKinematic(b, true);
    EXPECT_TRUE(world.isKinematic(b));
    float heldAt = world.bodyPose(b).position.y;
    steps(25);
    EXPECT_FLOAT_EQ(world.bodyPose(b).position.y, heldAt);

    world.setKinematic(b, false);
    EXPECT_EQ(world.linearVelocity(b), glm::vec3(0.0f));  // released at rest
    steps(1);
    EXPECT_NEAR(world.linearVelocity(b).y, -kG * 0.02f, 1e-4f);
    steps(24);
    // 25 steps from rest fall about 1.28 m; a hold that leaked into them would leave it short of
    // the 1 m asked for.
    EXPECT_LT(world.bodyPose(b).position.y, heldAt - 1.0f);
}

TEST_F(PhysicsBodies, BodyAddedAtRunTimeFalls) {
    ColliderId rock = collider({}, Shape::box(glm::vec3(0.5f)), at(0, 3, 0), false);
    steps(20);
    EXPECT_EQ(world.colliderWorldPose(rock).position.y, 3.0f);

    BodyId b = body(world.colliderWorldPose(rock), false);
    // The body was created at the collider's own world pose, so an empty local pose keeps the rock
    // where it stands.
    world.attachCollider(rock, b, {});
    steps(25);
    EXPECT_LT(world.bodyPose(b).position.y, 2.0f);
    EXPECT_LT(world.colliderWorldPose(rock).position.y, 2.0f);
}

TEST_F(PhysicsBodies, DroppedBoxRestsOnTheGroundAndReportsOneCollision) {
    ColliderId ground = collider({}, Shape::box({10, 0.5f, 10}), at(0, -0.5f, 0), false);
    BodyId b = body(at(0, 2, 0), false);
    ColliderId box = collider(b, Shape::box(glm::vec3(0.5f)), {}, false);
    int enters = 0;
    // Adds one for each step that reports the pair, so a total of 1 means that lying on the ground
    // for the rest of the six seconds is not reported as a new collision.
    for (int i = 0; i < 300; ++i) enters += has(world.step().collisionEnter, box, ground);
    EXPECT_EQ(enters, 1);
    EXPECT_NEAR(world.bodyPose(b).position.y, 0.5f, 0.02f);
    EXPECT_TRUE(has(world.contactPairs(), box, ground));
}

TEST_F(PhysicsBodies, DestroyingABodyLeavesItsCollidersStaticInPlace) {
    BodyId b = body(at(0, 10, 0), false);
    ColliderId c = collider(b, Shape::sphere(0.5f), at(1, 0, 0), false);
    steps(10);
    // Taken after ten steps of falling, so the collider must stay where the body had carried it,
    // not return to where it was created.
    Pose before = world.colliderWorldPose(c);
    world.destroyBody(b);
    EXPECT_FALSE(world.exists(b));
    EXPECT_FALSE(world.bodyOf(c));
    steps(10);
    EXPECT_EQ(world.colliderWorldPose(c).position, before.position);
}

TEST_F(PhysicsBodies, StaleIdsAreHarmless) {
    BodyId b = body(at(0, 0, 0), false);
    ColliderId c = collider(b, Shape::sphere(1), {}, false);
    world.destroyCollider(c);
    world.destroyBody(b);
    world.setKinematic(b, true);
    world.setBodyPose(b, at(1, 1, 1));
    world.setEnabled(c, false);
    world.attachCollider(c, b, {});
    // The pose set above was (1, 1, 1), so reading zero shows that the write to the destroyed body
    // had no effect.
    EXPECT_EQ(world.bodyPose(b).position, glm::vec3(0.0f));
    EXPECT_FALSE(world.isEnabled(c));
    EXPECT_TRUE(world.step().empty());
}
