// Sand laying: the dumper truck tips at its spots (one dump per spot) and the roller
// flattens its piles, each jumping to its second half halfway through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/animator.h"
#include "platform/media/mesh_renderer.h"
#include "task_scene.h"
#include "tasks/groundwork/sand_laying.h"

using namespace tasktest;

namespace {

// A spot or pile: tagged, with its hidden renderer and its box collider.
Collider& pile(Scene& s, const std::string& name, const std::string& tag) {
    // The collider returned is the one handed to the trigger handlers; the renderer on the same
    // object says whether the sand is visible.
    Collider& c = touch(s, name, tag);
    // rfind with position 0 tests for a prefix. Pile0 with SandDump starts drawn, as sand waiting
    // to be rolled, whereas Spot0 has the same tag but starts hidden until the dump, and Layer0
    // with SandDump1 starts hidden too.
    c.object().addComponent<MeshRenderer>().setEnabled(tag == "SandDump" && name.rfind("Pile", 0) == 0);
    return c;
}
// Needs an object made by pile(), since the renderer is dereferenced without a check.
bool shown(const Collider* c) { return c->object().getComponent<MeshRenderer>()->enabled(); }

// The truck with its rigid body, bed (animator), button, sand effect, hint, black image,
// four loads and eight dump spots; the second half starts at `Jump` when `withPoint`.
struct Truck {
    explicit Truck(bool withPoint = true) {
        // The builder is stored and then run by boot(0) below. By the time this constructor body
        // runs the members declared after world are initialised, so the pointers set here are
        // kept. withPoint is captured by copy, so the stored function does not depend on the
        // parameter's lifetime.
        world.builders[0] = [=, this](Scene& s) {
            Object& truck = object(s, "Truck");
            truck.addComponent<RigidBody>();
            // A heading other than zero, so the test of the jump can see that it is cleared.
            truck.transform().setEulerAngles({0, 90, 0});
            bed = &object(s, "Bed", "", &truck);
            bed->addComponent<Animator>();
            sl = &truck.addComponent<SandLaying>();
            sl->dumperupBtn = &object(s, "DumpBtn", "", nullptr, false);
            sl->sandPartical = &object(s, "Pour", "", nullptr, false);
            sl->moveForwadText = &object(s, "Hint", "", nullptr, false);
            sl->dumperUp = bed;
            sl->dumberBack = &object(s, "Back", "", &truck);
            Ref<Object>* loads[] = {&sl->sand11, &sl->sand22, &sl->sand33, &sl->sand44};
            for (int i = 0; i < 4; ++i) *loads[i] = &object(s, "Load" + std::to_string(i), "", bed);
            sl->dumper = &truck;
            sl->blackImg = &object(s, "Black", "", nullptr, false);
            // Left unset in the other case, which makes the script fall back to its fixed position
            // for the second half.
            if (withPoint) {
                sl->jumpPoint = &object(s, "Jump");
                sl->jumpPoint->transform().setPosition({5, 0, 100});
            }
            for (int i = 0; i < 8; ++i) spots.push_back(&pile(s, "Spot" + std::to_string(i), "SandDump"));
        };
        world.engine.boot(0);
        // The counter is static and outlives the scene. Without this reset, dumps from an earlier
        // test would be counted here and the jump would come after the wrong dump.
        SandLaying::dumperChecker = 0;
    }
    TestWorld world;
    SandLaying* sl = nullptr;
    Object* bed = nullptr;
    std::vector<Collider*> spots;
    Object& truck() { return sl->object(); }
    bool bedUp() { return bed->getComponent<Animator>()->getBool("dumperup"); }
    // Drives onto spot i, waits for the button and presses it.
    void dumpAt(int i) {
        // The handler is called directly, so the truck does not have to move. The 6 frames are the
        // 0.1 s the button takes to appear, and pressing comes only after that.
        sl->onTriggerEnter(*spots[static_cast<size_t>(i)]);
        world.frames(6);
        sl->dumperUpFuntion();
    }
};

}  // namespace

TEST(SandLaying, ADumpRunsFromTheButtonToTheTrucksRelease) {
    Truck t;
    t.sl->onTriggerEnter(*t.spots[0]);
    // 5 frames are about 0.083 s, short of the 0.1 s delay; the 2 frames that follow bring it to 7
    // and past it.
    t.world.frames(5);
    EXPECT_FALSE(t.sl->dumperupBtn->activeSelf());
    t.world.frames(2);
    EXPECT_TRUE(t.sl->dumperupBtn->activeSelf()) << "0.1 s after the spot";
    // The body is kinematic from before the press until the release, which holds the truck in
    // place while the bed is up.
    EXPECT_TRUE(kinematic(t.truck()));
    t.sl->dumperUpFuntion();
    EXPECT_TRUE(t.bedUp());
    EXPECT_TRUE(t.sl->sandPartical->activeSelf());
    EXPECT_FALSE(t.sl->dumberBack->activeSelf());
    EXPECT_EQ(SandLaying::dumperChecker, 1);
    // All times from here count from the press: the button is gone by 0.5 s, the pile shows by 2.5
    // s, the truck is released by 5.5 s and the hint is gone by 7.5 s.
    t.world.seconds(0.5f);
    EXPECT_FALSE(t.sl->dumperupBtn->activeSelf());
    t.world.seconds(2.0f);
    EXPECT_TRUE(shown(t.spots[0])) << "the pile shows 2.5 s after the press";
    // The spot's collider goes off together with the pile showing, so the same spot cannot report
    // a second dump.
    EXPECT_FALSE(t.spots[0]->enabled());
    EXPECT_TRUE(kinematic(t.truck()));
    t.world.seconds(3.0f);
    EXPECT_FALSE(kinematic(t.truck()));
    EXPECT_FALSE(t.bedUp());
    EXPECT_TRUE(t.sl->dumberBack->activeSelf());
    EXPECT_FALSE(t.sl->sandPartical->activeSelf());
    EXPECT_TRUE(t.sl->moveForwadText->activeSelf());
    t.world.seconds(2.0f);
    EXPECT_FALSE(t.sl->moveForwadText->activeSelf());
}

TEST(SandLaying, ADoubleTapDumpsOnceSoTheJumpAfterTheFourthStillComes) {
    Truck t;
    for (int i = 0; i < 4; ++i) {
        t.dumpAt(i);
        // 10 frames are about 0.17 s, well inside the 0.5 s during which the button stays up, so a
        // second press can really reach the script.
        t.world.frames(10);
        t.sl->dumperUpFuntion();  // a second tap while the button is still up
        // Had the second tap counted, the counter would read 2 after the first dump and would run
        // past four without matching the truck's real progress.
        EXPECT_EQ(SandLaying::dumperChecker, i + 1);
        // Long enough to pass the release 5.5 s after the press, so the next dump starts with a
        // truck that is free again.
        t.world.seconds(5.5f);
    }
    EXPECT_TRUE(t.sl->blackImg->activeSelf()) << "the jump after the fourth dump";
    // 100 is the z given to Jump in the builder, so the truck stands at the jump point and not at
    // the fixed position.
    EXPECT_NEAR(t.truck().transform().position().z, 100.0f, 1e-3f);
    EXPECT_NEAR(t.truck().transform().eulerAngles().y, 0.0f, 1e-3f) << "heading cleared";
    EXPECT_FALSE(kinematic(t.truck())) << "placed while free to move";
    t.world.seconds(2.0f);
    EXPECT_FALSE(t.sl->blackImg->activeSelf());
}

TEST(SandLaying, WithoutAJumpPointTheSecondHalfIsTheFixedPoint) {
    Truck t(false);
    for (int i = 0; i < 4; ++i) {
        t.dumpAt(i);
        t.world.seconds(5.5f);
    }
    const glm::vec3 p = t.truck().transform().position();
    // y is not compared; the two horizontal coordinates are enough to tell that the fallback was
    // used.
    EXPECT_NEAR(p.x, sand::kTruckSecondHalf.x, 1e-3f);
    EXPECT_NEAR(p.z, sand::kTruckSecondHalf.z, 1e-3f);
}

TEST(SandLaying, EachDumpKeepsItsOwnSpotWhenTheTruckReachesAnotherEarly) {
    Truck t;
    t.dumpAt(0);
    // Only 0.5 s into the first dump, whose pile is due at 2.5 s, so spot 1 is entered while spot
    // 0 is still pending.
    t.world.seconds(0.5f);
    t.sl->onTriggerEnter(*t.spots[1]);  // the next spot before the first pile showed
    // Brings the total to 2.6 s, just after the pile is due. If the dump looked up the latest spot
    // at that moment, spot 1 would be shown and spot 0 would stay empty.
    t.world.seconds(2.1f);
    EXPECT_TRUE(shown(t.spots[0]));
    EXPECT_FALSE(t.spots[0]->enabled());
    EXPECT_FALSE(shown(t.spots[1])) << "spot 1 is not dumped";
    EXPECT_TRUE(t.spots[1]->enabled()) << "and can still be dumped";
}

TEST(SandLaying, TheBedLoadsGoOneByOneAndTheEighthDumpShowsNoHint) {
    Truck t;
    for (int i = 0; i < 8; ++i) {
        t.dumpAt(i);
        t.world.frames(1);
        const Ref<Object>* loads[] = {&t.sl->sand11, &t.sl->sand22, &t.sl->sand33, &t.sl->sand44};
        // A load goes with every second dump: load l stays while fewer than 2 * (l + 1) dumps are
        // done. After the second dump (i = 1) load 0 is off, since 2 < 2 is false, and load 1
        // stays, since 2 < 4. The eighth dump takes load 3.
        for (int l = 0; l < 4; ++l) EXPECT_EQ((*loads[l])->activeSelf(), i + 1 < 2 * (l + 1)) << i << " " << l;
        t.world.seconds(5.5f);
        // The hint appears on release to send the truck onwards; after the eighth dump there is no
        // further spot, so it stays hidden.
        EXPECT_EQ(t.sl->moveForwadText->activeSelf(), i != 7);
    }
    EXPECT_EQ(t.world.engine.log().count("8"), 1) << "logged once when its load goes";
}

namespace {

// The roller with twelve piles, each paired with its flat layer.
struct Roller {
    Roller() {
        // Stored and then run by boot(0), as for the truck, so piles and layers are filled after
        // their own initialisation.
        world.builders[0] = [this](Scene& s) {
            Object& r = object(s, "Roller");
            r.addComponent<RigidBody>();
            sp = &r.addComponent<SandPlane>();
            sp->roller = &r;
            sp->moveForwadText = &object(s, "Hint", "", nullptr, false);
            sp->blackImg = &object(s, "Black", "", nullptr, false);
            for (int i = 0; i < 12; ++i) {
                piles.push_back(&pile(s, "Pile" + std::to_string(i), "SandDump"));
                layers.push_back(&pile(s, "Layer" + std::to_string(i), "SandDump1"));
            }
        };
        world.engine.boot(0);
    }
    TestWorld world;
    SandPlane* sp = nullptr;
    std::vector<Collider*> piles, layers;
    // Pile first, then its layer: the handler sees two separate triggers, and the layer is matched
    // to the pile that was touched just before it. Swapping the calls would pair them differently.
    void roll(int i) {
        sp->onTriggerEnter(*piles[static_cast<size_t>(i)]);
        sp->onTriggerEnter(*layers[static_cast<size_t>(i)]);
    }
};

}  // namespace

TEST(SandPlane, APileFlattensIntoItsLayerAndTheSixthJumps) {
    Roller r;
    for (int i = 0; i < 6; ++i) {
        r.roll(i);
        EXPECT_TRUE(r.sp->moveForwadText->activeSelf());
        // 12 frames, or 0.2 s, cover the short wait before a pile flattens. Both colliders must be
        // off by then, so neither half of the pair reports again.
        r.world.frames(12);
        EXPECT_FALSE(shown(r.piles[static_cast<size_t>(i)]));
        EXPECT_FALSE(r.piles[static_cast<size_t>(i)]->enabled());
        EXPECT_TRUE(shown(r.layers[static_cast<size_t>(i)]));
        EXPECT_FALSE(r.layers[static_cast<size_t>(i)]->enabled());
        // i is 5 for the sixth pile, the only one of these that brings up the black image.
        EXPECT_EQ(r.sp->blackImg->activeSelf(), i == 5);
        // Gives the black image time to go again, so that the check in the next round does not see
        // an old one.
        r.world.seconds(2.0f);
    }
    const glm::vec3 p = r.sp->object().transform().position();
    EXPECT_NEAR(p.x, sand::kRollerSecondHalf.x, 1e-3f);
    EXPECT_NEAR(p.z, sand::kRollerSecondHalf.z, 1e-3f);
    // The last six are rolled without a frame between them. The hint is decided inside the trigger
    // call, so the twelfth can hide it before any of them has flattened.
    for (int i = 6; i < 12; ++i) r.roll(i);
    EXPECT_FALSE(r.sp->moveForwadText->activeSelf()) << "the twelfth pile shows no hint";
}

TEST(SandPlane, TwoPilesInsideOneWaitEachFlattenAndTheJumpIsNotMissed) {
    Roller r;
    for (int i = 0; i < 4; ++i) {
        r.roll(i);
        r.world.seconds(1.0f);
    }
    // Four piles are done at leisure; the fifth and sixth then come 3 frames apart, so both waits
    // overlap.
    r.roll(4);
    r.world.frames(3);
    r.roll(5);  // the sixth, before the fifth has flattened
    // The fifth has now waited 15 frames and the sixth 12. Each wait must keep its own pile, and
    // the count must still reach six for the black image to show.
    r.world.frames(12);
    EXPECT_FALSE(shown(r.piles[4]));
    EXPECT_FALSE(r.piles[4]->enabled());
    EXPECT_FALSE(shown(r.piles[5]));
    EXPECT_TRUE(r.sp->blackImg->activeSelf());
}

TEST(SandPlane, APileBeforeAnyLayerFlattensWithoutOne) {
    Roller r;
    // No layer has been touched yet, so the script has nothing to show in the pile's place and
    // must still hide the pile and count it.
    r.sp->onTriggerEnter(*r.piles[0]);
    r.world.frames(15);
    EXPECT_FALSE(shown(r.piles[0]));
    EXPECT_EQ(SandPlane::dumperChecker, 1);
}
