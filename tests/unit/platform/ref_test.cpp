#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_world.h"

namespace {

struct Probe : Behaviour {};

// Reads a Ref to another object's component, and one to its own object, from its onDestroy.
struct DestroyWitness : Behaviour {
    struct Seen {
        bool called = false, watched = false, ownObject = false;
    };
    Ref<Probe> watched;
    Ref<Object> own;
    Seen* seen = nullptr;
    void onDestroy() override { *seen = {true, static_cast<bool>(watched), static_cast<bool>(own)}; }
};

void buildPair(Scene& s) {
    Object& parent = s.createObject("Parent");
    s.createObject("Child", &parent).addComponent<Probe>();
    s.createObject("Other").addComponent<Probe>();
    s.createObject("Bystander");
}

// Refs to every target of buildPair's scene, each read once so that it has looked.
struct Watched {
    explicit Watched(Scene& s)
        : parent(s.findAny("Parent")),
          child(s.findAny("Parent/Child")),
          other(s.findAny("Other")),
          childProbe(child->getComponent<Probe>()),
          otherProbe(other->getComponent<Probe>()) {
        read();
    }
    void read() const { (void)alive(); }
    std::vector<bool> alive() const {
        return {parent.get() != nullptr, child.get() != nullptr, childProbe.get() != nullptr, other.get() != nullptr,
                otherProbe.get() != nullptr};
    }
    Ref<Object> parent, child, other;
    Ref<Probe> childProbe, otherProbe;
};

}  // namespace

// Refs read every frame must still read empty the moment their target ends, whichever way it
// ends, and keep reading their target while something else ends.
TEST(Refs, ReadEmptyOnceTheirTargetEndsWhicheverWayItEnds) {
    using Act = std::function<void(TestWorld&)>;
    struct Case {
        const char* what;
        Act act;
        std::vector<bool> alive;  // parent, child, child's probe, other, other's probe
    };
    const std::vector<Case> cases = {
        {"nothing ends", [](TestWorld&) {}, {true, true, true, true, true}},
        {"another object is destroyed", [](TestWorld& w) { w.scene().findAny("Bystander")->destroy(); },
         {true, true, true, true, true}},
        {"the child is destroyed", [](TestWorld& w) { w.scene().findAny("Parent/Child")->destroy(); },
         {true, false, false, true, true}},
        {"its parent is destroyed", [](TestWorld& w) { w.scene().findAny("Parent")->destroy(); },
         {false, false, false, true, true}},
        {"another scene is loaded", [](TestWorld& w) { w.engine.scenes().loadScene(1); },
         {false, false, false, false, false}},
        {"the same scene is loaded again", [](TestWorld& w) { w.engine.scenes().loadScene(0); },
         {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world(buildPair, 2);
        world.builders[1] = buildPair;
        world.frames(1);
        const Watched refs(world.scene());
        const Watched copiedBefore = refs;
        c.act(world);
        // Destroys and loads wait for the end of the frame: until then every target is there.
        EXPECT_EQ(refs.alive(), (std::vector<bool>{true, true, true, true, true}));
        world.frames(1);
        const Watched copiedAfter = refs;
        EXPECT_EQ(refs.alive(), c.alive);
        EXPECT_EQ(copiedBefore.alive(), c.alive);
        EXPECT_EQ(copiedAfter.alive(), c.alive);
        // A target that lives on is still the same object; a new scene's objects are new.
        if (c.alive[3]) {
            EXPECT_EQ(refs.other.get(), world.scene().findAny("Other"));
        } else {
            Ref<Object> fresh(world.scene().findAny("Other"));
            ASSERT_TRUE(fresh);
            EXPECT_FALSE(refs.other == fresh);
        }
        // A Ref pointed again at a live target reads it.
        Watched again = refs;
        again.other.reset(world.scene().findAny("Other"));
        EXPECT_EQ(again.other.get(), world.scene().findAny("Other"));
    }
}

// Inside a destroy, a component whose life has already ended reads empty to the components
// destroyed after it, while their objects (whose lives end last) still read alive.
TEST(Refs, ReadEmptyInsideTheDestroyThatEndedTheirTarget) {
    DestroyWitness::Seen seen;
    TestWorld world([&](Scene& s) {
        Object& parent = s.createObject("Parent");
        Probe& probe = parent.addComponent<Probe>();
        Object& child = s.createObject("Child", &parent);
        DestroyWitness& witness = child.addComponent<DestroyWitness>();
        witness.watched.reset(&probe);
        witness.own.reset(&child);
        witness.seen = &seen;
    });
    world.frames(1);
    const DestroyWitness* witness = world.scene().findAny("Parent/Child")->getComponent<DestroyWitness>();
    ASSERT_TRUE(witness->watched && witness->own);  // both read while alive
    world.scene().findAny("Parent")->destroy();
    world.frames(1);
    ASSERT_TRUE(seen.called);
    EXPECT_FALSE(seen.watched);
    EXPECT_TRUE(seen.ownObject);
}
