// Player_Explosion (mode One, on foot): charge points accept a facing character, plant bombs, the blast wins.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "task_scene.h"
#include "tasks/groundwork/facing_hint.h"
#include "tasks/groundwork/player_explosion.h"

using namespace tasktest;

namespace {

// The character with its trigger and Sit animator, two charge points facing +z, a firing
// point, the stand spots, bombs, effects, two rock pieces, the guide and the controller.
struct BlastSite {
    // Without the guide the markers vector stays empty, so such a test must not index it.
    explicit BlastSite(bool withGuide = true) : withGuide_(withGuide) {}
    bool withGuide_;
    Player_Explosion* pe = nullptr;
    GameManager* gm = nullptr;
    Animator* anim = nullptr;
    std::vector<Object*> markers;
    Collider *bomb1Point = nullptr, *bomb2Point = nullptr, *firePoint = nullptr;
    Object* character = nullptr;
    FacingHint* hint = nullptr;
    TestWorld world{[this](Scene& s) {
        gm = &modeOne(s, 9);
        if (withGuide_) markers = guide(s, 9, 3);
        character = &object(s, "Character");
        character->addComponent<BoxCollider>().isTrigger = true;
        pe = &character->addComponent<Player_Explosion>();
        // Shares the character's object with the planting component, so both judge the same
        // facing. Tests call the two handlers separately, which lets the hint be driven without
        // planting.
        hint = &character->addComponent<FacingHint>();
        hint->Hint = &object(s, "Facing_Hint", "", nullptr, false);
        Object& model = object(s, "Model", "", character);
        anim = &model.addComponent<Animator>();
        pe->Player = &model;
        // The first element spells out std::pair so the list's element type can be deduced; the
        // rest convert to it. That requires the six fields to have one type. Each gets an inactive
        // object, so a later active state comes from the code under test.
        for (auto [field, name] : {std::pair{&pe->Exp1, "Exp1"},
                                   {&pe->Exp2, "Exp2"},
                                   {&pe->Exp_Btn, "Exp_Btn"},
                                   {&pe->Bomb1, "Bomb1"},
                                   {&pe->Bomb2, "Bomb2"},
                                   {&pe->Ex_Cam, "Ex_Cam"}})
            *field = &object(s, name, "", nullptr, false);
        pe->Bomb_InHand = &object(s, "Bomb_InHand", "", character);
        pe->Position = &object(s, "Spot1");
        // The two spots differ in x, so the character's position tells which one was used. The
        // first also turns him to 90 degrees, away from his starting heading of 0.
        pe->Position->transform().localPosition = {5, 0, 5};
        pe->Position->transform().setLocalEulerAngles({0, 90, 0});
        pe->Position2 = &object(s, "Spot2");
        pe->Position2->transform().localPosition = {-5, 0, 5};
        // The rocks start without a RigidBody, so finding one later is the sign that they have
        // been released.
        for (int i = 0; i < 2; ++i) pe->Stones_Parts.emplace_back(&object(s, "Rock" + std::to_string(i)));
        bomb1Point = &touch(s, "Charge1", "Bomb1");
        bomb2Point = &touch(s, "Charge2", "Bomb2");
        firePoint = &touch(s, "Fire", "Explosion");
    }};
    void face(float yawDegrees) { character->transform().setLocalEulerAngles({0, yawDegrees, 0}); }
    int logged(const char* line) { return world.engine.log().count(line); }
};

}  // namespace

TEST(PlayerExplosion, AChargePointTakesACharacterFacingAtMostSixtyDegreesAway) {
    struct Case {
        float yaw;
        bool plants;
    };
    // The limit counts the same in both directions and includes 60 itself: -60 plants, 61 does
    // not. The turned-away rows must also leave the charge point active, so that he can try again.
    const Case table[] = {{0, true}, {-45, true}, {60, true}, {-60, true}, {61, false}, {-90, false}, {180, false}};
    for (const Case& c : table) {
        BlastSite site;
        site.face(c.yaw);
        site.pe->onTriggerEnter(*site.bomb1Point);
        EXPECT_EQ(site.logged("B1"), c.plants ? 1 : 0) << "yaw " << c.yaw;
        EXPECT_EQ(active(&site.bomb1Point->object()), !c.plants) << "yaw " << c.yaw;
        EXPECT_EQ(active(site.markers[1]), c.plants) << "the guide moves on only for a planted bomb, yaw " << c.yaw;
    }
}

TEST(PlayerExplosion, PlantingSnapsToTheSpotThenCrouchesShowsTheBombAndStands) {
    BlastSite site;
    site.pe->onTriggerEnter(*site.bomb1Point);
    // No frame has run yet, so the snap to position and heading belongs to the entry itself, ahead
    // of the timed steps.
    EXPECT_EQ(site.character->transform().position(), glm::vec3(5, 0, 5));
    EXPECT_NEAR(site.character->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(site.anim->getBool("Sit"));

    struct Step {
        int frame;
        bool sit;
        bool bombShown;
    };
    // At 60 frames a second the changes fall at 0.2 s (crouch), 0.5 s (bomb shown) and 1.5 s
    // (stand). Each has a row one frame earlier to catch a step that comes too soon.
    const Step table[] = {{11, false, false}, {12, true, false}, {29, true, false},
                          {30, true, true},   {89, true, true},  {90, false, true}};
    int done = 0;
    for (const Step& s : table) {
        // Advances by the difference from the previous row, for example 89 - 30 = 59 frames, so
        // the rows must be in ascending order.
        site.world.frames(s.frame - done);
        done = s.frame;
        EXPECT_EQ(site.anim->getBool("Sit"), s.sit) << "frame " << s.frame;
        EXPECT_EQ(site.pe->Bomb1->activeSelf(), s.bombShown) << "frame " << s.frame;
    }
    EXPECT_TRUE(site.pe->Bomb_InHand->activeSelf()) << "the first bomb leaves the hand bomb alone";
}

TEST(PlayerExplosion, TheSecondBombLeavesTheHandAtTheEndOfItsPlanting) {
    BlastSite site;
    site.pe->onTriggerEnter(*site.bomb2Point);
    EXPECT_EQ(site.logged("B2"), 1);
    EXPECT_EQ(site.character->transform().position(), glm::vec3(-5, 0, 5));
    // The hand is emptied at frame 90, the same moment at which the first bomb's planting stands
    // the character up.
    site.world.frames(89);
    EXPECT_TRUE(site.pe->Bomb_InHand->activeSelf());
    site.world.frames(1);
    EXPECT_FALSE(site.pe->Bomb_InHand->activeSelf());
    EXPECT_TRUE(site.pe->Bomb2->activeSelf());
}

TEST(PlayerExplosion, TheFiringPointShowsTheButtonAndTheBlastWinsAtFourPointSeven) {
    BlastSite site;
    site.pe->onTriggerEnter(*site.firePoint);
    EXPECT_FALSE(active(&site.firePoint->object()));
    EXPECT_TRUE(site.pe->Exp_Btn->activeSelf());
    // The firing point plants nothing, so neither planting line may appear in the log.
    EXPECT_EQ(site.logged("B1") + site.logged("B2"), 0);

    site.pe->Exp();
    EXPECT_TRUE(site.pe->Ex_Cam->activeSelf());
    // Shown by hand after the press to stand for a planted bomb. The blast must hide it, and must
    // not bring up the second bomb, which stays off throughout.
    site.pe->Bomb1->setActive(true);  // bomb 1 planted, bomb 2 never
    auto fell = [&] { return site.pe->Stones_Parts[1]->getComponent<RigidBody>() != nullptr; };
    struct Step {
        int frame;
        bool effects;
        bool bomb1;
        bool stonesFell;
        bool won;
    };
    // In pairs, the rows bracket 2.5 s (frame 150: explosions on, bomb gone), 2.8 s (168: rocks
    // released), 3.2 s (192: explosions off) and 4.7 s (282: win). The times count from the press,
    // not from the previous step.
    const Step table[] = {
        {149, false, true, false, false}, {150, true, false, false, false}, {167, true, false, false, false},
        {168, true, false, true, false},  {191, true, false, true, false},  {192, false, false, true, false},
        {281, false, false, true, false}, {282, false, false, true, true},
    };
    int done = 0;
    for (const Step& s : table) {
        site.world.frames(s.frame - done);
        done = s.frame;
        EXPECT_EQ(site.pe->Exp1->activeSelf() && site.pe->Exp2->activeSelf(), s.effects) << "frame " << s.frame;
        EXPECT_EQ(site.pe->Bomb1->activeSelf(), s.bomb1) << "frame " << s.frame;
        EXPECT_FALSE(site.pe->Bomb2->activeSelf()) << "frame " << s.frame;
        EXPECT_EQ(fell(), s.stonesFell) << "frame " << s.frame;
        EXPECT_EQ(site.gm->Win_Panel->activeSelf(), s.won) << "frame " << s.frame;
    }
    EXPECT_FALSE(site.gm->Left_Joy->activeSelf());
    EXPECT_FALSE(site.gm->Right_Joy->activeSelf());
    EXPECT_FALSE(site.gm->charCanvas->activeSelf());
    // The win holds game time, so a check that needs further timed steps cannot follow this point.
    EXPECT_EQ(site.world.engine.time().timeScale, 0.0f);
}

TEST(PlayerExplosion, EachBlastStepLandsOnTheFirstFrameAtItsTimeSinceThePressWhateverTheFrameRate) {
    // Uneven frames overshoot each wait; the steps must not add those overshoots up.
    for (float dt : {1.0f / 60.0f, 0.045f, 0.3f}) {
        BlastSite site;
        site.pe->Exp();
        const double pressed = site.world.engine.time().time;
        // The explosions are also inactive before the blast, so their end can be told from their
        // not having started only by remembering that they were seen.
        bool boomed = false;  // the explosions have been seen
        struct Step {
            const char* what;
            double at;
            std::function<bool()> done;
            // -1 means not seen yet. A step that never happens keeps it and fails the lower bound
            // below.
            double seen = -1;
        };
        Step steps[] = {
            {"explosions", 2.5, [&] { return site.pe->Exp1->activeSelf(); }},
            {"stones fall", 2.8, [&] { return site.pe->Stones_Parts[0]->getComponent<RigidBody>() != nullptr; }},
            {"explosions out", 3.2, [&] { return boomed && !site.pe->Exp1->activeSelf(); }},
            {"won", 4.7, [&] { return site.gm->Win_Panel->activeSelf(); }},
        };
        // Ends once the win is seen. The limit of 400 frames covers about 6.7 s at the shortest
        // frame time, enough for the 4.7 s win, and keeps a missing win from looping for ever.
        for (int frame = 0; frame < 400 && steps[3].seen < 0; ++frame) {
            site.world.frames(1, dt);
            const double since = site.world.engine.time().time - pressed;
            for (Step& st : steps)
                if (st.seen < 0 && st.done()) st.seen = since;
            boomed = boomed || site.pe->Exp1->activeSelf();
        }
        for (const Step& st : steps) {
            // The small allowance absorbs rounding in the summed frame times, which could put a
            // punctual step just under its mark.
            EXPECT_GE(st.seen, st.at - 1e-5) << st.what << ", frames of " << dt << " s";
            // One frame earlier must still be before the due time: at 0.3 s frames the explosions
            // are seen at 2.7, and 2.4 is short of 2.5.
            EXPECT_LT(st.seen - dt, st.at - 1e-5) << st.what << " came a frame late, frames of " << dt << " s";
        }
    }
}

TEST(PlayerExplosion, WithoutAGuideTheBombIsStillPlantedAndTheSkipIsLoggedOnce) {
    BlastSite site(false);
    site.pe->onTriggerEnter(*site.bomb1Point);
    site.face(0);  // planting turned the character to the spot's heading
    // Entered while the first planting is still running, so the two sequences overlap and both
    // must complete.
    site.pe->onTriggerEnter(*site.bomb2Point);
    site.world.seconds(1.6f);
    EXPECT_TRUE(site.pe->Bomb1->activeSelf());
    EXPECT_TRUE(site.pe->Bomb2->activeSelf());
    // Both plantings find no guide, yet the line appears once.
    EXPECT_EQ(site.logged("Player_Explosion: no MyPathManager._instance here; GoToNextCheckPoint skipped"), 1);
}

// Standing in a charge point facing away, the worker is told to face the rock and step in
// again; the hint goes once he stands right or leaves, and nothing about the rule changes.
TEST(PlayerExplosion, StandingInAChargePointFacingAwayShowsTheHintUntilHeLeaves) {
    struct Case {
        float yaw;
        bool hinted;
    };
    // Uses the same 60-degree limit as planting, so a hint appears exactly in the rows where the
    // entry is refused.
    const Case table[] = {{180, true}, {-90, true}, {61, true}, {60, false}, {0, false}};
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        BlastSite site;
        site.face(c.yaw);
        // For 60 and 0 this entry plants, which switches the point off and turns the character to
        // 90 before the stays are reported. The hint must stay hidden even so.
        site.pe->onTriggerEnter(*site.bomb1Point);
        for (int i = 0; i < 5; ++i) {  // standing there: a report every step
            site.hint->onTriggerStay(*site.bomb1Point);
            site.world.frames(1);
        }
        EXPECT_EQ(active(site.hint->Hint.get()), c.hinted);
        // Nothing announces that he has left; the hint goes because the reports stop for longer
        // than the linger time.
        site.world.seconds(FacingHint::kLinger + 0.1f);  // stepped out: no more reports
        EXPECT_FALSE(active(site.hint->Hint.get()));
    }
    BlastSite site;  // the firing point is no charge point: no hint whatever the facing
    // At a charge point this facing would bring up the hint, so its absence here comes from the
    // kind of zone.
    site.face(180);
    site.hint->onTriggerStay(*site.firePoint);
    site.world.frames(1);
    EXPECT_FALSE(active(site.hint->Hint.get()));
}
