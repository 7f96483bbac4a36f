/*
 * Boots the game on a test data folder, drives the main menu by clicks or by command strings sent
 * to Menu_Function, and checks the stored values, the visible panels and the loaded scene. A test
 * that needs an earlier run opens progress.json, sets its keys and saves before boot, because the
 * menu fills in defaults and acts on a next-level hand-off as it starts. Build index 0 is the
 * splash and 1 the menu. Time moves through frames and seconds, at 60 frames to the second, so
 * delays can be checked to the frame.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "game_fixture.h"
#include "shell/menu.h"
#include "shell/progress.h"

struct MenuTest : ::testing::Test, GameFixture {};

TEST_F(MenuTest, AFreshStoreGetsTheUnlockDefaults) {
    ASSERT_TRUE(boot(1));
    for (int level = 1; level <= 18; ++level) {
        SCOPED_TRACE(level);
        // hasKey tells a stored 0 from a key that is not there; the locked levels need the former.
        EXPECT_TRUE(engine.prefs().hasKey(progress::unlockedKey(level)));
        EXPECT_EQ(pref(progress::unlockedKey(level)), level == 1 || level == 13 ? 1 : 0);
    }
    EXPECT_EQ(pref("LevelUnlocked"), 1);
    EXPECT_FALSE(engine.prefs().hasKey("Level_No"));
    EXPECT_FALSE(engine.prefs().hasKey("IsNext"));
    EXPECT_EQ(engine.services().ads->count("banner-top-left-show"), 1);
    EXPECT_EQ(engine.services().ads->count("banner-top-right-show"), 1);
    EXPECT_EQ(engine.services().app.targetFrameRate, 60);
    EXPECT_TRUE(engine.services().app.screenNeverSleeps);
}

TEST_F(MenuTest, DefaultsReopenTheFirstLevelOfEachModeAndKeepOtherValues) {
    engine.prefs().open(data.path / "progress.json");
    engine.prefs().setInt("LevelUnlocked1", 0);
    engine.prefs().setInt("LevelUnlocked13", 0);
    // 2 is neither open nor locked, yet it survives: defaults fill in missing keys, and just
    // levels 1 and 13 are forced back to 1.
    engine.prefs().setInt("LevelUnlocked5", 2);
    engine.prefs().setInt("LevelUnlocked6", 1);
    engine.prefs().save();
    ASSERT_TRUE(boot(1));
    EXPECT_EQ(pref("LevelUnlocked1"), 1);
    EXPECT_EQ(pref("LevelUnlocked13"), 1);
    EXPECT_EQ(pref("LevelUnlocked5"), 2);
    EXPECT_EQ(pref("LevelUnlocked6"), 1);
}

TEST_F(MenuTest, NextLevelHandOff) {
    struct Case {
        int stored;
        int after;
        bool loads;  // else mode selection is shown
    };
    // With IsNext at 1 the menu adds one to Level_No, clears IsNext, and loads the result if it
    // lies in 1 to 18. So 7 becomes 8 and loads, 18 becomes 19 and goes to mode selection, and 0
    // becomes 1 and loads, while -1 becomes 0 and does not.
    const Case cases[] = {{7, 8, true},
                          {12, 13, true},
                          {0, 1, true},
                          {17, 18, true},
                          {18, 19, false},
                          {-1, 0, false},
                          {-7, -6, false},
                          {40, 41, false},
                          // The ends of the stored range go to mode selection without overflowing.
                          {INT32_MAX, INT32_MAX, false},
                          {INT32_MIN, INT32_MIN + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fixture per case, so that store, panels and scene start afresh. Menu::levelnum is
        // static and outlives them, so it is checked just where the case loads a level.
        GameFixture game;
        game.engine.prefs().open(game.data.path / "progress.json");
        game.engine.prefs().setInt("Level_No", c.stored);
        game.engine.prefs().setInt("IsNext", 1);
        game.engine.prefs().save();
        ASSERT_TRUE(game.boot(1));
        EXPECT_EQ(game.pref("Level_No"), c.after);
        EXPECT_EQ(game.pref("IsNext"), 0);
        EXPECT_EQ(game.active("Loading_Ads_Wait"), c.loads);
        EXPECT_EQ(game.active("Mode_Selection"), !c.loads);
        if (!c.loads) {
            EXPECT_FALSE(game.active("Menu_Panel"));
        }
        if (c.loads) {
            EXPECT_EQ(Menu::levelnum, c.after);
            game.seconds(6);
            EXPECT_EQ(game.scene().name(), "GamePlay");
        }
    }
}

TEST_F(MenuTest, CommandsSwitchPanels) {
    struct Case {
        std::vector<std::string> commands;
        std::vector<std::string> shown, hidden;
    };
    // Commands are sent without frames between them, so the panels must switch within the call.
    // Exit leaves Menu_Panel showing as well. Command names are case-sensitive: "play" does
    // nothing, just like "Nonsense".
    const Case cases[] = {
        {{"Exit"}, {"Exit_Panel", "Menu_Panel"}, {}},
        {{"Exit", "No"}, {"Menu_Panel"}, {"Exit_Panel"}},
        {{"One"}, {"Level_Selection"}, {"Mode_Selection"}},
        {{"Two"}, {"Level_Selection_2"}, {"Mode_Selection"}},
        {{"Two", "BackToLevel"}, {"Menu_Panel"}, {"Level_Selection", "Level_Selection_2", "Mode_Selection"}},
        {{"BackToMenu"}, {"Menu_Panel"}, {"Mode_Selection"}},
        {{"Nonsense", "play"}, {"Menu_Panel"}, {"Loading_Ads_Wait", "Exit_Panel"}},
    };
    for (const Case& c : cases) {
        GameFixture game;
        ASSERT_TRUE(game.boot(1));
        Menu* menu = game.object("Menu").getComponent<Menu>();
        for (auto& cmd : c.commands) menu->Menu_Function(cmd);
        for (auto& name : c.shown) EXPECT_TRUE(game.active(name)) << name;
        for (auto& name : c.hidden) EXPECT_FALSE(game.active(name)) << name;
    }
}

TEST_F(MenuTest, PlayShowsModeSelectionSixSecondsLater) {
    ASSERT_TRUE(boot(1));
    ASSERT_TRUE(click("Play"));
    EXPECT_TRUE(active("Loading_Ads_Wait"));
    // Two waits of 180 frames, 3 s each: Loading_Ads_Wait goes on the 180th frame and Loading_One
    // takes over until the 360th.
    frames(179);
    EXPECT_TRUE(active("Loading_Ads_Wait"));
    frames(1);
    EXPECT_FALSE(active("Loading_Ads_Wait"));
    EXPECT_TRUE(active("Loading_One"));
    frames(180);
    EXPECT_FALSE(active("Loading_One"));
    EXPECT_FALSE(active("Menu_Panel"));
    EXPECT_TRUE(active("Mode_Selection"));
}

TEST_F(MenuTest, ALevelButtonStoresItsNumberAndLoadsTheLevelSixSecondsLater) {
    engine.prefs().open(data.path / "progress.json");
    // Level 15 is locked by default, and a locked button refuses the click.
    engine.prefs().setInt("LevelUnlocked15", 1);
    engine.prefs().save();
    ASSERT_TRUE(boot(1));
    object("Menu").getComponent<Menu>()->Menu_Function("Two");
    ASSERT_TRUE(click("15"));
    EXPECT_EQ(pref("Level_No"), 15);
    EXPECT_EQ(Menu::levelnum, 15);
    EXPECT_FALSE(active("Level_Selection_2"));
    EXPECT_TRUE(active("Loading_Ads_Wait"));
    EXPECT_EQ(engine.services().ads->count("banner-top-left-hide"), 2);  // the menu's, then the wait panel's
    EXPECT_EQ(engine.services().ads->count("banner-top-right-hide"), 2);
    // 359 frames stay on the menu scene, and the 360th, at 6 s, brings the level.
    frames(359);
    EXPECT_EQ(scene().name(), "MainMenu");
    EXPECT_TRUE(active("Loading"));
    frames(1);
    EXPECT_EQ(scene().name(), "GamePlay");
}

TEST_F(MenuTest, SoundTogglesTheGlobalPauseAndTheLinksOpenTheirPages) {
    ASSERT_TRUE(boot(1));
    Menu* menu = object("Menu").getComponent<Menu>();
    menu->Menu_Function("Sound");
    EXPECT_TRUE(engine.services().audio.paused);
    EXPECT_EQ(menu->count, 1);
    menu->Menu_Function("Sound");
    EXPECT_FALSE(engine.services().audio.paused);
    EXPECT_EQ(menu->count, 0);
    for (const char* cmd : {"More", "Privacy", "RateUs", "Link"}) menu->Menu_Function(cmd);
    EXPECT_EQ(engine.services().urls->opened(), (std::vector<std::string>{TRACKWORKS_URL_MORE, TRACKWORKS_URL_PRIVACY,
                                                                          TRACKWORKS_URL_RATE, TRACKWORKS_URL_LINK}));
    menu->Menu_Function("Yes");
    EXPECT_TRUE(engine.services().app.quitRequested());
}

TEST_F(MenuTest, ASplashShowsTwoSecondsThenTheMenu) {
    ASSERT_TRUE(boot(0));
    frames(119);
    EXPECT_EQ(scene().name(), "Splash");
    frames(1);
    EXPECT_EQ(scene().name(), "MainMenu");
}

TEST_F(MenuTest, ACorruptProgressFileIsKeptAsideAndTheMenuStartsFromDefaults) {
    // Cut off inside a key, so it does not parse. The 4 it held is not salvaged: Level_No reads 0
    // below.
    std::ofstream(data.path / "progress.json") << "{\"Level_No\": 4, \"LevelUnlock";
    ASSERT_TRUE(boot(1));
    EXPECT_TRUE(std::filesystem::exists(data.path / "progress.json.corrupt-1"));
    EXPECT_EQ(pref("LevelUnlocked1"), 1);
    EXPECT_EQ(pref("LevelUnlocked2"), 0);
    EXPECT_EQ(engine.prefs().getInt("Level_No"), 0);
    ASSERT_TRUE(click("Play"));
    seconds(6.1f);
    ASSERT_TRUE(click("One"));
    ASSERT_TRUE(click("1"));
    seconds(6.1f);  // the scene load saves the store
    // A separate Prefs object reads the file itself, so the 1 must have reached the disk and not
    // just the engine's memory.
    Prefs reread(engine.log());
    reread.open(data.path / "progress.json");
    EXPECT_EQ(reread.getInt("Level_No"), 1);
}

TEST_F(MenuTest, ABrokenSceneFileFailsTheLoadWithOneLine) {
    TempDir content;
    std::filesystem::create_directories(content.path / "scenes");
    // speed is not a known field of Splash_script, so the load is refused, and the error names
    // file, object, component and field in that order.
    std::ofstream(content.path / "scenes" / "Splash.json")
        << R"({"objects": [{"name": "Splash", "components": [{"type": "Splash_script", "speed": 2}]}]})";
    configureGame(engine, {content.path, data.path});
    EXPECT_FALSE(engine.boot(0));
    EXPECT_EQ(engine.fatalError(), "Splash.json: Splash: Splash_script.speed: unknown field");
}
