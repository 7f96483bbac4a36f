#include <gtest/gtest.h>

#include "world_fixture.h"

using namespace physics;
using namespace physics::test;

// The chase camera sweeps from the machine to its eye: only the fixed world may stop it, so
// a wall or the ground pulls it in while zones, loads and the machine itself never do.
TEST_F(WorldTest, SphereCastStopsAtTheFixedWorldOnly) {
    collider({}, Shape::box({0.5f, 5, 5}), at(5, 0, 0), false);  // a wall at x 4.5..5.5
    zone(at(2, 0, 0));                                           // a zone on the way
    kinematicBox(at(1, 0, 0));                                   // a held machine
    BodyId load = body(at(3, 0, 0), false, false);
    collider(load, Shape::box(glm::vec3(0.5f)), {}, false);
    TerrainSettings ground{3, 3, 10.0f, {-10, -3, -10}, std::vector<float>(9, 0.0f)};  // flat at y -3
    world.createTerrain(ground);

    struct Case {
        glm::vec3 to;
        float expected;  // fraction of the way
    } cases[] = {
        {{10, 0, 0}, 0.4f},    // the wall: touches at x 4.5 - 0.5 = 4
        {{0, 0, 10}, 1.0f},    // clear
        {{0, -10, 0}, 0.25f},  // the ground: touches at y -3 + 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x + c.to.z);
        EXPECT_NEAR(world.sphereCast({0, 0, 0}, c.to, 0.5f), c.expected, 0.02f);
    }
    EXPECT_EQ(world.sphereCast({0, 0, 0}, {0, 0, 0}, 0.5f), 1.0f);
}
