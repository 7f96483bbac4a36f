// Bodies through the components: falling, kinematic hold and release, transforms, child colliders.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/media/mesh_renderer.h"
#include "report_recorder.h"

using namespace physics::test;

namespace {
// Moves one number of a position, scale, centre or size, as a whole write (the physics hears
// of whole writes; one number written alone goes unseen).
template <class Field>
void setX(Field& field, float x) {
    auto v = field.value();
    v.x = x;
    field = v;
}

// The tables below tell `heard(case, what, got, wanted)` each count they make, so the game's own
// path (the check's switch off) can run them too.
using Heard = std::function<void(const char* name, const char* what, size_t got, size_t wanted)>;
void expectEqual(const char* name, const char* what, size_t got, size_t wanted) {
    EXPECT_EQ(got, wanted) << name << ": " << what;
}
}  // namespace

TEST(PhysicsComponents, RigidBodyAddedAtRunTimeMakesItsObjectFall) {
    Object* rock = nullptr;
    TestWorld world([&](Scene& s) {
        rock = &s.createObject("Rock");
        rock->transform().localPosition = {0, 5, 0};
        addCollider<SphereCollider>(*rock, false);
    });
    world.seconds(1);
    EXPECT_EQ(rock->transform().position().y, 5.0f);  // a static collider stays put

    RigidBody& rb = rock->addComponent<RigidBody>();
    world.seconds(0.5f);
    EXPECT_LT(rock->transform().position().y, 4.0f);
    EXPECT_LT(rb.velocity().y, -3.0f);
    EXPECT_EQ(rock->getComponent<SphereCollider>()->attachedRigidBody(), &rb);
}

TEST(PhysicsComponents, KinematicHoldsTheMachineAndReleaseLetsItFall) {
    Object* machine = nullptr;
    TestWorld world([&](Scene& s) {
        machine = &s.createObject("Machine");
        machine->transform().localPosition = {0, 10, 0};
        machine->addComponent<RigidBody>();
        addCollider(*machine, false);
    });
    RigidBody& rb = *machine->getComponent<RigidBody>();
    world.seconds(0.2f);
    rb.setKinematic(true);
    const float heldAt = machine->transform().position().y;
    world.seconds(1);
    EXPECT_EQ(machine->transform().position().y, heldAt);

    // A kinematic body follows its Transform.
    machine->transform().localPosition = {3, 20, 0};
    world.frames(3);
    EXPECT_EQ(machine->transform().position(), glm::vec3(3, 20, 0));

    // Writing the field works as well as the setter; the released body starts at rest.
    rb.isKinematic = false;
    world.frames(2);
    EXPECT_LT(glm::length(rb.velocity()), 0.5f);  // not the sweep's 150 m/s
    world.seconds(0.5f);
    EXPECT_LT(machine->transform().position().y, 19.0f);
}

TEST(PhysicsComponents, ReleasedAndPushedInOneCallKeepsThePush) {
    Object* truck = nullptr;
    TestWorld world([&](Scene& s) {
        truck = &s.createObject("Truck");
        RigidBody& rb = truck->addComponent<RigidBody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        addCollider(*truck, false);
    });
    world.frames(3);
    RigidBody& rb = *truck->getComponent<RigidBody>();
    rb.setKinematic(false);
    rb.setVelocity({4, 0, 0});
    world.seconds(1);
    EXPECT_NEAR(truck->transform().position().x, 4.0f, 0.1f);
}

TEST(PhysicsComponents, GameCodeMovingADynamicBodyPlacesItThere) {
    Object* dumper = nullptr;
    TestWorld world([&](Scene& s) {
        dumper = &s.createObject("Dumper");
        dumper->addComponent<RigidBody>().useGravity = false;
        addCollider(*dumper, false);
    });
    RigidBody& rb = *dumper->getComponent<RigidBody>();
    rb.setVelocity({1, 0, 0});
    world.seconds(1);
    dumper->transform().localPosition = {100, 0, 0};
    world.frames(2);
    EXPECT_GT(dumper->transform().position().x, 100.0f);
    EXPECT_LT(dumper->transform().position().x, 100.1f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);  // a jump keeps the velocity
}

TEST(PhysicsComponents, ChildCollidersRideTheNearestAncestorsBody) {
    std::vector<std::string> log;
    Object *crane = nullptr, *arm = nullptr, *hook = nullptr;
    TestWorld world([&](Scene& s) {
        crane = &s.createObject("Crane");
        crane->addComponent<RigidBody>().isKinematic = true;
        arm = &s.createObject("Arm", crane);
        arm->transform().localPosition = {0, 0, 4};
        hook = &s.createObject("Hook", arm);
        hook->transform().localPosition = {0, -2, 0};
        addCollider(*hook, true, glm::vec3(0.5f));
        hook->addComponent<ReportRecorder>(log);
        Object& cargo = s.createObject("Cargo");
        cargo.transform().localPosition = {0, -2, 8};
        addCollider(cargo, true);
    });
    EXPECT_EQ(hook->getComponent<BoxCollider>()->attachedRigidBody(), crane->getComponent<RigidBody>());
    world.frames(3);
    EXPECT_TRUE(log.empty());
    arm->transform().localPosition = {0, 0, 8};  // the arm reaches out over the cargo
    world.frames(2);
    EXPECT_EQ(count(log, "Hook enter Cargo"), 1u);
}

TEST(PhysicsComponents, SizesFollowTheObjectsScale) {
    struct Case {
        const char* name;
        void (*add)(Object&);
        glm::vec3 scale;
        float reach;  // how far from the centre the collider must reach along +x
    };
    const Case cases[] = {
        {"box", [](Object& o) { addCollider(o, false); }, {4, 1, 1}, 1.9f},
        {"sphere", [](Object& o) { addCollider<SphereCollider>(o, false); }, {1, 4, 1}, 1.9f},
        {"capsule along x", [](Object& o) { o.addComponent<CapsuleCollider>().direction = 0; }, {2, 1, 1}, 1.9f},
        {"mesh of the renderer's box",
         [](Object& o) {
             o.addComponent<MeshRenderer>().size = {2, 1, 1};
             o.addComponent<MeshCollider>();
         },
         {2, 1, 1},
         1.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        TestWorld world([&](Scene& s) {
            Object& o = s.createObject("Shape");
            o.transform().localScale = c.scale;
            o.addComponent<RigidBody>().isKinematic = true;
            c.add(o);
            Object& probe = s.createObject("Probe");
            probe.transform().localPosition = {c.reach + 0.05f, 0, 0};
            addCollider<SphereCollider>(probe, true).radius = 0.1f;
            probe.addComponent<ReportRecorder>(log);
        });
        world.frames(2);
        EXPECT_EQ(count(log, "Probe enter Shape"), 1u);
    }
}

TEST(PhysicsComponents, RemovedBodyLeavesItsCollidersStaticWhereTheyAre) {
    std::vector<std::string> log;
    Object* machine = nullptr;
    TestWorld world([&](Scene& s) {
        machine = &s.createObject("Machine");
        machine->addComponent<RigidBody>();
        addCollider(*machine, false);
        Object& zone = s.createObject("Zone");
        addCollider(zone, true, glm::vec3(3.0f));
        zone.addComponent<ReportRecorder>(log);
    });
    world.seconds(0.3f);
    const glm::vec3 at = machine->transform().position();
    machine->getComponent<RigidBody>()->setEnabled(false);
    world.seconds(1);
    EXPECT_EQ(machine->transform().position(), at);
    // A static collider no longer pairs with a zone: no body on either side.
    EXPECT_EQ(count(log, "Zone exit Machine"), 1u);
}

TEST(PhysicsComponents, TwoRunsOfOneSceneEndExactlyAlike) {
    auto run = [] {
        std::vector<Object*> crates;
        TestWorld world([&](Scene& s) {
            Object& ground = s.createObject("Ground");
            ground.transform().localPosition = {0, -0.5f, 0};
            addCollider(ground, false, {20, 1, 20});
            for (int i = 0; i < 6; ++i) {
                Object& c = s.createObject("Crate" + std::to_string(i));
                const float f = static_cast<float>(i);
                c.transform().localPosition = {0.3f * static_cast<float>(i % 2), 1.0f + 1.1f * f, 0.2f * f};
                c.transform().setLocalEulerAngles({10.0f * f, 20.0f * f, 0});
                c.addComponent<RigidBody>();
                addCollider(c, false);
                crates.push_back(&c);
            }
        });
        world.seconds(3);
        std::vector<glm::vec3> out;
        for (Object* c : crates) out.push_back(c->transform().position());
        return out;
    };
    EXPECT_EQ(run(), run());
}

// Each step the sync compares a few numbers per collider instead of writing its shape: every
// field that decides a shape must still reach Bullet at the next step when play changes it.
namespace {
void changeAShape(const Heard& heard) {
    struct Case {
        const char* name;
        void (*add)(Object&);   // a zone at the origin, too small to reach the probe at x 1.5
        void (*grow)(Object&);  // the change that makes it reach
    };
    const Case cases[] = {
        {"box size", [](Object& o) { addCollider(o, true); },
         [](Object& o) {
             o.getComponent<BoxCollider>()->size = {4, 1, 1};
         }},
        {"sphere radius", [](Object& o) { addCollider<SphereCollider>(o, true); },
         [](Object& o) { o.getComponent<SphereCollider>()->radius = 2; }},
        {"capsule turned along x",
         [](Object& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.isTrigger = true;
             c.height = 4;
         },
         [](Object& o) { o.getComponent<CapsuleCollider>()->direction = 0; }},
        {"mesh size", [](Object& o) { o.addComponent<MeshCollider>().isTrigger = true; },
         [](Object& o) {
             o.getComponent<MeshCollider>()->size = {4, 1, 1};
         }},
        {"the renderer's size",
         [](Object& o) {
             o.addComponent<MeshRenderer>();
             o.addComponent<MeshCollider>().isTrigger = true;
         },
         [](Object& o) {
             o.getComponent<MeshRenderer>()->size = {4, 1, 1};
         }},
        {"mesh points",
         [](Object& o) {
             auto& c = o.addComponent<MeshCollider>();
             c.isTrigger = true;
             c.points = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                         {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
         },
         [](Object& o) {
             for (glm::vec3& p : o.getComponent<MeshCollider>()->points) p.x *= 8;  // in place
         }},
        {"the parent's scale", [](Object& o) { addCollider(o, true); },
         [](Object& o) {
             o.transform().parent()->localScale = {4, 1, 1};
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Object* zone = nullptr;
        TestWorld world([&](Scene& s) {
            Object& site = s.createObject("Site");
            zone = &s.createObject("Zone", &site);
            c.add(*zone);
            zone->addComponent<ReportRecorder>(log);
            Object& probe = s.createObject("Probe");
            probe.transform().localPosition = {1.5f, 0, 0};
            probe.addComponent<RigidBody>().isKinematic = true;
            addCollider<SphereCollider>(probe, false).radius = 0.1f;
        });
        world.frames(3);
        heard(c.name, "enters while too small", count(log, "Zone enter Probe"), size_t{0});
        c.grow(*zone);
        world.frames(3);
        heard(c.name, "enters", count(log, "Zone enter Probe"), size_t{1});
    }
}
}  // namespace

TEST(PhysicsComponents, AShapeChangedInPlayReachesTheWorldAtTheNextStep) { changeAShape(expectEqual); }

// An unchanged static collider is checked by its own inputs and by one version per ancestor
// (shared by every collider under it): a move anywhere up the chain, or of any one number the
// collider itself holds, must reach Bullet at the next step, and for every collider it moves.
// `heard(case, what, got, wanted)` is told each count.
namespace {
void moveUpAStaticChain(const Heard& heard) {
    struct Objects {
        Object* area;
        Object* site;
        Object* zone;  // at x -3 in the site, the probe at x 3; its twin sits at the same place
    };
    struct Case {
        const char* name;
        void (*move)(const Objects&);
        size_t enters;  // "Zone enter Probe" plus "Twin enter Probe"
    };
    const Case cases[] = {
        {"the zone's own x", [](const Objects& o) { setX(o.zone->transform().localPosition, 3); }, 1},
        {"the zone's centre", [](const Objects& o) { setX(o.zone->getComponent<BoxCollider>()->center, 6); }, 1},
        {"the zone's size", [](const Objects& o) { setX(o.zone->getComponent<BoxCollider>()->size, 12); }, 1},
        {"the site's x", [](const Objects& o) { setX(o.site->transform().localPosition, 6); }, 2},
        {"the area turned half round",
         [](const Objects& o) { o.area->transform().localRotation = quatFromEuler({0, 180, 0}); }, 2},
        {"the area mirrored", [](const Objects& o) { setX(o.area->transform().localScale, -1); }, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Objects o{};
        TestWorld world([&](Scene& s) {
            o.area = &s.createObject("Area");
            o.site = &s.createObject("Site", o.area);
            for (const char* name : {"Zone", "Twin"}) {
                Object& zone = s.createObject(name, o.site);
                zone.transform().localPosition = {-3, 0, 0};
                addCollider(zone, true);
                zone.addComponent<ReportRecorder>(log);
                if (!o.zone) o.zone = &zone;
            }
            Object& probe = s.createObject("Probe");
            probe.transform().localPosition = {3, 0, 0};
            probe.addComponent<RigidBody>().isKinematic = true;
            addCollider<SphereCollider>(probe, false).radius = 0.1f;
        });
        world.frames(3);
        heard(c.name, "heard before the move (the zones start away from the probe)", log.size(), size_t{0});
        c.move(o);
        world.frames(3);
        heard(c.name, "enters", count(log, "Zone enter Probe") + count(log, "Twin enter Probe"), c.enters);
    }
}

}  // namespace

TEST(PhysicsComponents, AStaticColliderMovedAnywhereUpItsChainReachesTheWorldAtTheNextStep) {
    moveUpAStaticChain(expectEqual);
}

// A write to one number of a position or of a collider's setting goes unseen by the field;
// marked by its writer, it reaches the world at the next step like a whole write.
namespace {
struct ZoneAndProbe {
    std::vector<std::string> log;
    Object* zone = nullptr;
    TestWorld world{[this](Scene& s) {
        Object& site = s.createObject("Site");
        zone = &s.createObject("Zone", &site);
        zone->transform().localPosition = {-3, 0, 0};
        addCollider(*zone, true);
        zone->addComponent<ReportRecorder>(log);
        Object& probe = s.createObject("Probe");
        probe.transform().localPosition = {3, 0, 0};
        probe.addComponent<RigidBody>().isKinematic = true;
        addCollider<SphereCollider>(probe, false).radius = 0.1f;
    }};
};
}  // namespace

TEST(PhysicsComponents, APartWrittenAndMarkedReachesTheWorldAtTheNextStep) {
    struct Case {
        const char* name;
        void (*write)(Object& zone);
    };
    const Case cases[] = {
        {"the position's x, the transform marked",
         [](Object& z) {
             z.transform().localPosition.x = 3;
             z.transform().markMoved();
         }},
        {"the centre's x, the collider marked",
         [](Object& z) {
             auto* box = z.getComponent<BoxCollider>();
             box->center.x = 6;
             box->settingsWritten();
         }},
        {"the site's x through a reference, the site marked",
         [](Object& z) {
             glm::vec3& p = z.parent()->transform().localPosition;
             p.x = 6;
             z.parent()->transform().markMoved();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneAndProbe t;
        t.world.frames(3);
        ASSERT_TRUE(t.log.empty()) << "the zone starts away from the probe";
        c.write(*t.zone);
        t.world.frames(3);
        EXPECT_EQ(count(t.log, "Zone enter Probe"), 1u);
    }
}

#if GTEST_HAS_DEATH_TEST
// With the check on (every test run has it), a collider changed with no write telling of it
// stops the program with a line that names it, instead of staying where it was in the world.
TEST(PhysicsComponents, AnUnmarkedPartWriteStopsTheCheckNamingTheCollider) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the check's switch is read afresh
    EXPECT_DEATH(
        {
            ::setenv("TRACKWORKS_CHECK_MOVES", "1", 1);
            ZoneAndProbe t;
            t.world.frames(3);
            t.zone->getComponent<BoxCollider>()->size.x = 12;
            t.world.frames(3);
        },
        "physics: Site/Zone: a collider's place or settings changed with no write telling of it");
}
#endif

// A mesh collider's shape follows a name and a size, its own or its renderer's; the check of
// an unchanged one reads them in place, so a change to either must reach Bullet.
namespace {
void changeAMeshName(const Heard& heard) {
    struct Case {
        const char* name;
        void (*add)(Object&);   // a sphere 2 across at the origin: the probe at (0.9, 0.9) is outside
        void (*turn)(Object&);  // into a box of that size, which holds the probe
    };
    const Case cases[] = {
        {"its own mesh",
         [](Object& o) {
             auto& c = o.addComponent<MeshCollider>();
             c.isTrigger = true;
             c.mesh = "sphere";
             c.size = {2, 2, 2};
         },
         [](Object& o) { o.getComponent<MeshCollider>()->mesh = "box"; }},
        {"the renderer's mesh",
         [](Object& o) {
             auto& r = o.addComponent<MeshRenderer>();
             r.mesh = "sphere";
             r.size = {2, 2, 2};
             o.addComponent<MeshCollider>().isTrigger = true;
         },
         [](Object& o) { o.getComponent<MeshRenderer>()->mesh = "box"; }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        Object* zone = nullptr;
        TestWorld world([&](Scene& s) {
            zone = &s.createObject("Zone", &s.createObject("Site"));
            c.add(*zone);
            zone->addComponent<ReportRecorder>(log);
            Object& probe = s.createObject("Probe");
            probe.transform().localPosition = {0.9f, 0.9f, 0};
            probe.addComponent<RigidBody>().isKinematic = true;
            addCollider<SphereCollider>(probe, false).radius = 0.1f;
        });
        world.frames(3);
        heard(c.name, "enters while outside the sphere", count(log, "Zone enter Probe"), size_t{0});
        c.turn(*zone);
        world.frames(3);
        heard(c.name, "enters", count(log, "Zone enter Probe"), size_t{1});
    }
}
}  // namespace

TEST(PhysicsComponents, AMeshColliderFollowsANameChangedInPlay) { changeAMeshName(expectEqual); }

// The trigger flag is one of the inputs the check of an unchanged collider reads: a zone made
// solid in play must leave the world's triggers at the next step (a static solid never pairs
// with a kinematic body, so the pair ends with an exit).
TEST(PhysicsComponents, AZoneMadeSolidInPlayEndsItsPairAtTheNextStep) {
    std::vector<std::string> log;
    Object* zone = nullptr;
    TestWorld world([&](Scene& s) {
        zone = &s.createObject("Zone", &s.createObject("Site"));
        addCollider(*zone, true, glm::vec3(2.0f));
        zone->addComponent<ReportRecorder>(log);
        Object& probe = s.createObject("Probe");
        probe.addComponent<RigidBody>().isKinematic = true;
        addCollider<SphereCollider>(probe, false).radius = 0.1f;
    });
    world.frames(3);
    ASSERT_EQ(count(log, "Zone enter Probe"), 1u);
    zone->getComponent<BoxCollider>()->isTrigger = false;
    world.frames(3);
    EXPECT_EQ(count(log, "Zone exit Probe"), 1u);
}

// An unchanged collider on a body is checked by its own inputs, the rest of its chain up to the
// body and the body's scale; a collider looked up again after the scene's structure moved keeps
// its pose while its chain is the same. Each change must still reach Bullet at the next step,
// on a kinematic body and on a dynamic one (whose pose is written back after every step).
namespace {
void moveUpToABody(const Heard& heard) {
    struct Objects {
        Object* crane;  // a body at rest at the origin, its own zone centred at x -3
        Object* arm;
        Object* hook;   // on the arm, at x -3; the probe is at x 3
        Object* jib;    // on the crane, at x 6
        Object* lamp;   // off at first: switching it on moves the scene's structure
        Object* zone;   // a static zone at x -3, above the rest, a probe of its own at x 3
    };
    struct Case {
        const char* name;
        void (*move)(const Objects&);
        size_t hook, crane, zone;  // enters of each collider on a probe
    };
    const Case cases[] = {
        {"the hook's own x", [](const Objects& o) { setX(o.hook->transform().localPosition, 3); }, 1, 0, 0},
        {"the hook's centre", [](const Objects& o) { setX(o.hook->getComponent<BoxCollider>()->center, 6); }, 1, 0, 0},
        {"the hook's size", [](const Objects& o) { setX(o.hook->getComponent<BoxCollider>()->size, 12); }, 1, 0, 0},
        {"the arm's x", [](const Objects& o) { setX(o.arm->transform().localPosition, 6); }, 1, 0, 0},
        {"the crane mirrored", [](const Objects& o) { setX(o.crane->transform().localScale, -1); }, 1, 1, 0},
        {"the crane's own centre", [](const Objects& o) { setX(o.crane->getComponent<BoxCollider>()->center, 3); }, 0, 1, 0},
        {"the hook hung on the jib", [](const Objects& o) { o.hook->setParent(o.jib); }, 1, 0, 0},
        {"the hook and the zone moved as a lamp comes on",
         [](const Objects& o) {
             setX(o.hook->transform().localPosition, 3);
             setX(o.zone->transform().localPosition, 3);
             o.lamp->setActive(true);
         },
         1, 0, 1},
        {"nothing moved as a lamp comes on", [](const Objects& o) { o.lamp->setActive(true); }, 0, 0, 0},
    };
    for (const bool kinematic : {true, false})
        for (const Case& c : cases) {
            const std::string name = std::string(kinematic ? "kinematic: " : "dynamic: ") + c.name;
            std::vector<std::string> log;
            Objects o{};
            TestWorld world([&](Scene& s) {
                o.crane = &s.createObject("Crane");
                RigidBody& crane = o.crane->addComponent<RigidBody>();
                crane.isKinematic = kinematic;
                crane.useGravity = false;  // the dynamic one stays where it is, awake
                addCollider(*o.crane, true).center = {-3, 0, 0};
                o.arm = &s.createObject("Arm", o.crane);
                o.hook = &s.createObject("Hook", o.arm);
                o.hook->transform().localPosition = {-3, 0, 0};
                addCollider(*o.hook, true);
                o.jib = &s.createObject("Jib", o.crane);
                o.jib->transform().localPosition = {6, 0, 0};
                o.lamp = &s.createObject("Lamp");
                addCollider(*o.lamp, true).center = {0, 40, 0};
                o.lamp->setActive(false);
                o.zone = &s.createObject("Zone");
                o.zone->transform().localPosition = {-3, 10, 0};
                addCollider(*o.zone, true);
                for (Object* hearer : {o.crane, o.hook, o.zone}) hearer->addComponent<ReportRecorder>(log);
                for (float y : {0.0f, 10.0f}) {
                    Object& probe = s.createObject("Probe");
                    probe.transform().localPosition = {3, y, 0};
                    probe.addComponent<RigidBody>().isKinematic = true;
                    addCollider<SphereCollider>(probe, false).radius = 0.1f;
                }
            });
            world.frames(3);
            heard(name.c_str(), "heard before the move (everything starts away from the probe)", log.size(), size_t{0});
            c.move(o);
            world.frames(3);
            heard(name.c_str(), "hook enters", count(log, "Hook enter Probe"), c.hook);
            // The body's object hears its parts too.
            heard(name.c_str(), "crane enters", count(log, "Crane enter Probe"), c.hook + c.crane);
            heard(name.c_str(), "zone enters", count(log, "Zone enter Probe"), c.zone);
        }
}
}  // namespace

TEST(PhysicsComponents, AColliderOnABodyMovedAnywhereUpToItsBodyReachesTheWorldAtTheNextStep) {
    moveUpToABody(expectEqual);
}

#if GTEST_HAS_DEATH_TEST
// The game runs without the check, and there a step looks only at what the writes told of:
// the same moves must reach the world. (Run apart, with the check's switch off.)
TEST(PhysicsComponents, WithoutTheCheckEveryMoveStillReachesTheWorldAtTheNextStep) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the check's switch is read afresh
    EXPECT_EXIT(
        {
            ::setenv("TRACKWORKS_CHECK_MOVES", "0", 1);
            int misses = 0;
            const auto miss = [&](const char* name, const char* what, size_t got, size_t wanted) {
                if (got == wanted) return;
                std::fprintf(stderr, "%s: %s: %zu, not %zu\n", name, what, got, wanted);
                ++misses;
            };
            changeAShape(miss);
            changeAMeshName(miss);
            moveUpAStaticChain(miss);
            moveUpToABody(miss);
            std::exit(misses == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif
