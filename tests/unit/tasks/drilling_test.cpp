// Drilling (mode One): touched rock groups fall 2 s later, two counted groups win 2.5 s after that.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "task_scene.h"
#include "tasks/groundwork/drilling.h"

using namespace tasktest;

namespace {

constexpr const char* kTags[] = {"Stones", "Stones2", "Stones3", "Stones4"};

// A drill bit, two pieces in each of four rock groups (plus one inactive "Stones" piece),
// the sound objects of groups 1 and 2, and the mode One controller.
struct Rock {
    explicit Rock(bool withController = true) : withController_(withController) {}
    bool withController_;
    Drilling* drill = nullptr;
    GameManager* gm = nullptr;
    Object* sound1 = nullptr;
    Object* sound2 = nullptr;
    Object* strayPiece = nullptr;
    std::vector<Collider*> pieces[4];
    TestWorld world{[this](Scene& s) {
        if (withController_) gm = &modeOne(s);
        sound1 = &object(s, "Sound1", "", nullptr, false);
        sound2 = &object(s, "Sound2", "", nullptr, false);
        for (int g = 0; g < 4; ++g)
            for (int i = 0; i < 2; ++i)
                pieces[g].push_back(&touch(s, std::string(kTags[g]) + "_" + std::to_string(i), kTags[g], false));
        strayPiece = &object(s, "Loose", "Stones", nullptr, false);
        Object& bit = object(s, "Bit");
        bit.addComponent<BoxCollider>().isTrigger = true;
        drill = &bit.addComponent<Drilling>();
        drill->Sound1 = sound1;
        drill->Sound2 = sound2;
    }};
    void stay(int group) { drill->onTriggerStay(*pieces[group - 1][0]); }
    bool fell(int group) const {
        for (Collider* c : pieces[group - 1]) {
            auto* rb = c->object().getComponent<RigidBody>();
            if (!rb || rb->isKinematic || !rb->useGravity) return false;
        }
        return true;
    }
};

}  // namespace

TEST(Drilling, GroupsAreTheActivePiecesOfEachTagWhenItStarts) {
    Rock r;
    EXPECT_EQ(r.drill->Stones_Obj1.size(), 2u) << "the inactive piece never joins";
    EXPECT_EQ(r.drill->Stones_Obj4.size(), 2u);
}

TEST(Drilling, OneStayReleasesTheWholeGroupTwoSecondsLaterAndCountsItOnce) {
    Rock r;
    r.stay(1);
    EXPECT_TRUE(r.sound1->activeSelf());
    EXPECT_EQ(r.world.engine.log().count("Drilling"), 1);
    r.world.frames(119);
    EXPECT_FALSE(r.fell(1));
    EXPECT_TRUE(r.sound1->activeSelf());
    r.world.frames(1);
    EXPECT_TRUE(r.fell(1));
    EXPECT_FALSE(r.sound1->activeSelf());
    EXPECT_FALSE(r.strayPiece->getComponent<RigidBody>());
    EXPECT_EQ(r.drill->count, 1);
    EXPECT_TRUE(r.drill->S1);

    r.stay(1);  // drilling the same group again
    r.world.seconds(2.5f);
    EXPECT_EQ(r.drill->count, 1);
}

TEST(Drilling, TwoOrMoreCountedGroupsWinButOneDoesNot) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> touches;  // group, game seconds after the previous touch
        bool wins;
    };
    const Case table[] = {
        {"one group", {{1, 0}}, false},
        {"the same group twice", {{2, 0}, {2, 3}}, false},
        {"groups 1 and 3", {{1, 0}, {3, 0.5f}}, true},
        {"groups 2 and 4 in one step", {{2, 0}, {4, 0}}, true},
        {"two then a third later", {{1, 0}, {2, 0}, {3, 1}}, true},
        // Groups released in the same frame jump the count past 2; that wins too.
        {"three in one step", {{1, 0}, {2, 0}, {3, 0}}, true},
        {"one, then two more at once (1 -> 3)", {{1, 0}, {2, 1}, {3, 0}}, true},
    };
    for (const Case& c : table) {
        Rock r;
        for (auto [group, after] : c.touches) {
            r.world.seconds(after);
            r.stay(group);
        }
        r.world.seconds(2.0f + 2.5f + 0.1f);
        EXPECT_EQ(r.gm->Win_Panel->activeSelf(), c.wins) << c.name;
    }
}

TEST(Drilling, TheWinComesTwoAndAHalfSecondsAfterTheSecondGroupWithOnePendingCall) {
    Rock r;
    r.stay(1);
    r.stay(2);
    r.world.frames(120);  // both groups counted in this frame's sequence pass
    ASSERT_EQ(r.drill->count, 2);
    // The next frame's update sees count 2 and asks for the win 2.5 s (150 frames) ahead.
    r.world.frames(150);
    EXPECT_FALSE(r.gm->Win_Panel->activeSelf());
    EXPECT_EQ(r.world.scene().pendingCalls(), 1u);
    r.world.frames(1);
    EXPECT_TRUE(r.gm->Win_Panel->activeSelf());
    EXPECT_EQ(r.world.engine.time().timeScale, 0.0f);

    // The win panel holds time at 0 while frames go on: nothing piles up.
    r.world.frames(600);
    EXPECT_LE(r.world.scene().pendingCalls(), 1u);
    EXPECT_EQ(r.drill->count, 2);
}

TEST(Drilling, LeavingAGroupLogsDrillingOffAndChangesNothingElse) {
    Rock r;
    Collider& plain = touch(r.world.scene(), "Plain", "Untagged");
    r.drill->onTriggerExit(*r.pieces[2][0]);
    r.drill->onTriggerExit(plain);
    r.drill->onTriggerStay(plain);
    EXPECT_EQ(r.world.engine.log().count("Drilling_Off"), 1);
    EXPECT_EQ(r.world.engine.log().count("Drilling"), 0);
    r.world.seconds(3.0f);
    EXPECT_EQ(r.drill->count, 0);
}

TEST(Drilling, WithoutAModeOneControllerTheWinIsSkippedWithOneLine) {
    Rock r(false);
    r.stay(1);
    r.stay(3);
    r.world.seconds(5.0f);
    EXPECT_EQ(r.drill->count, 2);
    EXPECT_EQ(r.world.engine.log().count("Drilling: no GameManager.instance here; Win skipped"), 1);
    EXPECT_EQ(r.world.engine.time().timeScale, 1.0f);
}

TEST(Drilling, EachFrameOfStaysSwitchesTheSoundOffInItsOwnFrameTwoSecondsOn) {
    Rock r;
    r.drill->transform().localPosition = {50, 0, 0};  // clear of the falling pieces: only these reports
    r.stay(1);  // three reports and another group's in the first frame
    r.stay(1);
    r.stay(2);
    r.stay(1);
    r.world.frames(1);
    r.stay(1);  // one in the next
    r.world.frames(119);
    EXPECT_TRUE(r.fell(1));
    EXPECT_TRUE(r.fell(2));
    EXPECT_FALSE(r.sound1->activeSelf());
    EXPECT_FALSE(r.sound2->activeSelf());
    r.sound1->setActive(true);  // as a report in this frame would (without a release of its own)
    r.sound2->setActive(true);
    r.world.frames(1);
    EXPECT_FALSE(r.sound1->activeSelf()) << "the second frame's release";
    EXPECT_TRUE(r.sound2->activeSelf()) << "group 2 was touched in one frame only";
    r.sound1->setActive(true);
    r.world.frames(200);
    EXPECT_TRUE(r.sound1->activeSelf()) << "nothing more was waiting";
    EXPECT_EQ(r.world.engine.log().count("Drilling"), 5);
}

TEST(Drilling, AReleaseEndedBySwitchingTheDrillOffIsStartedAgainByAStayInTheSameFrame) {
    enum class Switch { Never, BetweenTheReports, AfterThem };
    struct Case {
        const char* name;
        Switch offAndOn;  // the bit switched off and on again within the frame
        bool falls;
    };
    const Case table[] = {
        {"left running", Switch::Never, true},
        {"switched between the reports", Switch::BetweenTheReports, true},
        {"switched after the reports", Switch::AfterThem, false},
    };
    for (const Case& c : table) {
        Rock r;
        r.drill->transform().localPosition = {50, 0, 0};
        const auto offAndOn = [&] {
            r.drill->object().setActive(false);
            r.drill->object().setActive(true);
        };
        r.stay(3);
        if (c.offAndOn == Switch::BetweenTheReports) offAndOn();
        r.stay(3);
        if (c.offAndOn == Switch::AfterThem) offAndOn();
        r.world.frames(130);
        EXPECT_EQ(r.fell(3), c.falls) << c.name;
        EXPECT_EQ(r.drill->count, c.falls ? 1 : 0) << c.name;
    }
}
