/*
 * Checks GameManager, the controller of levels 1 to 12, together with the table of level rules it
 * follows. The countdown's formatting and splitting are tested as plain functions, and the rest
 * boots the real gameplay scene through Level and sends the commands its buttons send. A level
 * normally starts with a message or the cutscene, and "Got_It" then starts the countdown and shows
 * the controls, so most tests send it before they pause or win. Unlike mode Two, a win or a pause
 * takes effect within the call, with no ad wait to step through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game_fixture.h"
#include "level/game_manager.h"
#include "level/level_table.h"
#include "platform/media/spline_follower.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/menu.h"

// Opens the gameplay scene on a level as the menu would have left it.
struct Level : GameFixture {
    // Menu::levelnum is static and outlives a fixture, so it is set for each level; otherwise a
    // win could unlock a key left over from an earlier test. Both values must be in place before
    // boot starts the controller.
    explicit Level(int number) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", number);
        engine.prefs().save();
        Menu::levelnum = number;
        ok = boot(2);
    }
    // Valid only when the stored level belongs to mode One; for a level outside the game the
    // instance stays empty and this must not be called.
    GameManager& gm() { return *GameManager::instance; }
    std::string timer() { return object("ModeOne/Canvas/Timer/m_timerLabel").getComponent<Text>()->text; }
    void command(const std::string& c) { gm().GM_Function(c); }
    bool ok = false;
};

TEST(Countdown, PrintsTwoSpacedDigitsEach) {
    struct Case {
        int m, s;
        const char* text;
    };
    // Both numbers are padded to two digits and the digits are then spaced apart, so 12 minutes 5
    // seconds reads "1 2 : 0 5".
    const Case cases[] = {
        {3, 15, "0 3 : 1 5"}, {0, 0, "0 0 : 0 0"}, {4, 0, "0 4 : 0 0"}, {12, 5, "1 2 : 0 5"}, {0, 59, "0 0 : 5 9"}};
    for (const Case& c : cases) EXPECT_EQ(GameManager::formatCountdown(c.m, c.s), c.text);
}

TEST(Countdown, SplitsLikeTheFloorsOfTheQuotientAndTheRemainder) {
    // The reference result, floored in float. Floors go down for negative input, so -61.5 gives -2
    // minutes (from -1.025) and -2 seconds (from -1.5), where plain integer casts would give -1
    // and -1.
    auto expected = [](float left) {
        return glm::ivec2(static_cast<int32_t>(std::floor(left / 60.0f)),
                          static_cast<int32_t>(std::floor(std::fmod(left, 60.0f))));
    };
    // Edges: just below a whole minute (where left / 60 rounds up to it), whole seconds and
    // minutes, a sliver left, the last frame's negative left, and a left past the int range.
    std::vector<float> lefts = {0.0f,   1e-6f,  0.5f,    59.0f,  59.999996f, 60.0f,   60.000004f, 119.99999f,
                                120.0f, 210.5f, 3599.9998f, 3600.0f, -1e-6f,  -0.016f, -60.0f,     -61.5f,
                                1.0e9f, 3.0e9f, 16777216.0f};
    for (float at : {60.0f, 120.0f, 180.0f, 600.0f, 3600.0f, 86400.0f}) {
        float below = at, above = at;
        // Walks through the 40 nearest representable floats on each side of the boundary, where
        // rounding in the division is most likely to tip the result.
        for (int k = 0; k < 40; ++k) {
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, 1e30f);
            lefts.push_back(below);
            lefts.push_back(above);
        }
    }
    // Sweeps from 0 to 400 s in steps of about one frame at 60 fps, a range that covers every
    // countdown in the table below.
    for (float left = 0.0f; left < 400.0f; left += 0.0166667f) lefts.push_back(left);
    for (float left : lefts) {
        SCOPED_TRACE(left);
        EXPECT_EQ(GameManager::splitCountdown(left), expected(left));
    }
}

TEST(ModeOneLevels, StartAndGotItFollowTheLevelTable) {
    struct Case {
        int level;
        bool message;     // message shown at start (else the cutscene)
        bool onFoot;      // on "Got_It": charCanvas and joysticks, or the machine controls
        float countdown;  // seconds
    };
    // Level 11 is left out because its "Got_It" shows neither set of controls at once; it has its
    // own test. Only level 1 opens with the cutscene, and only levels 1 and 9 begin on foot.
    const Case cases[] = {{1, false, true, 195}, {2, true, false, 185},  {3, true, false, 210}, {4, true, false, 182},
                          {5, true, false, 175}, {6, true, false, 255},  {7, true, false, 210}, {8, true, false, 234},
                          {9, true, true, 195},  {10, true, false, 231}, {12, true, false, 240}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Level l(c.level);
        ASSERT_TRUE(l.ok);
        EXPECT_EQ(l.gm().levelnum, c.level - 1);
        EXPECT_EQ(l.active("Message"), c.message);
        EXPECT_EQ(l.active("CutScene"), !c.message);
        EXPECT_EQ(l.active("CutScene_Skip_Btn"), !c.message);
        if (c.message) {
            EXPECT_EQ(l.object("ModeOne/Canvas/Message/Box/mes").getComponent<Text>()->text,
                      l.gm().message[static_cast<size_t>(c.level - 1)]);
        }
        // The level's root stays hidden until "Got_It", so its contents do not run behind the
        // message.
        EXPECT_FALSE(l.active("Level_" + std::to_string(c.level)));
        // No countdown on screen behind the opening journey or the message: the scene's
        // placeholder time is not the level's.
        EXPECT_FALSE(l.active("m_timerLabel"));
        l.command("Got_It");
        EXPECT_TRUE(l.active("m_timerLabel"));
        // Read before any frame is stepped, so "Got_It" itself writes the label. For level 1, 195
        // s splits into 3 and 15 and reads "0 3 : 1 5".
        EXPECT_EQ(l.timer(),
                  GameManager::formatCountdown(static_cast<int>(c.countdown) / 60, static_cast<int>(c.countdown) % 60));
        EXPECT_FLOAT_EQ(l.gm().m_leftTime, c.countdown);
        EXPECT_TRUE(l.gm().m_startTimer);
        EXPECT_TRUE(l.active("Pause_btn"));
        EXPECT_FALSE(l.active("Message"));
        EXPECT_TRUE(l.active("Level_" + std::to_string(c.level)));
        EXPECT_EQ(l.active("charCanvas"), c.onFoot);
        EXPECT_EQ(l.active("Left_Joy"), c.onFoot);
        EXPECT_EQ(l.active("controlsBtns"), !c.onFoot);
    }
}

TEST(ModeOneLevels, TheCountdownIsOnlyADisplay) {
    Level l(3);
    l.command("Got_It");
    l.frames(1);
    // Level 3 starts at 210 s; one frame leaves about 209.98, and the floor already shows 29
    // seconds.
    EXPECT_EQ(l.timer(), "0 3 : 2 9");
    // 211 s outlasts the whole countdown. Reaching zero stops the timer but neither fails the
    // level nor freezes the game.
    l.seconds(211);
    EXPECT_EQ(l.timer(), "0 0 : 0 0");
    EXPECT_FALSE(l.gm().m_startTimer);
    EXPECT_FALSE(l.active("Fail_Panel"));
    EXPECT_FALSE(l.active("Win_Panel"));
    EXPECT_EQ(l.engine.time().timeScale, 1.0f);
    l.seconds(5);
    // The label stays at zero after the stop and does not run on into negative time.
    EXPECT_EQ(l.timer(), "0 0 : 0 0");
}

TEST(ModeOneLevels, PauseHoldsTheCountdownAndSwapsOnFootControls) {
    struct Case {
        int level;
        bool swaps;
    };
    for (const Case& c : {Case{1, true}, Case{9, true}, Case{2, false}}) {
        SCOPED_TRACE(c.level);
        Level l(c.level);
        l.command("Got_It");
        // Half a second away from a whole second, so the few frames stepped here cannot change the
        // printed digits: 70.48 s still reads 1 minute 10.
        l.gm().m_leftTime = 70.5f;
        l.frames(1);
        EXPECT_EQ(l.timer(), "0 1 : 1 0");
        // Remembers whether the level was on foot, so the same checks serve levels that swap
        // controls and level 2, where pausing changes nothing.
        const bool footBefore = l.active("charCanvas");
        l.command("Pause");
        EXPECT_TRUE(l.active("Pause_Panel"));
        EXPECT_EQ(l.engine.time().timeScale, 0.0f);
        EXPECT_TRUE(l.engine.services().audio.paused);
        EXPECT_EQ(l.active("charCanvas"), c.swaps ? false : footBefore);
        EXPECT_EQ(l.active("controlsBtns"), c.swaps ? true : !footBefore);
        // These frames run at time scale 0, so 20 s of them take nothing off the countdown.
        l.seconds(20);
        EXPECT_EQ(l.timer(), "0 1 : 1 0");
        l.command("Resume");
        EXPECT_FALSE(l.active("Pause_Panel"));
        EXPECT_EQ(l.engine.time().timeScale, 1.0f);
        EXPECT_FALSE(l.engine.services().audio.paused);
        EXPECT_EQ(l.active("charCanvas"), footBefore);
        EXPECT_EQ(l.timer(), "0 1 : 1 0");
    }
}

TEST(ModeOneLevels, WinUnlocksTheNextLevelOnceAndFreezesTheGame) {
    Level l(10);
    l.command("Got_It");
    // Shown by hand first, so that finding it hidden afterwards is the work of Win.
    l.object("Controls/Screw_btn").setActive(true);
    l.gm().Win();
    EXPECT_EQ(l.pref("LevelUnlocked11"), 1);
    EXPECT_TRUE(l.active("Win_Panel"));
    EXPECT_FALSE(l.active("charCanvas"));
    EXPECT_TRUE(l.active("controlsBtns"));
    EXPECT_FALSE(l.active("Screw_btn"));
    EXPECT_TRUE(l.engine.services().audio.paused);
    // No frame has been stepped since Win, so the panel, the audio pause and the freeze all happen
    // inside the call.
    EXPECT_EQ(l.engine.time().timeScale, 0.0f);
    // A second win changes nothing; a value other than 0 is left alone.
    l.engine.prefs().setInt("LevelUnlocked11", 2);
    l.gm().Win();
    EXPECT_EQ(l.pref("LevelUnlocked11"), 2);
    EXPECT_TRUE(l.active("Win_Panel"));
}

TEST(ModeOneLevels, NextRestartAndMenuLeaveTheScene) {
    {
        Level l(7);
        l.command("Got_It");
        l.gm().Win();
        l.command("Next");
        EXPECT_EQ(l.pref("IsNext"), 1);
        // Reads the file through a separate Prefs, which shows that "Next" saved before asking for
        // the new scene.
        Prefs onDisk(l.engine.log());
        onDisk.open(l.data.path / "progress.json");
        EXPECT_EQ(onDisk.getInt("IsNext"), 1);  // saved before the scene changes
        EXPECT_EQ(onDisk.getInt("LevelUnlocked8"), 1);
        l.frames(1);
        EXPECT_EQ(l.scene().name(), "MainMenu");
        // The menu turned IsNext into the next stored level, 7 to 8, and opens it by itself a few
        // seconds later; the controller then holds the zero-based index 7.
        EXPECT_EQ(l.pref("Level_No"), 8);
        l.seconds(6);
        EXPECT_EQ(l.scene().name(), "GamePlay");
        EXPECT_EQ(GameManager::instance->levelnum, 7);
    }
    {
        Level l(5);
        l.command("Got_It");
        l.gm().Win();
        l.command("Restart");
        l.frames(1);
        EXPECT_EQ(l.scene().name(), "GamePlay");
        // The win froze time and paused the audio, and both outlive the scene, so the restart has
        // to undo them.
        EXPECT_EQ(l.engine.time().timeScale, 1.0f);
        EXPECT_FALSE(l.engine.services().audio.paused);
        EXPECT_TRUE(l.active("Message"));
        l.gm().Win();  // Menu.levelnum survived the reload
        EXPECT_EQ(l.pref("LevelUnlocked6"), 1);
        l.command("Menu");
        l.frames(1);
        EXPECT_EQ(l.scene().name(), "MainMenu");
    }
}

TEST(ModeOneLevels, SkipAndCutsceneEndShowLevelOnesMessage) {
    for (const char* how : {"Skip", "Skip_CutScene", "Cutscene_Off"}) {
        SCOPED_TRACE(how);
        Level l(1);
        l.frames(1);  // the cutscene starts
        // Shown by hand so that the last check can tell which ways of ending the cutscene hide it:
        // "Skip" leaves it up, the other two take it down.
        l.object("ModeOne/Canvas/CutScene_Instruction_Panel").setActive(true);
        if (std::string(how) == "Cutscene_Off") l.gm().Cutscene_Off();
        else l.command(how);
        EXPECT_FALSE(l.active("CutScene"));
        EXPECT_FALSE(l.active("CutScene_Skip_Btn"));
        EXPECT_TRUE(l.active("Message"));
        EXPECT_EQ(l.object("ModeOne/Canvas/Message/Box/mes").getComponent<Text>()->text, l.gm().message[0]);
        EXPECT_EQ(l.active("CutScene_Instruction_Panel"), std::string(how) == "Skip");
    }
}

TEST(ModeOneLevels, LevelElevenSoundsTheHornThenHandsTheTrainsToTheSlider) {
    Level l(11);
    EXPECT_TRUE(l.active("Envir2"));
    l.command("Got_It");
    EXPECT_TRUE(l.active("audioHorn"));
    EXPECT_FALSE(l.active("controlsBtns"));
    EXPECT_TRUE(l.active("train1LiveCam"));
    EXPECT_FALSE(l.active("train1Cam"));
    EXPECT_FALSE(l.active("slider"));
    // 6.9 s is 414 frames and the 0.1 s that follows adds 6, so the handover is pinned to the 7 s
    // mark.
    l.seconds(6.9f);
    EXPECT_TRUE(l.active("audioHorn"));
    EXPECT_FALSE(l.gm().train1->enabled());
    l.seconds(0.1f);
    EXPECT_FALSE(l.active("audioHorn"));
    EXPECT_TRUE(l.active("audioTrain"));
    EXPECT_TRUE(l.active("train1Cam"));
    EXPECT_TRUE(l.active("slider"));
    for (auto* t : {&l.gm().train1, &l.gm().train2, &l.gm().train3}) EXPECT_TRUE((*t)->enabled());

    Slider& speed = *l.gm().TrainSpeed;
    // The slider's value reaches the trains in the next frame, and all three take the same speed.
    speed.setValue(12.0f);
    const glm::vec3 before = l.gm().train1->object().transform().position();
    l.frames(1);
    for (auto* t : {&l.gm().train1, &l.gm().train2, &l.gm().train3}) EXPECT_FLOAT_EQ((*t)->speed, 12.0f);
    l.seconds(1);
    // At speed 12 a little over a second covers about 12 units of track. The bound of 10 leaves
    // room for the straight-line distance being shorter than the path.
    EXPECT_GT(glm::length(l.gm().train1->object().transform().position() - before), 10.0f);
}

TEST(ModeOneLevels, AStoredLevelOutsideTheGameReturnsToTheMenu) {
    // Covers the values just outside both ends of the range as well as ones far from it.
    for (int stored : {0, -1, 19, 1000}) {
        SCOPED_TRACE(stored);
        Level l(stored);
        ASSERT_TRUE(l.ok);
        // The scene's bootstrap turns both controller rigs off and says so once.
        EXPECT_EQ(l.engine.log().count("LevelModeBootstrap: stored level " + std::to_string(stored) +
                                       " is not a level 1 to 18; back to the menu"),
                  1);
        EXPECT_FALSE(GameManager::instance);
        // The bootstrap only requests the menu while the scene opens; the change happens in the
        // next frame.
        l.frames(1);
        EXPECT_EQ(l.scene().name(), "MainMenu");
    }
}

// Rows are looked up by position: a row out of place would run another level's rules.
TEST(LevelTable, HasOneRowPerLevelInOrderAndNoneOutside) {
    for (int n = LevelNumber::kFirst; n <= LevelNumber::kLast; ++n) {
        const LevelRow* row = levelRow(LevelNumber(n));
        ASSERT_TRUE(row) << n;
        EXPECT_EQ(row->number.number(), n);
        EXPECT_EQ(row->mode, n < 13 ? LevelMode::One : LevelMode::Two) << n;
        // Compares two truths, so it checks both directions: mode One rows have a countdown above
        // zero, and mode Two rows have none.
        EXPECT_EQ(row->mode == LevelMode::One, row->countdown.minutes * 60 + row->countdown.seconds > 0) << n;
    }
    for (int n : {0, 19, -1}) EXPECT_FALSE(levelRow(LevelNumber(n))) << n;
    // levelRowOfIndex takes the zero-based index that the controllers keep in levelnum, so 14 is
    // level 15.
    EXPECT_EQ(levelRowOfIndex(14)->number, LevelNumber(15));
}
