// Crane loading: the grab takes two piles into the dumper one after the other; both in win.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "task_scene.h"
#include "tasks/cranes/crane_loading.h"

using namespace tasktest;

namespace {

// Level 14's task in miniature: two piles with their stones, the dumper bed, the grab's two
// colliders, the mode Two controller and a route.
struct Quarry {
    explicit Quarry(int stones1 = 2) : stones1_(stones1) {}
    int stones1_;
    Game_control* gc = nullptr;
    CraneLoading* pile1 = nullptr;
    Crane_Load* pile2 = nullptr;
    StonesByCraneInDumper* dumper = nullptr;
    Collider* chapu = nullptr;
    Collider* only = nullptr;
    std::vector<Object*> stones;
    Scene* scene = nullptr;
    TestWorld world{[this](Scene& s) {
        scene = &s;
        gc = &modeTwo(s, 14);
        guide(s, 14, 6);
        for (int i = 0; i < stones1_; ++i) stones.push_back(&object(s, "Stone" + std::to_string(i), "Sand"));
        for (int i = 0; i < 2; ++i) stones.push_back(&object(s, "StoneB" + std::to_string(i), "Sand_s"));
        Collider& sand = touch(s, "Pile1", "");
        pile1 = &sand.object().addComponent<CraneLoading>();
        pile1->Sand = &sand.object();
        pile1->StonesInHand = &object(s, "InGrab1", "", nullptr, false);
        pile1->msg = &object(s, "Msg1", "", nullptr, false);
        Collider& sand2 = touch(s, "Pile2", "");
        sand2.setEnabled(false);  // the scene opens the second pile only after the first delivery
        pile2 = &sand2.object().addComponent<Crane_Load>();
        pile2->Sand2 = &sand2.object();
        pile2->StonesInHand = &object(s, "InGrab2", "", nullptr, false);
        pile2->msg = &object(s, "Msg2", "", nullptr, false);
        dumper = &object(s, "Bed").addComponent<StonesByCraneInDumper>();
        dumper->StonesInLoader = &object(s, "InDumper1", "", nullptr, false);
        dumper->StonesInLoader2 = &object(s, "InDumper2", "", nullptr, false);
        dumper->msg = &object(s, "DumperMsg", "", nullptr, false);
        chapu = &touch(s, "Grab_chapu", "chapu");
        only = &touch(s, "Grab_Only", "Only");
    }};
    bool on(const char* name) const { return active(scene->find(name)); }
    bool boxOn(const char* name) const { return scene->find(name)->getComponent<BoxCollider>()->enabled(); }
};

}  // namespace

TEST(CraneLoading, TwoPilesPassThroughTheGrabIntoTheDumperAndWin) {
    Quarry q;
    // The grab in the dumper before any pick-up unloads nothing.
    q.dumper->onTriggerEnter(*q.chapu);
    q.pile1->onTriggerEnter(*q.only);  // the wrong collider for the first pile
    q.world.seconds(3.5f);
    EXPECT_FALSE(q.on("InDumper1"));
    EXPECT_FALSE(q.on("InGrab1"));

    // First pick-up: stones leave the pile at 0.2 s, the flag comes at 2.2 s.
    q.pile1->onTriggerEnter(*q.chapu);
    q.world.frames(13);
    EXPECT_TRUE(q.on("InGrab1"));
    EXPECT_TRUE(q.on("Msg1"));
    EXPECT_FALSE(q.on("Stone0"));
    EXPECT_FALSE(CraneLoading::isLoadInHand);
    q.world.seconds(2.0f);
    EXPECT_TRUE(CraneLoading::isLoadInHand);
    EXPECT_FALSE(q.on("Msg1"));
    EXPECT_FALSE(q.boxOn("Pile1"));
    EXPECT_FALSE(q.boxOn("Pile2")) << "the second pile waits for the first delivery";

    // First unload: in the dumper at once, the chapu collider used up at 2 s, the second pile open at 3 s.
    q.dumper->onTriggerEnter(*q.chapu);
    EXPECT_TRUE(q.on("InDumper1"));
    EXPECT_FALSE(q.on("InGrab1"));
    q.world.seconds(2.05f);
    EXPECT_FALSE(q.on("Grab_chapu"));
    EXPECT_FALSE(q.boxOn("Pile2"));
    q.world.seconds(1.0f);
    EXPECT_TRUE(q.boxOn("Pile2"));
    EXPECT_FALSE(CraneLoading::isLoadInHand);
    EXPECT_TRUE(q.dumper->b1);

    // Second pile and unload; the win follows the frame that sets b2.
    q.pile2->onTriggerEnter(*q.only);
    q.world.seconds(2.3f);
    EXPECT_TRUE(Crane_Load::isLoadInHand2);
    EXPECT_TRUE(q.on("InGrab2"));
    EXPECT_FALSE(q.boxOn("Pile2"));
    q.dumper->onTriggerEnter(*q.only);
    q.world.seconds(2.9f);
    EXPECT_FALSE(q.on("Loading_Ads_Wait"));
    q.world.seconds(0.2f);
    EXPECT_TRUE(q.dumper->b2);
    EXPECT_TRUE(q.on("InDumper2"));
    EXPECT_FALSE(q.on("Grab_Only"));
    EXPECT_TRUE(q.on("Loading_Ads_Wait")) << "both loads in: the win is under way";
}

TEST(CraneLoading, AnEmptyPileLoadsNothingAndTheGrabMayTryAgain) {
    Quarry q(0);
    q.pile1->onTriggerEnter(*q.chapu);
    q.world.seconds(2.5f);
    EXPECT_FALSE(CraneLoading::isLoadInHand) << "nothing in reach, nothing carried";
    EXPECT_FALSE(q.on("InGrab1"));
    EXPECT_TRUE(q.boxOn("Pile1"));
    EXPECT_EQ(q.scene->engine().log().count("CraneLoading: the pile has no stones tagged Sand; nothing was picked up"),
              1);
    q.dumper->onTriggerEnter(*q.chapu);
    q.world.seconds(3.5f);
    EXPECT_FALSE(q.dumper->b1);
}

TEST(CraneLoading, AMissingSecondPileIsSkippedWithALineNotACrash) {
    Quarry q;
    q.pile2->object().destroy();
    q.world.frames(1);
    q.pile1->onTriggerEnter(*q.chapu);
    q.world.seconds(2.3f);
    q.dumper->onTriggerEnter(*q.chapu);
    q.world.seconds(3.1f);
    EXPECT_TRUE(q.dumper->b1);
    EXPECT_EQ(q.scene->engine().log().count(
                  "StonesByCraneInDumper: no Crane_Load._ins here; opening the second pile skipped"),
              1);
}

TEST(CraneLoading, ANewAttemptStartsWithEmptyHands) {
    CraneLoading::isLoadInHand = true;
    Crane_Load::isLoadInHand2 = true;
    Quarry q;
    EXPECT_FALSE(CraneLoading::isLoadInHand);
    EXPECT_FALSE(Crane_Load::isLoadInHand2);
    EXPECT_EQ(CraneLoading::_ins.get(), q.pile1) << "each level registers its own piles";
    EXPECT_EQ(Crane_Load::_ins.get(), q.pile2);
}

TEST(StoneCollectRoad, CountsEachStoneOnceAgainstTheStonesLaidOutAndTheTargetNeverDrops) {
    struct Case {
        const char* what;
        int stones;
        int entries;
        int deactivated;  // counted stones taken out of play before the check
        bool matched;
    };
    const Case table[] = {
        {"no stones: matched at once", 0, 0, 0, true},
        {"all three counted", 3, 3, 0, true},
        {"two of three", 3, 2, 0, false},
        {"two of three, one of them taken away", 3, 2, 1, false},
        {"an entry of another tag", 1, 0, 0, false},
        {"one of two entering twice (it bounced out and back)", 2, 1, 0, false},
        {"both, one of them entering twice", 2, 2, 0, true},
    };
    for (const Case& c : table) {
        StoneCollectRoad::stoneCount = true;
        StoneCollectRoad* road = nullptr;
        std::vector<Object*> stones;
        TestWorld world([&](Scene& s) {
            road = &object(s, "Road").addComponent<StoneCollectRoad>();
            for (int i = 0; i < c.stones; ++i)
                stones.push_back(&touch(s, "S" + std::to_string(i), "StoneCount").object());
        });
        EXPECT_FALSE(StoneCollectRoad::stoneCount) << c.what << ": cleared on enable";
        world.frames(1);
        for (int i = 0; i < c.entries; ++i)
            road->onTriggerEnter(*stones[static_cast<size_t>(i)]->getComponent<Collider>());
        if (c.stones == 1 && c.entries == 0) road->onTriggerEnter(touch(world.scene(), "Other", "Sand"));
        if (c.stones == 2) road->onTriggerEnter(*stones[0]->getComponent<Collider>());  // the same stone again
        for (int i = 0; i < c.deactivated; ++i) stones[static_cast<size_t>(i)]->setActive(false);
        world.frames(1);
        EXPECT_EQ(StoneCollectRoad::stoneCount, c.matched) << c.what;
    }
}

// The road's list of stones is refreshed in place every frame: after each change (a stone
// taken out of play, one destroyed, one new, one back) it holds exactly the active stones, in
// the scene's order.
TEST(StoneCollectRoad, ItsStonesAreTheActiveStonesAfterEveryChange) {
    StoneCollectRoad* road = nullptr;
    TestWorld world([&](Scene& s) {
        road = &object(s, "Road").addComponent<StoneCollectRoad>();
        for (int i = 0; i < 3; ++i) touch(s, "S" + std::to_string(i), "StoneCount");
    });
    Scene& s = world.scene();
    auto held = [&] {
        std::vector<const Object*> out;
        for (const Ref<Object>& r : road->stone) out.push_back(r.get());
        return out;
    };
    auto expected = [&] {
        std::vector<const Object*> out;
        for (const Object* o : s.findAllWithTag("StoneCount")) out.push_back(o);
        return out;
    };
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { s.findAny("S1")->setActive(false); },
        [&] { s.findAny("S0")->destroy(); },
        [&] { touch(s, "S3", "StoneCount"); },
        [&] { s.findAny("S1")->setActive(true); },
        [&] { s.findAny("S2")->tag = "Sand"; },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        world.frames(2);  // a destroy is done at the end of a frame: the next one sees it gone
        EXPECT_EQ(held(), expected()) << "after change " << i;
    }
}
