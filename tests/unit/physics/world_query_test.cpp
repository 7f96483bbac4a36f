#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "world_fixture.h"

using namespace physics;
using namespace physics::test;

namespace {
// The same numbers on every machine: next(lo, hi) draws evenly from [lo, hi).
struct Draws {
    unsigned seed;
    float operator()(float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
};
}  // namespace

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

// A camera at rest asks the same sweep frame after frame and gets the last answer back; any
// change to the fixed world in between must be seen by the next one.
TEST_F(WorldTest, ARepeatedSphereCastSeesEveryChangeToTheFixedWorld) {
    const glm::vec3 from(0, 0, 0), to(10, 0, 0);
    ColliderId wall = collider({}, Shape::box({0.5f, 5, 5}), at(5, 0, 20), false);  // off the way
    ASSERT_EQ(world.sphereCast(from, to, 0.5f), 1.0f);
    world.setColliderPose(wall, at(5, 0, 0));  // moved into the way
    EXPECT_NEAR(world.sphereCast(from, to, 0.5f), 0.4f, 0.02f);
    world.setEnabled(wall, false);
    EXPECT_EQ(world.sphereCast(from, to, 0.5f), 1.0f);
    world.setEnabled(wall, true);
    EXPECT_NEAR(world.sphereCast(from, to, 0.5f), 0.4f, 0.02f);
    world.setShape(wall, Shape::box({2.5f, 5, 5}));  // now x 2.5..7.5
    EXPECT_NEAR(world.sphereCast(from, to, 0.5f), 0.2f, 0.02f);
    world.destroyCollider(wall);
    EXPECT_EQ(world.sphereCast(from, to, 0.5f), 1.0f);
    // Ground rising across the way (y -5 at x 0 to 15 at x 20), then taken away again.
    TerrainId ground = world.createTerrain({3, 3, 20.0f, {-20, -5, -20}, {0, 0, 20, 0, 0, 20, 0, 0, 20}});
    EXPECT_NEAR(world.sphereCast(from, to, 0.5f), 0.4f, 0.1f);
    world.destroyTerrain(ground);
    EXPECT_EQ(world.sphereCast(from, to, 0.5f), 1.0f);
    // Bodies are never hit, however they move.
    auto [machine, hull] = kinematicBox(at(5, 0, 0));
    (void)hull;
    world.setBodyPose(machine, at(6, 0, 0), true);
    steps(1);
    EXPECT_EQ(world.sphereCast(from, to, 0.5f), 1.0f);
}

// Sweeps high above the land skip its cells; one lone hill anywhere under a sweep, on a block's
// edge or in the middle of one, must still stop a sweep that passes through it.
TEST_F(WorldTest, ASphereCastMeetsALoneHillWhereverItStands) {
    constexpr int kSamples = 21;
    constexpr float kCell = 2.0f;
    for (int hx : {1, 2, 3, 4, 7, 8, 9, 16}) {
        for (int hz : {1, 2, 8, 9}) {
            PhysicsWorld land;
            std::vector<float> heights(kSamples * kSamples, 0.0f);
            heights[static_cast<size_t>(hz * kSamples + hx)] = 6.0f;  // one sample raised 6 m
            land.createTerrain({kSamples, kSamples, kCell, {0, 0, 0}, heights});
            const glm::vec3 peak(static_cast<float>(hx) * kCell, 0.0f, static_cast<float>(hz) * kCell);
            SCOPED_TRACE(testing::Message() << "hill at sample " << hx << ", " << hz);
            // First a sweep over flat land at the far side: what it learnt of the land there
            // must not hide the hill from the sweeps that follow.
            const glm::vec3 far(peak.x < 20.0f ? 36.0f : 4.0f, 3.0f, peak.z < 20.0f ? 36.0f : 4.0f);
            EXPECT_EQ(land.sphereCast(far - glm::vec3(5, 0, 0), far + glm::vec3(5, 0, 0), 0.3f), 1.0f);
            // Along x and along z, through the hill at 3 m, then 2 m above its top.
            for (const glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)}) {
                const glm::vec3 from = peak - dir * 5.0f + glm::vec3(0, 3, 0), to = peak + dir * 5.0f + glm::vec3(0, 3, 0);
                EXPECT_LT(land.sphereCast(from, to, 0.3f), 0.9f);
                EXPECT_EQ(land.sphereCast(from + glm::vec3(0, 5.3f, 0), to + glm::vec3(0, 5.3f, 0), 0.3f), 1.0f);
            }
        }
    }
}

// Sweeps take shortcuts (answers kept, the land met apart with the triangles the ball passes
// well clear of left out); each answer must be the one Bullet gives for the whole world, bit
// for bit, over rolling land with rock on it, for sweeps high and low, short and long.
TEST(WorldQuery, SweepShortcutsGiveBulletsOwnAnswersBitForBit) {
    constexpr int kSamples = 33;
    std::vector<float> heights(kSamples * kSamples);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            heights[static_cast<size_t>(z * kSamples + x)] =
                2.5f * std::sin(static_cast<float>(x) * 0.45f) * std::cos(static_cast<float>(z) * 0.3f) +
                (x == 16 && z == 16 ? 6.0f : 0.0f);
    PhysicsWorld fast, full;
    for (PhysicsWorld* w : {&fast, &full}) {
        w->createTerrain({kSamples, kSamples, 4.0f, {-64, -1, -64}, heights});
        ColliderSettings rock;
        rock.shape = Shape::box({3, 4, 2});
        rock.pose = at(10, 2, -8);
        w->createCollider(rock);
    }
    full.useSweepShortcuts(false);
    Draws next{12345};
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 from(next(-60, 60), next(-2, 9), next(-60, 60));
        const glm::vec3 to = from + glm::vec3(next(-20, 20), next(-8, 8), next(-20, 20));
        const float radius = next(0.05f, 0.6f);
        const float expected = full.sphereCast(from, to, radius);
        SCOPED_TRACE(testing::Message() << "sweep " << i);
        EXPECT_EQ(fast.sphereCast(from, to, radius), expected);
        EXPECT_EQ(fast.sphereCast(from, to, radius), expected) << "asked again";
        hits += expected < 1.0f ? 1 : 0;
    }
    EXPECT_GT(hits, 100) << "the sweeps meet the land and the rock often enough to tell";
    EXPECT_LT(hits, 380);
}

// A moving camera sweeps a little further on each frame: the fixed colliders near its way are
// kept between frames. Gliding past and through rock (one of them moved on the way, a zone
// moved every frame beside it), every answer must still be Bullet's own for the whole world.
TEST(WorldQuery, AGlidingSweepAmongRockGetsBulletsOwnAnswersBitForBit) {
    const struct {
        glm::vec3 at, half;
    } rocks[] = {{{6, 0, 0}, {1, 2, 1}}, {{-4, 1, 5}, {0.5f, 3, 2}}, {{0, -1, -7}, {4, 0.5f, 0.5f}}, {{12, 0, 9}, {2, 2, 2}}};
    PhysicsWorld fast, full;
    std::vector<ColliderId> fastRocks, fullRocks;
    for (PhysicsWorld* w : {&fast, &full}) {
        w->createTerrain({9, 9, 5.0f, {-20, -3, -20}, std::vector<float>(81, 0.0f)});
        for (const auto& r : rocks) {
            ColliderSettings rock;
            rock.shape = Shape::box(r.half);
            rock.pose = at(r.at.x, r.at.y, r.at.z);
            (w == &fast ? fastRocks : fullRocks).push_back(w->createCollider(rock));
        }
    }
    ColliderSettings zone;
    zone.shape = Shape::box(glm::vec3(1.0f));
    zone.isTrigger = true;
    const ColliderId fastZone = fast.createCollider(zone);
    full.useSweepShortcuts(false);
    int hits = 0, clear = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const float a = static_cast<float>(frame) * 0.012f;
        // A pivot circling the rock field, its eye swinging round and up and down behind it.
        const glm::vec3 pivot(9.0f * std::cos(a), 0.5f + std::sin(a * 3.0f), 9.0f * std::sin(a));
        const glm::vec3 eye = pivot + glm::vec3(5.0f * std::cos(a * 2.3f), 1.5f * std::sin(a * 1.7f), 5.0f * std::sin(a * 2.3f));
        fast.setColliderPose(fastZone, at(eye.x, eye.y, eye.z));  // never met by a sweep
        if (frame == 300)  // the first rock moves onto the camera's way
            for (auto [w, id] : {std::pair{&fast, fastRocks[0]}, std::pair{&full, fullRocks[0]}})
                w->setColliderPose(id, at(pivot.x, pivot.y, pivot.z + 3.0f));
        const float expected = full.sphereCast(pivot, eye, 0.3f);
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(fast.sphereCast(pivot, eye, 0.3f), expected);
        (expected < 1.0f ? hits : clear) += 1;
    }
    EXPECT_GT(hits, 60) << "the way meets rock often enough to tell";
    EXPECT_GT(clear, 60);
}

// Near rock a sweep asks Bullet about each fixed collider on its way itself, leaving out those
// whose boxes its line passes clear of. Through a field of turned boxes, balls, capsules and
// hulls, with sweeps along one axis, in a plane and slanting, starting inside rock and ending
// just short of it, every answer must be the one Bullet's own sweep of the whole world gives.
TEST(WorldQuery, SweepsAmongRockOfEveryShapeGetBulletsOwnAnswersBitForBit) {
    const glm::quat turned = glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 2, 0.5f)));
    const Shape hull = Shape::convexHull({{-1, 0, -1}, {1.5f, 0, -0.5f}, {0, 0, 1.2f}, {0.2f, 1.8f, 0.1f}});
    const struct {
        Shape shape;
        Pose pose;
    } rocks[] = {
        {Shape::box({1, 1.5f, 0.6f}), {{3, 0.5f, 0}, turned}},
        {Shape::box({0.4f, 0.4f, 3}), at(-2, 0.4f, 1)},
        {Shape::sphere(0.8f), at(0, 1, 4)},
        {Shape::capsule(0.5f, 3, 0), {{-3, 1, -3}, turned}},
        {hull, {{1, 0, -4}, glm::conjugate(turned)}},
        {Shape::box(glm::vec3(0.3f)), at(0.8f, 0.3f, 0.8f)},
    };
    PhysicsWorld fast, full;
    for (PhysicsWorld* w : {&fast, &full}) {
        w->createTerrain({9, 9, 4.0f, {-16, -0.5f, -16}, std::vector<float>(81, 0.0f)});
        for (const auto& r : rocks) {
            ColliderSettings rock;
            rock.shape = r.shape;
            rock.pose = r.pose;
            w->createCollider(rock);
        }
    }
    full.useSweepShortcuts(false);
    Draws next{777};
    int hits = 0, clear = 0;
    for (int i = 0; i < 1500; ++i) {
        const glm::vec3 from(next(-6, 6), next(-0.2f, 3), next(-6, 6));
        glm::vec3 way(next(-9, 9), next(-3, 3), next(-9, 9));
        if (i % 3 == 1) way[static_cast<int>(next(0, 2.99f))] = 0.0f;  // level, or square to an axis
        if (i % 3 == 2) way = glm::vec3(0.0f), way[i % 2 == 0 ? 0 : 2] = next(-9, 9);  // along one axis
        const float radius = next(0.05f, 0.6f);
        const float expected = full.sphereCast(from, from + way, radius);
        SCOPED_TRACE(testing::Message() << "sweep " << i);
        EXPECT_EQ(fast.sphereCast(from, from + way, radius), expected);
        (expected < 1.0f ? hits : clear) += 1;
    }
    EXPECT_GT(hits, 300) << "the sweeps meet rock often enough to tell";
    EXPECT_GT(clear, 300);
}

// Only what a sweep can meet moves the fixed world's count: a zone or a trigger riding on a
// machine is placed every step, and counting those would throw every kept answer away.
TEST_F(WorldTest, OnlySolidsWithoutABodyAndTheLandMoveTheFixedWorld) {
    const ColliderId wall = collider({}, Shape::box({0.5f, 5, 5}), at(5, 0, 20), false);
    const ColliderId area = zone(at(2, 0, 0));
    const BodyId machine = kinematicBox(at(0, 0, 0)).first;  // a plain name: the cases' lambdas capture it
    const ColliderId sensor = collider(machine, Shape::box(glm::vec3(1.0f)), at(0, 1, 0), true);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"zone placed", [&] { world.setColliderPose(area, at(3, 0, 0)); }, false},
        {"zone off and on", [&] { world.setEnabled(area, false), world.setEnabled(area, true); }, false},
        {"machine's trigger placed", [&] { world.setColliderPose(sensor, at(0, 2, 0)); }, false},
        {"machine moved", [&] { world.setBodyPose(machine, at(1, 0, 0), true), world.step(); }, false},
        {"wall placed", [&] { world.setColliderPose(wall, at(5, 0, 0)); }, true},
        {"wall off", [&] { world.setEnabled(wall, false); }, true},
        {"wall on", [&] { world.setEnabled(wall, true); }, true},
        {"zone made solid", [&] { world.setTrigger(area, false); }, true},
        {"land made", [&] { world.createTerrain({3, 3, 10.0f, {-10, -3, -10}, std::vector<float>(9, 0.0f)}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = world.fixedGeneration();
        c.change();
        EXPECT_EQ(world.fixedGeneration() != before, c.moves);
    }
}
