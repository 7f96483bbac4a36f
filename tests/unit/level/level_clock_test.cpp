// How long a level took: the clock's start in each mode, the win panel's line, the best time
// kept in the store and shown on the menu's level buttons; mode Two's job note.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "level/game_control.h"
#include "level/game_manager.h"
#include "level/job_message.h"
#include "level/level_clock.h"
#include "platform/ui/text.h"
#include "shell/best_times.h"

namespace {

struct Level : GameFixture {
    // Opens the gameplay scene on `level`, with `stored` keys written first.
    bool play(int level, std::initializer_list<std::pair<const char*, int>> stored = {}) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", level);
        for (auto [key, value] : stored) engine.prefs().setInt(key, value);
        engine.prefs().save();
        return boot(2);
    }
    std::string winText(const char* mode) {
        Object* box = scene().findAny(std::string(mode) + "/Canvas/Win_Panel/Box/Time");
        return box && box->getComponent<Text>() ? box->getComponent<Text>()->text : "(no label)";
    }
};

struct LevelClockTest : ::testing::Test, Level {};

TEST(LevelClockLine, ReadsTheTimeAgainstTheCountdownAndTheBest) {
    struct Case {
        int taken, countdown, best;
        bool newBest;
        const char* line;
    };
    const Case cases[] = {
        {42, 195, 42, true, "TIME 0:42 OF 3:15   NEW BEST"},
        {50, 195, 42, false, "TIME 0:50 OF 3:15   BEST 0:42"},
        {220, 195, 42, false, "TIME 3:40, OVER 3:15   BEST 0:42"},
        {125, 0, 125, true, "TIME 2:05   NEW BEST"},  // mode Two runs no countdown
        {125, 0, 0, false, "TIME 2:05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(LevelClock::winLine(c.taken, c.countdown, c.best, c.newBest), c.line);
    }
}

TEST(BestTimes, KeepsTheFastestWinAndReadsBadValuesAsNone) {
    struct Case {
        const char* what;
        int stored;  // 0 = no key
        int won;
        bool isNew;
        int after;
    };
    const Case cases[] = {
        {"first win", 0, 80, true, 80},
        {"slower win", 60, 80, false, 60},
        {"same time", 60, 60, false, 60},
        {"faster win", 60, 45, true, 45},
        {"a negative stored value", -5, 70, true, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        log.setEcho(false);
        Prefs prefs(log);
        prefs.openInMemory("test");
        if (c.stored != 0) prefs.setInt(best_times::key(4), c.stored);
        EXPECT_EQ(best_times::record(prefs, 4, c.won), c.isNew);
        EXPECT_EQ(prefs.getInt(best_times::key(4)), c.after);
    }
    EXPECT_EQ(best_times::clock(65), "1:05");
    EXPECT_EQ(best_times::clock(720), "12:00");
    EXPECT_EQ(best_times::clock(1000000), "99:59");
    EXPECT_EQ(best_times::wholeSeconds(0.2f), 1) << "a won level always has a time";
}

TEST_F(LevelClockTest, ModeOneCountsFromGotItAndTheWinPanelShowsTheTime) {
    ASSERT_TRUE(play(2, {{"BestTime2", 30}}));
    seconds(5);  // reading the message: not counted
    LevelClock* clock = LevelClock::instance.get();
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->running());
    ASSERT_TRUE(click("Got_It"));
    seconds(40);
    GameManager::instance->Win();
    EXPECT_EQ(winText("ModeOne"), "TIME 0:40 OF 3:05   BEST 0:30");
    EXPECT_EQ(pref("BestTime2"), 30) << "a slower win keeps the best";
    seconds(5);  // the won level stands frozen; a second Win call counts nothing
    GameManager::instance->Win();
    EXPECT_EQ(winText("ModeOne"), "TIME 0:40 OF 3:05   BEST 0:30");
}

TEST_F(LevelClockTest, ModeTwoCountsFromTheStartAndAPauseStopsTheClock) {
    ASSERT_TRUE(play(14));
    seconds(20);
    ASSERT_TRUE(Game_control::instance);
    Game_control::instance->GM_Function("Pause");
    seconds(30);  // 3 s of ad wait still run, then the game stands still
    Game_control::instance->GM_Function("Resume");
    seconds(10);
    Game_control::instance->Win();
    EXPECT_EQ(winText("ModeTwo"), "TIME 0:33   NEW BEST");
    EXPECT_EQ(pref("BestTime14"), 33);
}

TEST_F(LevelClockTest, TheMenuShowsTheBestTimeOfEachWonLevel) {
    engine.prefs().open(data.path / "progress.json");
    engine.prefs().setInt("BestTime1", 65);
    engine.prefs().setInt("BestTime13", 600);
    engine.prefs().save();
    ASSERT_TRUE(boot(1));
    frames(2);
    auto label = [&](const char* name) { return object(name).getComponent<Button>()->label; };
    EXPECT_EQ(label("1"), "1\nBEST 1:05");
    EXPECT_EQ(label("13"), "13\nBEST 10:00");
    EXPECT_EQ(label("2"), "2") << "a level never won keeps its number only";
}

TEST_F(LevelClockTest, ModeTwoShowsItsJobUntilATap) {
    struct Case {
        int level;
        bool tap;
        float wait;  // seconds after the start
        bool showingThen;
    };
    const Case cases[] = {
        {14, false, 1.0f, true},    // over the running level at once
        {14, true, 1.0f, false},    // a tap anywhere takes it away
        {14, false, 11.0f, false},  // it goes by itself
        {13, false, 5.0f, false},   // level 13's cutscene comes first
        {13, false, 14.0f, true},   // then the job
        {2, false, 1.0f, false},    // mode One has its own message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " tap " << c.tap << " at " << c.wait);
        Level game;
        ASSERT_TRUE(game.play(c.level));
        game.frames(2);
        if (c.tap) {
            game.engine.ui().pointerDown(0, {100, 100});
            game.engine.ui().pointerUp(0, {100, 100});
        }
        game.seconds(c.wait);
        EXPECT_EQ(game.active("Card"), c.showingThen);
    }
}

}  // namespace
