// Pedestrians: walking and standing, walking to a point, keep-out volumes, and hits by the player's machine.
#include <gtest/gtest.h>

#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "test_world.h"
#include "world/pedestrians.h"

namespace {

// A pedestrian as the street prefabs make one: a kinematic body with a trigger capsule.
Object& pedestrian(Scene& s, const std::string& name, glm::vec3 at, const std::string& tag = "Public") {
    // The returned reference lets each caller add its own movement or pick out the collider, so
    // the shared part stays at a body, a capsule and a tag.
    Object& p = s.createObject(name);
    // The tag matters to the keep-out test, where "Public" is removed and "Player" walks on.
    p.tag = tag;
    p.transform().localPosition = at;
    p.addComponent<RigidBody>().isKinematic = true;
    p.addComponent<CapsuleCollider>().isTrigger = true;
    return p;
}

}  // namespace

// No frame is run here, so Walk must already be set when the TestWorld constructor returns. Both
// flags are checked on each side of Stop(), since setting Idle without clearing Walk would leave
// two states on at once.
TEST(Passenger, WalksWhenItStartsAndStopBindsStanding) {
    Animator* anim = nullptr;
    Passenger* walker = nullptr;
    TestWorld w([&](Scene& s) {
        Object& p = s.createObject("Walker");
        anim = &s.createObject("Model", &p).addComponent<Animator>();
        walker = &p.addComponent<Passenger>();
        // The Animator sits on the child Model, not on the walker, so the component has to be told
        // which object carries it.
        walker->Passenger_obj = &anim->object();
    });
    EXPECT_TRUE(anim->getBool("Walk"));
    EXPECT_FALSE(anim->getBool("Idle"));
    walker->Stop();
    EXPECT_FALSE(anim->getBool("Walk"));
    EXPECT_TRUE(anim->getBool("Idle"));
}

// Each row builds a fresh world and runs it for a given number of frames. The first two rows both
// last one second yet expect 3.0 and 1.5, because the step depends on frames and not on elapsed
// time. In the last row, 9.9 m at 0.05 is 198 steps, which brings the walker within 0.1, so 200
// frames leave a little to spare.
TEST(MovePassenger, StepsAFixedDistancePerFrameAndLeavesOnArrival) {
    struct Case {
        float frameTime;
        int frames;
        glm::vec3 start;
        float expectZ;  // where the pedestrian stands, if still walking
        bool arrived;
    };
    const Case cases[] = {
        {1.0f / 60.0f, 60, {0, 0, 0}, 3.0f, false},    // 0.05 a frame: 3 m a second at 60 fps
        {1.0f / 30.0f, 30, {0, 0, 0}, 1.5f, false},    // half that at 30 fps
        {1.0f / 60.0f, 1, {0, 0, 9.95f}, 0.0f, true},  // within 0.1 of the target: gone at once
        {1.0f / 60.0f, 200, {0, 0, 0}, 0.0f, true},    // 10 m at 0.05 a frame: there by frame 200
    };
    for (const Case& c : cases) {
        // The frame count differs in every row, so it is enough to tell which case failed.
        SCOPED_TRACE(c.frames);
        Object* p = nullptr;
        TestWorld w([&](Scene& s) {
            Object& goal = s.createObject("Bus_Stop");
            goal.transform().localPosition = {0, 0, 10};
            p = &s.createObject("Walker");
            p->transform().localPosition = c.start;
            auto& m = p->addComponent<MovePassenger>();
            m.target = &goal;
            m.moveSpeed = 0.05f;
        });
        w.frames(c.frames, c.frameTime);
        // The object is still read after arrival, so arriving has to deactivate the pedestrian and
        // not destroy it.
        EXPECT_EQ(p->activeSelf(), !c.arrived);
        if (!c.arrived) {
            EXPECT_NEAR(p->transform().position().z, c.expectZ, 1e-3f);
        }
    }
}

// A pedestrian steps towards its target as it stands in the world, from where it stands
// itself, frame after frame, whatever moves: the target, what the target hangs from (also
// when that is hung under another object standing just where it is, which then moves), or
// what the pedestrian is hung under.
TEST(MovePassenger, WalksToItsTargetAsItStandsWhateverMoves) {
    Object *walker = nullptr, *goal = nullptr, *stops = nullptr, *twin = nullptr, *pavement = nullptr;
    TestWorld w([&](Scene& s) {
        stops = &s.createObject("Stops");
        // Twin keeps its default transform until a later case moves it, so hanging Stops under it
        // leaves the target where it was in the world.
        twin = &s.createObject("Twin");
        pavement = &s.createObject("Pavement");
        goal = &s.createObject("Bus_Stop", stops);
        goal->transform().localPosition = {0, 0, 40};
        walker = &s.createObject("Walker", pavement);
        auto& m = walker->addComponent<MovePassenger>();
        m.target = goal;
        m.moveSpeed = 0.05f;
    });
    const MovePassenger& m = *walker->getComponent<MovePassenger>();
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"the target moved", [&] { goal->transform().localPosition = {3, 0, 38}; }},
        {"its parent moved", [&] { stops->transform().localPosition = {-2, 0, 1}; }},
        {"its parent turned", [&] { stops->transform().setLocalEulerAngles({0, 15, 0}); }},
        {"its parent hung where it stands", [&] { stops->setParent(twin); }},
        {"what that hangs from moved", [&] { twin->transform().localPosition = {1, 0, -2}; }},
        {"the pedestrian's parent moved", [&] { pavement->transform().localPosition = {0, 0, 3}; }},
    };
    // The changes pile up in one world, so their order matters: Twin can only carry the target
    // along after Stops has been hung under it. Seven cases of three frames make 21 steps, about
    // 1.05 m of walking, far too little to reach a target tens of metres away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int f = 0; f < 3; ++f) {
            // Taken after the change and before the frame, so a shift of the pavement counts as
            // part of the starting point and not as part of the step.
            const glm::vec3 from = walker->transform().position();
            w.frames(1);
            const glm::vec3 to = goal->transform().position(), at = walker->transform().position();
            EXPECT_NEAR(glm::distance(at, moveTowards(from, to, 0.05f)), 0.0f, 1e-5f);
            // Compared exactly: distance() has to be measured after the step. A value kept from
            // before it would be 0.05 too long.
            EXPECT_EQ(m.distance(), glm::length(to - at));
        }
    }
    // Arrival would have switched the walker off and stopped its steps.
    EXPECT_TRUE(walker->activeSelf()) << "still on the way";
}

TEST(MovePassenger, NobodyWalksWhileTheGameIsFrozen) {
    Object* p = nullptr;
    TestWorld w([&](Scene& s) {
        Object& goal = s.createObject("Bus_Stop");
        goal.transform().localPosition = {0, 0, 10};
        p = &s.createObject("Walker");
        auto& m = p->addComponent<MovePassenger>();
        m.target = &goal;
        m.moveSpeed = 0.05f;
    });
    // The step is a fixed length per frame, so a zero frame time would not stop it by itself.
    // Unfrozen, these 60 frames would carry the walker 3 m.
    w.engine.time().timeScale = 0.0f;
    w.frames(60);
    EXPECT_NEAR(p->transform().position().z, 0.0f, 1e-5f);
}

TEST(EngineerDestory, RemovesPedestriansThatWalkInAndNothingElse) {
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    Ref<Object> walker, worker;
    TestWorld w([&](Scene& s) {
        Object& zone = s.createObject("Work_Zone");
        zone.transform().localPosition = {0, 0, 5};
        auto& box = zone.addComponent<BoxCollider>();
        box.isTrigger = true;
        // Centred on z = 5 and 2 deep, the box spans z from 4 to 6. Its width of 4 covers x from
        // -2 to 2, so both lanes, starting at -1 and 1, run through it.
        box.size = {4, 2, 2};
        zone.addComponent<EngineerDestory>();
        Object& goal = s.createObject("Far_Side");
        goal.transform().localPosition = {0, 0, 10};
        // Both walkers get the same body, speed and goal, so the tag is the only difference that
        // can decide who survives.
        for (auto [ref, tag, x] : {std::tuple{&walker, "Public", -1.0f}, {&worker, "Player", 1.0f}}) {
            Object& p = pedestrian(s, std::string(tag) + "_walker", {x, 0, 0}, tag);
            auto& m = p.addComponent<MovePassenger>();
            m.target = &goal;
            m.moveSpeed = 0.05f;
            ref->reset(&p);
        }
    });
    w.seconds(2.5f);  // 7.5 m: both have crossed the zone
    EXPECT_FALSE(walker) << "a pedestrian is destroyed, not only hidden";
    ASSERT_TRUE(worker);
    // The route leans slightly inwards, so 7.5 m along it ends near z = 7.5, beyond the far face
    // at 6.
    EXPECT_GT(worker->transform().position().z, 6.0f);
}

namespace {

// The player's machine with its hit sound and two effects, a pedestrian and two vehicles.
struct Hits {
    // The effects and sounds start switched off, so a test can tell that a hit turned them on. The
    // pedestrian and vehicles stand 30 m away, so nothing touches the machine until a test moves
    // it or calls the handler itself.
    Hits()
        : world([this](Scene& s) {
              machine = &s.createObject("Dozer");
              machine->addComponent<RigidBody>();
              machine->addComponent<BoxCollider>().isTrigger = true;
              hitSound = &machine->addComponent<AudioSource>();
              hitSound->setEnabled(false);
              blood = &s.createObject("Blood");
              blood->setActive(false);
              glass = &s.createObject("Glass");
              glass->setActive(false);
              ray = &machine->addComponent<RayCastPublic>();
              ray->bloodPublic = blood;
              ray->breakMirrior = glass;
              walker = pedestrian(s, "Walker", {0, 0, 30}).getComponent<CapsuleCollider>();
              Object& car = s.createObject("Car");
              car.tag = "Traffic";
              car.transform().localPosition = {30, 0, 0};
              car.addComponent<RigidBody>();
              carCollider = &car.addComponent<BoxCollider>();
              carHorn = &car.addComponent<AudioSource>();
              carHorn->setEnabled(false);
              Object& van = s.createObject("Van");
              van.tag = "Traffic";
              van.transform().localPosition = {-30, 0, 0};
              // The van gets no AudioSource, which makes it the case for the missing sound
              // message.
              silentVan = &van.addComponent<BoxCollider>();
          }) {}
    Object *machine = nullptr, *blood = nullptr, *glass = nullptr;
    AudioSource *hitSound = nullptr, *carHorn = nullptr;
    RayCastPublic* ray = nullptr;
    Collider *walker = nullptr, *carCollider = nullptr, *silentVan = nullptr;
    // Must stay the last member. Its constructor runs the lambda that fills the pointers above,
    // and if it came first their nullptr initialisers would run afterwards and wipe them.
    TestWorld world;
};

}  // namespace

TEST(RayCastPublic, APedestrianHitSoundsTheMachineAndAVehicleHitSoundsTheVehicle) {
    // The flags are static and outlive any world, so they are set before Hits is built to show
    // that starting a level clears them.
    RayCastPublic::publicDie = RayCastPublic::accident = true;  // left over from an earlier level
    Hits h;
    EXPECT_FALSE(RayCastPublic::publicDie);
    EXPECT_FALSE(RayCastPublic::accident);

    // The handler is called directly, so this test checks the response to a hit without relying on
    // physics to find one.
    h.ray->onTriggerEnter(*h.walker);
    EXPECT_TRUE(h.hitSound->enabled());
    EXPECT_TRUE(h.hitSound->isPlaying());
    EXPECT_TRUE(h.blood->activeSelf());
    EXPECT_FALSE(h.glass->activeSelf());
    EXPECT_TRUE(RayCastPublic::publicDie);
    EXPECT_FALSE(RayCastPublic::accident);
    // A repeated hit must leave the effect on, not toggle it.
    h.ray->onTriggerEnter(*h.walker);  // the same pedestrian again
    EXPECT_TRUE(h.blood->activeSelf());
    EXPECT_TRUE(RayCastPublic::publicDie);

    h.ray->onTriggerEnter(*h.carCollider);
    EXPECT_TRUE(h.carHorn->enabled()) << "the vehicle's own sound";
    EXPECT_TRUE(h.glass->activeSelf());
    EXPECT_TRUE(RayCastPublic::accident);

    h.ray->onTriggerEnter(*h.silentVan);  // a vehicle without a sound of its own
    EXPECT_EQ(h.world.engine.log().count("RayCastPublic: vehicle Van has no audio source"), 1);
}

TEST(RayCastPublic, DrivingIntoAPedestrianIsReportedByPhysics) {
    Hits h;
    // Half a metre short of the pedestrian at z = 30, near enough for the two trigger volumes to
    // overlap.
    h.machine->transform().setPosition({0, 0, 29.5f});
    h.world.frames(3);
    EXPECT_TRUE(RayCastPublic::publicDie);
    EXPECT_TRUE(h.blood->activeSelf());
    // Also depends on the flags being cleared at the start, as another test in the same process
    // may have left this one true.
    EXPECT_FALSE(RayCastPublic::accident);
}
