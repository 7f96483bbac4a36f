// Reports through the components: who hears them, deactivation, disabling, time scale 0.
#include <gtest/gtest.h>

#include "platform/physics/physics_system.h"
#include "report_recorder.h"

using namespace physics::test;

namespace {

// A kinematic machine with a trigger sensor on a child, and a static zone at x = 10.
struct MachineAndZone {
    std::vector<std::string> log;
    Object* machine = nullptr;
    Object* sensor = nullptr;
    Object* zone = nullptr;
    TestWorld world{[this](Scene& s) {
        machine = &s.createObject("Machine");
        machine->addComponent<RigidBody>().isKinematic = true;
        addCollider(*machine, false);
        machine->addComponent<ReportRecorder>(log);
        sensor = &s.createObject("Sensor", machine);
        sensor->transform().localPosition = {0, 0, 1};
        addCollider(*sensor, true, glm::vec3(0.5f));
        sensor->addComponent<ReportRecorder>(log);
        zone = &s.createObject("Zone");
        zone->transform().localPosition = {10, 0, 0};
        addCollider(*zone, true, glm::vec3(2.0f));
        zone->addComponent<ReportRecorder>(log);
    }};
    void driveIntoZone() {
        machine->transform().localPosition = {10, 0, -1};  // the sensor reaches the zone centre
        world.frames(2);                                   // at least one step
    }
};

}  // namespace

TEST(PhysicsReports, BothSidesAndTheirBodiesHearEachToldTheOtherCollider) {
    MachineAndZone m;
    m.world.frames(10);
    EXPECT_TRUE(m.log.empty());

    m.driveIntoZone();
    // The machine's hull and its sensor both overlap the zone: two pairs, in creation order.
    const std::vector<std::string> entered = {
        "Machine enter Zone", "Zone enter Machine",                       // hull and zone
        "Sensor enter Zone",  "Machine enter Zone", "Zone enter Sensor",  // sensor and zone
    };
    ASSERT_GE(m.log.size(), entered.size());
    EXPECT_EQ(std::vector<std::string>(m.log.begin(), m.log.begin() + 5), entered);

    m.log.clear();
    m.world.frames(30);  // 25 steps
    EXPECT_EQ(count(m.log, "Sensor stay Zone"), 25u);
    EXPECT_EQ(count(m.log, "Zone stay Machine"), 25u);

    m.log.clear();
    m.machine->transform().localPosition = {-10, 0, 0};
    m.world.frames(2);
    EXPECT_EQ(count(m.log, "Sensor exit Zone"), 1u);
    EXPECT_EQ(count(m.log, "Zone exit Sensor"), 1u);
    EXPECT_EQ(count(m.log, "Zone exit Machine"), 1u);
}

TEST(PhysicsReports, NothingStepsAtTimeScaleZero) {
    MachineAndZone m;
    m.driveIntoZone();
    m.log.clear();
    m.world.engine.time().timeScale = 0.0f;
    m.world.frames(30);
    EXPECT_TRUE(m.log.empty());
    m.world.engine.time().timeScale = 1.0f;
    m.world.frames(2);
    EXPECT_GT(count(m.log, "Sensor stay Zone"), 0u);
}

TEST(PhysicsReports, LeavingTheWorldReportsAsDocumented) {
    struct Case {
        const char* name;
        void (*leave)(MachineAndZone&);
        size_t zoneHearsExit;    // "Zone exit Sensor"
        size_t sensorHearsExit;  // "Sensor exit Zone"
    };
    const Case cases[] = {
        {"sensor object deactivated", [](MachineAndZone& m) { m.sensor->setActive(false); }, 1, 0},
        {"sensor collider disabled",
         [](MachineAndZone& m) { m.sensor->getComponent<BoxCollider>()->setEnabled(false); }, 1, 1},
        {"zone deactivated", [](MachineAndZone& m) { m.zone->setActive(false); }, 0, 1},
        {"sensor destroyed",
         [](MachineAndZone& m) {
             m.sensor->destroy();
             SceneDriver::applyDestroys(m.world.scene());  // as at the end of this frame
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MachineAndZone m;
        m.driveIntoZone();
        c.leave(m);
        m.log.clear();
        m.world.frames(10);
        EXPECT_EQ(count(m.log, "Zone exit Sensor"), c.zoneHearsExit);
        EXPECT_EQ(count(m.log, "Sensor exit Zone"), c.sensorHearsExit);
        EXPECT_EQ(count(m.log, "Zone stay Sensor"), 0u);
        EXPECT_EQ(count(m.log, "Sensor stay Zone"), 0u);
    }
}

TEST(PhysicsReports, ReactivatedColliderEntersAgain) {
    MachineAndZone m;
    m.driveIntoZone();
    m.zone->setActive(false);
    m.world.frames(5);
    m.log.clear();
    m.zone->setActive(true);
    m.world.frames(2);
    EXPECT_EQ(count(m.log, "Sensor enter Zone"), 1u);
}

namespace {

// Counts entries of "Tile" objects and switches the tile's collider off, as a sprayer does.
struct TileCounter : Behaviour {
    int counted = 0;
    void onTriggerEnter(Collider& other) override {
        if (other.object().tag != "Tile") return;  // only tiles count
        ++counted;
        other.setEnabled(false);
    }
};

}  // namespace

TEST(PhysicsReports, ColliderSwitchedOffInADeliveryHearsNoMoreOfThatStep) {
    TileCounter* counter = nullptr;
    Object* spray = nullptr;
    TestWorld world([&](Scene& s) {
        spray = &s.createObject("Spray");
        spray->transform().localPosition = {0, 0, -20};
        spray->addComponent<RigidBody>().isKinematic = true;
        addCollider(*spray, true);                                        // two nozzles: both
        addCollider<SphereCollider>(*spray, true).center = {0.2f, 0, 0};  // reach the tile at once
        counter = &spray->addComponent<TileCounter>();
        Object& tile = s.createObject("Tile");
        tile.tag = "Tile";
        tile.addComponent<MeshCollider>().mesh = "plane";
    });
    world.frames(3);
    spray->transform().localPosition = {0, 0, 0};
    world.frames(10);
    EXPECT_EQ(counter->counted, 1);
}

namespace {

// Steps the physics once from inside its first trigger enter, as a callback that reaches the
// world in the middle of a delivery would.
struct StepsInsideADelivery : Behaviour {
    bool stepped = false;
    void onTriggerEnter(Collider&) override {
        if (stepped) return;
        stepped = true;
        PhysicsSystem::of(engine()).fixedStep(scene(), physics::PhysicsWorld::kFixedStep);
    }
};

}  // namespace

TEST(PhysicsReports, AStepInsideADeliveryLeavesTheRestOfThatDeliveryAsItWas) {
    MachineAndZone m;
    m.zone->addComponent<StepsInsideADelivery>();
    m.world.frames(3);
    m.machine->transform().localPosition = {10, 0, -1};
    PhysicsSystem::of(m.world.engine).fixedStep(m.world.scene(), physics::PhysicsWorld::kFixedStep);
    // The hull's enter reaches the zone, whose callback steps again: that step's stays are told
    // there, then the outer step goes on with its own list: the sensor's enter, and no stays.
    const std::vector<std::string> expected = {
        "Machine enter Zone", "Zone enter Machine",                                                  // hull and zone
        "Machine stay Zone",  "Zone stay Machine", "Sensor stay Zone", "Machine stay Zone", "Zone stay Sensor",  // inside
        "Sensor enter Zone",  "Machine enter Zone", "Zone enter Sensor",                             // sensor and zone
    };
    EXPECT_EQ(m.log, expected);
}

TEST(PhysicsReports, SolidsThatMeetReportCollisionEnterOnBothSides) {
    std::vector<std::string> log;
    TestWorld world([&](Scene& s) {
        Object& ground = s.createObject("Ground");
        ground.transform().localPosition = {0, -0.5f, 0};
        addCollider(ground, false, {20, 1, 20});
        ground.addComponent<ReportRecorder>(log);
        Object& crate = s.createObject("Crate");
        crate.transform().localPosition = {0, 3, 0};
        crate.addComponent<RigidBody>();
        addCollider(crate, false);
        crate.addComponent<ReportRecorder>(log);
    });
    world.seconds(3);
    EXPECT_EQ(log, (std::vector<std::string>{"Ground hit Crate", "Crate hit Ground"}));
}
