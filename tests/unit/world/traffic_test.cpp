// Traffic: cars drive their waypoint routes on the ground, loop or stop, and leave the time scale alone.
#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "test_world.h"
#include "world/traffic.h"

namespace {

// Flat ground, a car resting on it at the origin and a route of waypoints.
struct Street {
    // The lambda copies the arguments but reaches car and drive through this, so world is declared
    // last: the pointers' nullptr initialisers have then already run and cannot undo what it
    // stores.
    explicit Street(std::vector<glm::vec3> route, float speed = 8.0f, bool patrol = true, bool carActive = true)
        : world([=, this](Scene& s) {
              Object& ground = s.createObject("Ground");
              ground.transform().localPosition = {0, -0.5f, 0};
              // One unit thick and centred at y = -0.5, so the top surface lies at y = 0. The
              // car's box is 1 high and centred at 0.5, so it starts just touching.
              ground.addComponent<BoxCollider>().size = {400, 1, 400};
              car = &s.createObject("Car");
              car->tag = "Traffic";
              car->transform().localPosition = {0, 0.5f, 0};
              auto& rb = car->addComponent<RigidBody>();
              rb.mass = 1200;
              // Contacts with the ground cannot tip or spin the body.
              rb.freezeRotation = true;
              car->addComponent<BoxCollider>().size = {1.8f, 1.0f, 4.0f};
              drive = &car->addComponent<WayPoint>();
              drive->Speed = speed;
              drive->doPatrol = patrol;
              for (size_t i = 0; i < route.size(); ++i) {
                  Object& p = s.createObject("WP" + std::to_string(i));
                  p.transform().localPosition = route[i];
                  drive->Waypooints.push_back(&p);
              }
              // Done last, so an inactive car is already complete with its route when a test wakes
              // it.
              car->setActive(carActive);
          }) {}
    glm::vec3 at() const { return car->transform().position(); }
    // Height is left out because a waypoint may hang above or lie below the road.
    float flatDistance(glm::vec3 p) const { return glm::length(glm::vec2(at().x - p.x, at().z - p.z)); }

    Object* car = nullptr;
    WayPoint* drive = nullptr;
    TestWorld world;
};

}  // namespace

TEST(WayPoint, DrivesTheRouteInOrderAndLoopsOrStopsAtTheEnd) {
    // Three legs of 20 m make 60 m, or about 7.5 s at 8 m/s. The 12 s run leaves time to start a
    // second lap or to come to rest.
    const std::vector<glm::vec3> square = {{0, 0.5f, 20}, {20, 0.5f, 20}, {20, 0.5f, 0}};
    for (bool patrol : {true, false}) {
        SCOPED_TRACE(patrol);
        Street st(square, 8.0f, patrol);
        float nearest[3] = {1e9f, 1e9f, 1e9f};
        for (int f = 0; f < 60 * 12; ++f) {
            // One frame at a time, about 0.13 m of travel, so the closest approach to a waypoint
            // is not skipped.
            st.world.frames(1);
            for (int i = 0; i < 3; ++i)
                nearest[i] = std::min(nearest[i], st.flatDistance(square[static_cast<size_t>(i)]));
        }
        for (float d : nearest) EXPECT_LT(d, 1.5f) << "every waypoint is passed";
        if (patrol) {
            EXPECT_LT(st.drive->curwayPoint, 3) << "the route starts over";
            EXPECT_GT(glm::length(st.drive->Velocity), 1.0f);
        } else {
            // One past the last index marks a finished route.
            EXPECT_EQ(st.drive->curwayPoint, 3);
            EXPECT_LT(st.flatDistance(square[2]), 1.5f);
            EXPECT_NEAR(st.drive->Velocity.x, 0.0f, 1e-4f);
            EXPECT_NEAR(st.drive->Velocity.z, 0.0f, 1e-4f);
        }
    }
}

// The car heads for its waypoint as it stands in the world and from where the car stands,
// worked out afresh, frame after frame, whatever moves: the waypoint, the route it hangs from,
// what the route is hung under (placed just where the route was until it moves), or what the
// car itself is hung under.
TEST(WayPoint, HeadsForItsWaypointAsItStandsWhateverMoves) {
    // The first waypoint is 40 m off and 21 frames at 8 m/s cover under 3 m, so the car never gets
    // there.
    Street st({{0, 0.5f, 40}, {30, 0.5f, 40}});
    Scene& s = st.world.scene();
    Object& route = s.createObject("Route");
    Object& twin = s.createObject("Twin");
    Object& traffic = s.createObject("Traffic");
    for (const Ref<Object>& p : st.drive->Waypooints) p->setParent(&route);
    st.car->setParent(&traffic);
    Object& first = *st.drive->Waypooints[0];
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"the waypoint moved", [&] { first.transform().localPosition = {2, 0.5f, 38}; }},
        {"the route moved", [&] { route.transform().localPosition = {-3, 0, 1}; }},
        {"the route turned", [&] { route.transform().setLocalEulerAngles({0, 10, 0}); }},
        {"the route hung where it stands", [&] { route.setParent(&twin); }},
        {"what it hangs from moved", [&] { twin.transform().localPosition = {1, 0, 2}; }},
        {"the car's parent moved", [&] { traffic.transform().localPosition = {0.5f, 0, -1}; }},
    };
    // Each change stays in force for the cases after it, so the route is already moved and turned
    // when it is hung under Twin.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int f = 0; f < 3; ++f) {
            st.world.frames(1);
            const glm::vec3 target = first.transform().position(), here = st.at();
            // Were the index to advance, the comparisons below would be against the wrong
            // waypoint, so the test stops here.
            ASSERT_EQ(st.drive->curwayPoint, 0);
            EXPECT_EQ(st.drive->Target, target);
            // The direction is the plain offset with its height dropped, not a unit vector: from
            // the origin to {0, 0.5, 40} it is {0, 0, 40}. Exact equality also means it is worked
            // out from where the car stands at the end of the frame.
            EXPECT_EQ(st.drive->MoveDirection, glm::vec3(target.x - here.x, 0.0f, target.z - here.z));
        }
    }
}

TEST(WayPoint, KeepsToTheGroundWhateverTheHeightOfItsWaypoints) {
    // 60 m at 10 m/s takes about 6 s of the 8 s run, so the car has stopped by the time the final
    // position is read.
    Street st({{0, 12, 30}, {0, -6, 60}}, 10.0f, false);
    float highest = -1e9f;
    for (int f = 0; f < 60 * 8; ++f) {
        st.world.frames(1);
        highest = std::max(highest, st.at().y);
    }
    // The car's centre rests at 0.5, so this allows less than half a metre of lift.
    EXPECT_LT(highest, 1.0f) << "a waypoint in the air does not lift the car";
    EXPECT_GT(st.at().y, 0.0f) << "nor does one below the ground sink it";
    EXPECT_EQ(st.drive->curwayPoint, 2);
    EXPECT_GT(st.at().z, 58.0f);
    const glm::vec3 ahead = st.car->transform().forward();
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f) << "the car only ever turns about the vertical";
}

TEST(WayPoint, StartingOnTheFirstWaypointHeadsForTheSecondAtOnce) {
    // The first waypoint is only 0.5 m away, so the first frame moves the index on and the second
    // frame takes up the new target.
    Street st({{0, 0.5f, 0.5f}, {0, 0.5f, 30}});
    st.world.frames(1);
    EXPECT_EQ(st.drive->curwayPoint, 1);
    st.world.frames(1);
    EXPECT_NEAR(st.drive->Target.z, 30.0f, 1e-4f);
    EXPECT_GT(st.drive->Velocity.z, 7.0f);
}

TEST(WayPoint, AnEmptyPatrolRouteStandsStillAndFacesTheOrigin) {
    Street st({});
    // Moved off the origin so there is a direction to face: from x = 5 the origin lies towards -x.
    st.car->transform().setPosition({5, 0.5f, 0});
    st.world.seconds(1.0f);
    EXPECT_EQ(st.drive->curwayPoint, 0);
    EXPECT_NEAR(glm::length(glm::vec2(st.drive->Velocity.x, st.drive->Velocity.z)), 0.0f, 1e-4f);
    EXPECT_NEAR(st.car->transform().forward().x, -1.0f, 1e-3f);
}

TEST(WayPoint, ACarThatWakesDuringAPauseLeavesTheGameFrozen) {
    Street st({{0, 0.5f, 30}}, 8.0f, true, /*carActive=*/false);
    // Set before the car wakes, so its start code runs while the game is already paused and must
    // not reset the scale.
    st.world.engine.time().timeScale = 0.0f;
    st.car->setActive(true);
    st.world.seconds(1.0f);
    EXPECT_EQ(st.world.engine.time().timeScale, 0.0f);
    EXPECT_NEAR(st.at().z, 0.0f, 1e-3f) << "physics stands still with the game";
}

TEST(WayPoint, ABodyWithoutARigidBodyIsReportedOnce) {
    TestWorld w([](Scene& s) { s.createObject("Sign").addComponent<WayPoint>(); });
    w.frames(10);
    // Ten frames but a single message, so the report is not repeated on every update.
    EXPECT_EQ(w.engine.log().count("WayPoint: Sign has no rigid body to drive"), 1);
}

TEST(Level2_Player, RollsForwardAtPointFourOfItsSpeedInGameTime) {
    Object* prop = nullptr;
    TestWorld w([&](Scene& s) {
        prop = &s.createObject("Trolley");
        prop->transform().setEulerAngles({0, 90, 0});  // facing +x
        prop->addComponent<Level2_Player>().movingSpeed = 5.0f;
    });
    w.seconds(2.0f);
    // 5.0 times 0.4 is 2 m/s, which makes 4 m in 2 s. The tolerance is a little more than one
    // frame of travel.
    EXPECT_NEAR(prop->transform().position().x, 4.0f, 0.05f);
    EXPECT_NEAR(prop->transform().position().z, 0.0f, 1e-3f);
    w.engine.time().timeScale = 0.0f;
    w.seconds(1.0f);
    // With time running, this extra second would have taken it to 6 m.
    EXPECT_NEAR(prop->transform().position().x, 4.0f, 0.05f);
}
