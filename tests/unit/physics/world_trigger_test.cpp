// Trigger and collision reports: which pairs report, enter/stay/exit timing, folding, disabling.
#include "world_fixture.h"

using namespace physics;
using namespace physics::test;

namespace {

class PhysicsTriggers : public WorldTest {};

// A Zone is a trigger with no body and a StaticSolid a solid with no body. The other four sit on a
// body, which is kinematic or dynamic as named.
enum class Side { Zone, StaticSolid, KinematicSolid, KinematicTrigger, DynamicSolid, DynamicTrigger };

struct PairCase {
    const char* name;
    Side a, b;
    bool reports;
};

}  // namespace

// Two unit boxes, one of each kind, overlapping; gravity off so nothing drifts apart.
TEST_F(PhysicsTriggers, WhichPairsReport) {
    // The rows follow one rule: a pair reports when at least one side is a trigger and at least
    // one side has a body. Two zones and zone with static solid fail for want of a body, kinematic
    // solid with static solid for want of a trigger.
    const PairCase cases[] = {
        {"zone and kinematic body", Side::Zone, Side::KinematicSolid, true},
        {"zone and dynamic body", Side::Zone, Side::DynamicSolid, true},
        {"kinematic trigger and static solid", Side::KinematicTrigger, Side::StaticSolid, true},
        {"kinematic trigger and kinematic solid", Side::KinematicTrigger, Side::KinematicSolid, true},
        {"dynamic trigger and zone", Side::DynamicTrigger, Side::Zone, true},
        {"two zones without bodies", Side::Zone, Side::Zone, false},
        {"zone and static solid", Side::Zone, Side::StaticSolid, false},
        {"kinematic solid and static solid", Side::KinematicSolid, Side::StaticSolid, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row, so no pair left over from one row can turn up in the next.
        PhysicsWorld w;
        auto make = [&w](Side s, float x) {
            bool hasBody = s != Side::Zone && s != Side::StaticSolid;
            bool kinematic = s == Side::KinematicSolid || s == Side::KinematicTrigger;
            bool trigger = s == Side::Zone || s == Side::KinematicTrigger || s == Side::DynamicTrigger;
            BodyId b = hasBody ? w.createBody({1.0f, kinematic, false, at(x, 0, 0)}) : BodyId{};
            ColliderSettings cs;
            cs.shape = Shape::box(glm::vec3(0.5f));
            cs.body = b;
            // With a body the collider's pose is relative to it, so it stays at the origin and the
            // body carries x. Without one the pose is the collider's own place in the world.
            cs.pose = hasBody ? Pose{} : at(x, 0, 0);
            cs.isTrigger = trigger;
            return w.createCollider(cs);
        };
        ColliderId a = make(c.a, 0.0f);
        // The boxes reach 0.5 each way, so centres 0.6 apart overlap by 0.4.
        ColliderId b = make(c.b, 0.6f);
        const StepReports& r = w.step();
        EXPECT_EQ(has(r.triggerEnter, a, b), c.reports);
        // Holds for the solid pair too: a kinematic and a static solid that overlap give no
        // collision report.
        EXPECT_TRUE(r.collisionEnter.empty());
        // Nothing has moved, so a pair that entered in the first step must now be listed as
        // staying, and a pair that did not report must still be missing.
        w.step();
        EXPECT_EQ(has(w.lastReports().triggerStay, a, b), c.reports);
    }
}

TEST_F(PhysicsTriggers, KinematicBodyMovedThroughAZoneEntersStaysExits) {
    ColliderId z = zone(at(0, 0, 0));
    auto [b, box] = kinematicBox(at(-5, 0, 0));
    std::vector<char> timeline;  // e, s, x or . per step
    for (int i = 0; i <= 100; ++i) {
        // Step i puts the body at x = -5 + 0.1 * i, so step 35 is x = -1.5 and step 65 is x = 1.5.
        world.setBodyPose(b, at(-5.0f + 0.1f * static_cast<float>(i), 0, 0));
        const StepReports& r = world.step();
        char c = '.';
        if (has(r.triggerEnter, z, box)) c = 'e';
        // A '?' marks a step that lists the pair in two reports at once. No check below accepts
        // one, so enter, stay and exit must exclude each other within a step.
        if (has(r.triggerStay, z, box)) c = c == '.' ? 's' : '?';
        if (has(r.triggerExit, z, box)) c = c == '.' ? 'x' : '?';
        timeline.push_back(c);
    }
    // Overlap from x = -1.5 (step 35) until x = 1.5 (step 65); the exit comes a little past
    // the far edge, once Bullet drops its near contact points.
    std::string s(timeline.begin(), timeline.end());
    EXPECT_EQ(s.find_first_not_of('.'), 35u) << s;
    EXPECT_EQ(s[35], 'e') << s;
    size_t exit = s.find('x');
    // Has to stop the test here: with npos, exit - 36 below would be a huge string length.
    ASSERT_NE(exit, std::string::npos) << s;
    EXPECT_GE(exit, 65u);
    EXPECT_LE(exit, 66u);
    // Every step between enter and exit must be a stay, without a gap. With the exit at step 66
    // that is 30 of them, steps 36 to 65.
    EXPECT_EQ(s.substr(36, exit - 36), std::string(exit - 36, 's')) << s;
    // After the exit the pair stays silent up to the last step, with no second enter or exit.
    EXPECT_EQ(s.find_first_not_of('.', exit + 1), std::string::npos) << s;
}

TEST_F(PhysicsTriggers, ParkedKinematicMachineKeepsStayingInAZone) {
    ColliderId z = zone(at(0, 0, 0), glm::vec3(3.0f));
    auto [b, box] = kinematicBox(at(0, 0, 0));  // fully inside
    // Takes up the enter report, so that each of the 200 steps counted below should be a stay.
    world.step();
    int stays = 0;
    for (int i = 0; i < 200; ++i) stays += has(world.step().triggerStay, z, box);
    EXPECT_EQ(stays, 200);
    (void)b;
}

TEST_F(PhysicsTriggers, BodyWithTwoCollidersReportsOncePerColliderPair) {
    ColliderId z = zone(at(0, 0, 0), glm::vec3(2.0f));
    // Starts well away from the zone, so the first step sees no overlap and the move to the origin
    // brings both colliders in during the same step.
    BodyId b = body(at(-10, 0, 0), true);
    ColliderId front = collider(b, Shape::box(glm::vec3(0.5f)), at(0.5f, 0, 0), false);
    ColliderId back = collider(b, Shape::sphere(0.5f), at(-0.5f, 0, 0), false);
    world.step();
    world.setBodyPose(b, at(0, 0, 0));
    const StepReports& r = world.step();
    // Comparing whole vectors also fixes the order, front before back, and rules out any extra
    // pair.
    EXPECT_EQ(r.triggerEnter, (std::vector<ColliderPair>{makePair(z, front), makePair(z, back)}));
    world.step();
    EXPECT_EQ(world.lastReports().triggerStay.size(), 2u);
}

TEST_F(PhysicsTriggers, ColliderOffsetInsideItsBodyDecidesTheOverlap) {
    ColliderId z = zone(at(5, 0, 0));
    BodyId b = body(at(0, 0, 0), true);
    // The body stands at the origin, 5 away from the zone. Only the collider's own offset puts the
    // box at x = 5.
    ColliderId arm = collider(b, Shape::box(glm::vec3(0.5f)), at(5, 0, 0), false);  // reaches the zone
    EXPECT_TRUE(has(world.step().triggerEnter, z, arm));

    // The body has not moved; changing the collider's pose within it is enough to end the overlap
    // and give an exit.
    world.setColliderPose(arm, at(0, 0, 0));  // pulled back in
    EXPECT_TRUE(has(world.step().triggerExit, z, arm));
}

// The box and the two trigger spheres all overlap, which would report if they belonged to
// different bodies. The second step is there to catch a stay that had no enter before it.
TEST_F(PhysicsTriggers, PartsOfOneBodyNeverReportEachOther) {
    BodyId b = body(at(0, 0, 0), true);
    collider(b, Shape::box(glm::vec3(1.0f)), {}, false);
    collider(b, Shape::sphere(0.5f), {}, true);
    collider(b, Shape::sphere(0.5f), at(0.2f, 0, 0), true);
    EXPECT_TRUE(world.step().empty());
    EXPECT_TRUE(world.step().empty());
}

TEST_F(PhysicsTriggers, DisablingAColliderReportsExitAndSilencesIt) {
    ColliderId z = zone(at(0, 0, 0));
    auto [b, box] = kinematicBox(at(0, 0, 0));
    world.step();
    world.setEnabled(z, false);
    EXPECT_TRUE(has(world.step().triggerExit, z, box));
    // The exit is given once; while the zone is off there is neither another exit nor a stay.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(world.step().empty());

    // Nothing has moved, but the pair ended when the zone went off, so it begins again with an
    // enter and not a stay.
    world.setEnabled(z, true);
    EXPECT_TRUE(has(world.step().triggerEnter, z, box));
    world.setEnabled(box, false);  // the body's side this time
    EXPECT_TRUE(has(world.step().triggerExit, z, box));
    (void)b;
}

TEST_F(PhysicsTriggers, DestroyingAColliderEndsItsPairsSilently) {
    ColliderId z = zone(at(0, 0, 0));
    auto [b, box] = kinematicBox(at(0, 0, 0));
    world.step();
    // Unlike setEnabled(false), which gives an exit on the next step, destroying a collider drops
    // its pair with no report at all.
    world.destroyCollider(box);
    EXPECT_TRUE(world.step().empty());
    EXPECT_TRUE(world.triggerPairs().empty());
    (void)z;
    (void)b;
}

TEST_F(PhysicsTriggers, SwitchingKinematicInsideAZoneKeepsThePair) {
    ColliderId z = zone(at(0, 0, 0), glm::vec3(3.0f));
    BodyId b = body(at(0, 0, 0), false, false);
    ColliderId box = collider(b, Shape::box(glm::vec3(0.5f)), {}, false);
    EXPECT_TRUE(has(world.step().triggerEnter, z, box));
    for (int i = 0; i < 4; ++i) {
        // Goes kinematic, dynamic, kinematic, dynamic, one step each. The overlap must carry on
        // through each switch as a plain stay, with no exit and new enter.
        world.setKinematic(b, i % 2 == 0);
        const StepReports& r = world.step();
        EXPECT_TRUE(has(r.triggerStay, z, box));
        EXPECT_TRUE(r.triggerEnter.empty());
        EXPECT_TRUE(r.triggerExit.empty());
    }
}

TEST_F(PhysicsTriggers, MachineTriggerFindsStaticSolidsAndFollowsItsFallingBody) {
    // A dynamic body carries a trigger below it; it falls past a static solid ledge.
    ColliderId ledge = collider({}, Shape::box({0.5f, 0.5f, 0.5f}), at(3, 0, 0), false);
    BodyId b = body(at(0, 5, 0), false);
    collider(b, Shape::sphere(0.25f), {}, false);
    // The sensor is 3 to the side of the body, straight above the ledge, so the body's own sphere
    // falls past at x = 0 without touching it. Sensor and ledge both reach 0.5 up and down, so
    // they overlap while the body is between y = 1 and y = -1.
    ColliderId sensor = collider(b, Shape::box(glm::vec3(0.5f)), at(3, 0, 0), true);
    bool entered = false, exited = false;
    for (int i = 0; i < 100; ++i) {
        const StepReports& r = world.step();
        entered |= has(r.triggerEnter, sensor, ledge);
        // An exit counts only once an enter has been seen.
        exited |= entered && has(r.triggerExit, sensor, ledge);
    }
    EXPECT_TRUE(entered);
    EXPECT_TRUE(exited);
}

TEST_F(PhysicsTriggers, SleepingBodyInAZoneStillStays) {
    // The floor's top is at y = 0, so the box below, centred at 0.5, starts at rest on it and has
    // nothing to keep it awake.
    collider({}, Shape::box({10, 0.5f, 10}), at(0, -0.5f, 0), false);
    ColliderId z = zone(at(0, 1, 0), glm::vec3(2.0f));
    BodyId b = body(at(0, 0.5f, 0), false);
    ColliderId box = collider(b, Shape::box(glm::vec3(0.5f)), {}, false);
    steps(400);  // long past Bullet's two seconds to sleep
    EXPECT_TRUE(has(world.step().triggerStay, z, box));
}

TEST_F(PhysicsTriggers, EveryShapeKindIsSeenByAZone) {
    // The flat hull has all its points at y = 0, so a shape with no thickness has to be found as
    // well.
    const std::pair<const char*, Shape> shapes[] = {
        {"box", Shape::box({0.3f, 0.3f, 0.3f})},
        {"sphere", Shape::sphere(0.3f)},
        {"capsule along x", Shape::capsule(0.2f, 2.0f, 0)},
        {"convex hull",
         Shape::convexHull({{-0.3f, -0.3f, -0.3f}, {0.6f, -0.3f, -0.3f}, {-0.3f, 0.6f, -0.3f}, {-0.3f, -0.3f, 0.6f}})},
        {"flat hull", Shape::convexHull({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}})},
    };
    for (const auto& [name, shape] : shapes) {
        SCOPED_TRACE(name);
        PhysicsWorld w;
        ColliderSettings zs;
        zs.shape = Shape::box(glm::vec3(0.5f));
        zs.pose = at(0, 0, 0);
        zs.isTrigger = true;
        ColliderId z = w.createCollider(zs);
        // Starts 3 away along z, clear of the zone for each shape, so the enter further down can
        // only come from the move.
        BodyId b = w.createBody({1, true, false, at(0, 0, 3)});
        ColliderSettings cs;
        cs.shape = shape;
        cs.body = b;
        ColliderId c = w.createCollider(cs);
        EXPECT_TRUE(w.step().empty());
        // At x = 0.6 the small box and the sphere reach back to x = 0.3, past the zone's face at
        // 0.5.
        w.setBodyPose(b, at(0.6f, 0.2f, 0.1f));  // the shape pokes into the zone's +x face
        EXPECT_TRUE(has(w.step().triggerEnter, z, c));
    }
}

TEST_F(PhysicsTriggers, SolidPairsThatStartTouchingReportCollisionEnter) {
    BodyId a = body(at(-3, 0, 0), false, false);
    ColliderId ca = collider(a, Shape::sphere(0.5f), {}, false);
    BodyId b = body(at(3, 0, 0), false, false);
    ColliderId cb = collider(b, Shape::sphere(0.5f), {}, false);
    // The spheres' surfaces start 5 apart and close at 10 a second, so they meet after about half
    // a second.
    world.setLinearVelocity(a, {5, 0, 0});
    world.setLinearVelocity(b, {-5, 0, 0});
    int enters = 0;
    for (int i = 0; i < 50; ++i) {
        const StepReports& r = world.step();
        // Counted and not just noted, since the one hit must give exactly one enter over the whole
        // run.
        enters += has(r.collisionEnter, ca, cb);
        EXPECT_TRUE(r.triggerEnter.empty());
    }
    EXPECT_EQ(enters, 1);
    EXPECT_LT(world.linearVelocity(a).x, 0.0f);  // they bounced apart
}
