// placeOverlapping: the scenario runner's `enter OBJECT ZONE`.
#include <gtest/gtest.h>

#include "platform/physics/placement.h"
#include "report_recorder.h"

using namespace physics::test;

namespace {

// A dynamic machine whose trigger sensor hangs off a child, a zone, and a bare object.
struct Site {
    std::vector<std::string> log;
    Object *machine = nullptr, *sensor = nullptr, *zone = nullptr, *bare = nullptr;
    TestWorld world{[this](Scene& s) {
        Object& ground = s.createObject("Ground");
        ground.transform().localPosition = {0, -0.5f, 0};
        addCollider(ground, false, {200, 1, 200});
        machine = &s.createObject("Machine");
        machine->transform().localPosition = {-30, 1, 0};
        machine->transform().setEulerAngles({0, 90, 0});
        machine->addComponent<RigidBody>();
        addCollider(*machine, false, {2, 2, 4});
        sensor = &s.createObject("Sensor", machine);
        sensor->transform().localPosition = {0, 0, 3};
        addCollider(*sensor, true, glm::vec3(0.5f));
        sensor->addComponent<ReportRecorder>(log);
        zone = &s.createObject("Zone");
        zone->transform().localPosition = {20, 1, 20};
        addCollider(*zone, true, glm::vec3(1.0f));
        bare = &s.createObject("Bare");
    }};
};

}  // namespace

TEST(PhysicsPlacement, PutsTheObjectsColliderOnTheZoneAndTheNextStepReportsIt) {
    Site site;
    site.world.seconds(0.5f);
    site.machine->getComponent<RigidBody>()->setVelocity({5, 0, 0});
    const glm::quat turn = site.machine->transform().rotation();

    ASSERT_TRUE(placeOverlapping(*site.sensor, *site.zone));
    EXPECT_NEAR(glm::distance(site.sensor->transform().position(), site.zone->transform().position()), 0.0f, 1e-4f);
    EXPECT_EQ(site.machine->transform().rotation(), turn);  // moved, not turned

    site.world.frames(2);
    EXPECT_EQ(count(site.log, "Sensor enter Zone"), 1u);
    EXPECT_LT(glm::length(site.machine->getComponent<RigidBody>()->velocity()), 0.5f);  // arrived at rest
}

TEST(PhysicsPlacement, RefusesWhatCannotOverlap) {
    Site site;
    EXPECT_FALSE(placeOverlapping(*site.bare, *site.zone));       // no collider to place
    EXPECT_FALSE(placeOverlapping(*site.machine, *site.bare));    // no zone collider
    EXPECT_FALSE(placeOverlapping(*site.sensor, *site.machine));  // one root: the zone would move too
    site.zone->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(placeOverlapping(*site.machine, *site.zone));
}
