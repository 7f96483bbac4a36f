// Parking spots and props: flags held while the player's vehicle is in, a drum that spins per
// frame, a one-shot effect, a ram whose halves face each other.
#include <gtest/gtest.h>

#include "platform/media/particle_effect.h"
#include "tasks/task_scene.h"
#include "world/parking.h"
#include "world/props.h"

using namespace tasktest;

namespace {

// A level with two parking spots, the player's car, a traffic vehicle and a loose tagged part.
// Tests pass the colliders to a spot's enter and exit handlers by hand, with no frames stepped,
// and then read the static flag of the spot's class.
struct Lot {
    Lot() {
        // world has already booted an empty scene by the time this body runs. The builder is
        // looked up each time scene 0 is built, so storing it here and booting again gives the
        // filled scene. The pointers below are initialised before this body, so their place after
        // world does no harm.
        world.builders[0] = [this](Scene& s) {
            spot = &touch(s, "Spot", "").object().addComponent<parkingPoint>();
            other = &touch(s, "Spot1", "").object().addComponent<parkingPoint1>();
            Object& level = object(s, "Level");
            // The car hangs under the untagged Level, so its topmost parent says nothing about it.
            // The Player tag sits on the object with the rigid body, and the two colliders below
            // it are untagged.
            Object& car = object(s, "Car", "Player", &level);
            car.addComponent<RigidBody>().useGravity = false;
            body = &touch(s, "Body", "", false, &car);
            wheel = &touch(s, "Wheel", "", false, &car);
            Object& traffic = object(s, "Traffic", "Traffic", &level);
            traffic.addComponent<RigidBody>().useGravity = false;
            stranger = &touch(s, "TrafficBody", "", false, &traffic);
            Object& loose = object(s, "Loose", "Player", &level);  // a tagged part of no vehicle
            nestedBody = &touch(s, "LooseBox", "", false, &loose);
        };
        world.engine.boot(0);
    }
    TestWorld world;
    parkingPoint* spot = nullptr;
    parkingPoint1* other = nullptr;
    Collider *body = nullptr, *wheel = nullptr, *stranger = nullptr, *nestedBody = nullptr;
};

}  // namespace

TEST(ParkingSpot, TheFlagHoldsWhileAnyColliderOfTheVehicleIsIn) {
    Lot l;
    // The flag is static and outlives a Lot, and another test here ends with it set, so this
    // passes only if a new spot starts out cleared.
    EXPECT_FALSE(parkingPoint::parkOk);
    l.spot->onTriggerEnter(*l.body);
    l.spot->onTriggerEnter(*l.wheel);
    EXPECT_TRUE(parkingPoint::parkOk);
    EXPECT_FALSE(parkingPoint1::parkOk) << "each class keeps its own flag";
    // One of the two colliders leaves. A spot that cleared its flag on any exit would fail the
    // next check.
    l.spot->onTriggerExit(*l.body);
    EXPECT_TRUE(parkingPoint::parkOk) << "the wheel is still inside";
    l.spot->onTriggerExit(*l.wheel);
    EXPECT_FALSE(parkingPoint::parkOk);
}

TEST(ParkingSpot, OnlyTheVehicleTaggedPlayerParksWhereverItSitsInTheLevel) {
    Lot l;
    l.spot->onTriggerEnter(*l.stranger);
    EXPECT_FALSE(parkingPoint::parkOk) << "traffic";
    l.spot->onTriggerEnter(*l.nestedBody);  // no body: judged by its root, the untagged level
    EXPECT_FALSE(parkingPoint::parkOk);
    l.spot->onTriggerEnter(*l.wheel);  // the player's car sits under the level root
    EXPECT_TRUE(parkingPoint::parkOk);
}

TEST(ParkingSpot, DrivingThroughOnRealPhysicsSetsAndClearsTheFlag) {
    RigidBody* rb = nullptr;
    Object* car = nullptr;
    TestWorld world([&](Scene& s) {
        touch(s, "Spot", "").object().addComponent<parkingPoint2>().object().transform().setPosition({0, 0, 0});
        car = &object(s, "Car", "Player");
        car->transform().setPosition({0, 0, -5});
        rb = &car->addComponent<RigidBody>();
        rb->useGravity = false;
        // The two boxes sit 0.6 in front of and behind the car's origin, so one can leave the spot
        // while the other is still inside.
        touch(s, "Front", "", false, car).center = {0, 0, 0.6f};
        touch(s, "Rear", "", false, car).center = {0, 0, -0.6f};
    });
    // At z = -5 the box centres are at -4.4 and -5.6, well short of the spot at the origin.
    world.frames(2);
    EXPECT_FALSE(parkingPoint2::parkOk);
    car->transform().setPosition({0, 0, 0});
    world.frames(3);
    EXPECT_TRUE(parkingPoint2::parkOk);
    // The front centre is now at 1.9 and the rear one at 0.7, so the flag rests on the rear box
    // alone.
    car->transform().setPosition({0, 0, 1.3f});  // the rear still overlaps
    world.frames(3);
    EXPECT_TRUE(parkingPoint2::parkOk);
    car->transform().setPosition({0, 0, 6});
    world.frames(3);
    EXPECT_FALSE(parkingPoint2::parkOk);
}

TEST(Rotate, TurnsTwoDegreesAFrameAndNotWhileFrozen) {
    Object* drum = nullptr;
    TestWorld world([&](Scene& s) {
        drum = &object(s, "Drum");
        drum->addComponent<Rotate>();
    });
    world.frames(30);
    EXPECT_NEAR(drum->transform().localEulerAngles().z, 60.0f, 1e-2f);
    // These 30 frames cover twice the time of the first 30 and must still add only 60 degrees. A
    // turn scaled by time would add 120 and end at 180.
    world.frames(30, 1.0f / 30.0f);  // per frame, whatever the frame time
    EXPECT_NEAR(drum->transform().localEulerAngles().z, 120.0f, 1e-2f);
    // Frames still run at time scale 0, so a turn that merely counted frames would carry on to
    // 180.
    world.engine.time().timeScale = 0.0f;
    world.frames(30);
    EXPECT_NEAR(drum->transform().localEulerAngles().z, 120.0f, 1e-2f);
}

TEST(Self_Script, PlaysOnceAndHidesItsObjectSixSecondsLaterUnlessDeactivatedFirst) {
    for (bool deactivated : {false, true}) {
        Object *holder = nullptr, *target = nullptr;
        ParticleEffect* fx = nullptr;
        TestWorld world([&](Scene& s) {
            holder = &object(s, "Holder");
            target = &object(s, "Target");
            fx = &object(s, "Fx").addComponent<ParticleEffect>();
            // With playOnAwake off, the single play counted below can only come from Self_Script.
            fx->playOnAwake = false;
            auto& ss = holder->addComponent<Self_Script>();
            ss.Self = target;
            ss.Par = fx;
        });
        // No frame has been stepped yet: the effect is already played while the world boots.
        EXPECT_EQ(fx->plays(), 1);
        world.seconds(3.0f);
        // Deactivated halfway, at 3 s, with the hiding still pending.
        if (deactivated) holder->setActive(false);
        world.seconds(3.1f);
        // 180 and 186 frames make 6.1 s, just past the delay. The target is hidden if the holder
        // stayed active and still shown if it was deactivated, so the expected value equals the
        // loop flag.
        EXPECT_EQ(target->activeSelf(), deactivated);
    }
}

TEST(KinematicT, TheRamHalvesFaceEachOtherAndAMissingHalfLeavesTheOtherAlone) {
    Object *a = nullptr, *b = nullptr;
    KinematicT* ram = nullptr;
    TestWorld world([&](Scene& s) {
        a = &object(s, "Cylinder");
        b = &object(s, "Rod");
        a->transform().setPosition({0, 0, 0});
        // Seen from the cylinder the rod lies at a yaw of 45 degrees, so neither half faces the
        // other before the ram has run.
        b->transform().setPosition({3, 0, 3});
        ram = &object(s, "Ram").addComponent<KinematicT>();
        ram->Stan_1 = a;
        ram->Stan_2 = b;
    });
    world.frames(1);
    const glm::vec3 toB = glm::normalize(glm::vec3(3, 0, 3));
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(a->transform().forward(), toB), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(b->transform().forward(), -toB), 1.0f, 1e-4f);
    EXPECT_EQ(a->transform().position(), glm::vec3(0, 0, 0)) << "positions are left alone";
    ram->Stan_2 = nullptr;
    // With the rod gone the cylinder must keep this yaw of 10; a ram still aiming it would turn it
    // back to 45.
    a->transform().setEulerAngles({0, 10, 0});
    world.frames(1);
    EXPECT_NEAR(a->transform().eulerAngles().y, 10.0f, 1e-3f);
}

// A ram at rest keeps its halves as they were; whatever moves next (a half's parent, a half
// itself, a half turned by other code) is followed in the same frame.
TEST(KinematicT, TheHalvesFollowEveryMoveAfterARest) {
    Object *arm = nullptr, *a = nullptr, *b = nullptr;
    TestWorld world([&](Scene& s) {
        arm = &object(s, "Arm");
        a = &s.createObject("Cylinder", arm);
        b = &object(s, "Rod");
        b->transform().setPosition({3, 0, 3});
        auto& ram = object(s, "Ram").addComponent<KinematicT>();
        ram.Stan_1 = a;
        ram.Stan_2 = b;
    });
    // Gives 1 when the first object's forward axis points straight at the second and -1 when it
    // points straight away. Positions are read in world space, so parents are taken into account.
    auto facing = [&](const Object& from, const Object& to) {
        return glm::dot(from.transform().forward(),
                        glm::normalize(to.transform().position() - from.transform().position()));
    };
    // Ten unchanged frames bring the ram to rest before the first move.
    world.frames(10);
    EXPECT_NEAR(facing(*a, *b), 1.0f, 1e-4f);
    struct Move {
        const char* what;
        std::function<void()> apply;
    } moves[] = {
        {"the cylinder's parent moves", [&] { arm->transform().localPosition = {0, 0, 6}; }},
        {"the parent turns", [&] { arm->transform().setEulerAngles({0, 90, 0}); }},
        {"the rod moves", [&] { b->transform().localPosition = {-4, 1, 0}; }},
        {"the cylinder is turned away", [&] { a->transform().setEulerAngles({0, 45, 0}); }},
    };
    // The moves add up. The parent's turn leaves the cylinder where it is, at the arm's own
    // origin, and changes only its direction, so watching positions alone would miss it.
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        world.frames(1);
        EXPECT_NEAR(facing(*a, *b), 1.0f, 1e-4f);
        EXPECT_NEAR(facing(*b, *a), 1.0f, 1e-4f);
        // Without these frames the next move would follow straight on the last one and not a rest.
        world.frames(3);  // at rest again
    }
}

// The halves as a machine carries them: the cylinder on the body, the rod on a pivot that tips
// on the same body, or the rod on the cylinder itself; halves moved to other parents between
// frames are followed from the next frame on.
TEST(KinematicT, HalvesHungUnderOneBodyFaceEachOtherThroughMovesAndNewParents) {
    Object *body = nullptr, *pivot = nullptr, *a = nullptr, *b = nullptr, *post = nullptr;
    TestWorld world([&](Scene& s) {
        body = &object(s, "Body");
        pivot = &s.createObject("Pivot", body);
        pivot->transform().localPosition = {0, 1, -3};
        a = &s.createObject("Cylinder", body);
        a->transform().localPosition = {0, 0.5f, 1};
        b = &s.createObject("Rod", pivot);
        b->transform().localPosition = {0, 0.2f, 2};
        post = &object(s, "Post");
        post->transform().localPosition = {5, 0, 0};
        // The ram sits on the body that carries both halves. At the start the rod is at (0, 1.2,
        // -1) in the body's space and the cylinder at (0, 0.5, 1), so they differ in height as
        // well as along z.
        auto& ram = body->addComponent<KinematicT>();
        ram.Stan_1 = a;
        ram.Stan_2 = b;
    });
    auto facing = [&](const Object& from, const Object& to) {
        return glm::dot(from.transform().forward(),
                        glm::normalize(to.transform().position() - from.transform().position()));
    };
    struct Step {
        const char* what;
        std::function<void()> apply;
    } steps[] = {
        {"at rest", [] {}},
        {"the body drives and turns",
         [&] {
             body->transform().localPosition = {10, 0, 4};
             body->transform().setEulerAngles({0, 30, 0});
         }},
        {"the pivot tips", [&] { pivot->transform().setLocalEulerAngles({-40, 0, 0}); }},
        {"the rod hangs on the cylinder", [&] { b->setParent(a, true); }},
        {"the body drives with the rod on the cylinder", [&] { body->transform().localPosition = {12, 0, 9}; }},
        {"the rod hangs on a post off the body", [&] { b->setParent(post, true); }},
        {"the body drives away from the post", [&] { body->transform().localPosition = {-6, 0, 2}; }},
        {"the cylinder hangs on the post", [&] { a->setParent(post, true); }},
        {"the post moves both", [&] { post->transform().localPosition = {5, 2, 7}; }},
    };
    // Parents and poses carry over from step to step, so a step's name holds only in this order:
    // the body can drive away from the post only once the rod hangs there.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.apply();
        // The first frame must already follow the change and the second must keep the result. This
        // matters most with the rod on the cylinder, where aiming the cylinder also carries the
        // rod along.
        for (int frame = 0; frame < 2; ++frame) {
            world.frames(1);
            EXPECT_NEAR(facing(*a, *b), 1.0f, 1e-4f);
            EXPECT_NEAR(facing(*b, *a), 1.0f, 1e-4f);
        }
        // A nudge of 0.5 along x moves whatever still hangs on the body. Once both halves are on
        // the post it moves neither, and they must stay aligned.
        body->transform().localPosition = body->transform().localPosition.value() + glm::vec3(0.5f, 0, 0);
        world.frames(1);  // driving on between the steps
        EXPECT_NEAR(facing(*a, *b), 1.0f, 1e-4f);
    }
}
