/*
 * Boots the gameplay scene with a stored level number and checks which mode's rig comes up. Levels
 * 1 to 12 wake mode One and 13 to 18 mode Two, seen in the root objects and in the managers'
 * instances. A number outside 1 to 18 wakes neither, logs one line and ends in the main menu.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "level/game_control.h"
#include "level/game_manager.h"
#include "level/my_path_manager.h"

TEST(LevelModeBootstrap, WakesOnlyTheRigOfTheStoredLevelsMode) {
    struct Case {
        int stored;
        bool modeOne, modeTwo;
    };
    // 12 and 13 sit on either side of the mode boundary; 0 and 19 are the nearest numbers outside
    // the range.
    const Case cases[] = {{1, true, false},  {9, true, false},  {12, true, false},  {13, false, true},
                          {18, false, true}, {0, false, false}, {19, false, false}, {-4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameFixture g;
        g.engine.prefs().open(g.data.path / "progress.json");
        g.engine.prefs().setInt("Level_No", c.stored);
        g.engine.prefs().save();  // the game opens the store from disk
        ASSERT_TRUE(g.boot(2)) << g.engine.fatalError();
        EXPECT_EQ(g.object("ModeOne").activeSelf(), c.modeOne);
        EXPECT_EQ(g.object("ModeTwo").activeSelf(), c.modeTwo);
        EXPECT_EQ(bool(GameManager::instance), c.modeOne);
        EXPECT_EQ(bool(Game_control::instance), c.modeTwo);
        EXPECT_EQ(bool(MyPathManager::_instance), c.modeOne || c.modeTwo);
        const bool playable = c.modeOne || c.modeTwo;
        EXPECT_EQ(g.engine.log().count("LevelModeBootstrap: stored level " + std::to_string(c.stored) +
                                       " is not a level 1 to 18; back to the menu"),
                  playable ? 0 : 1);
        // Mode Two asks for the top-right banner when it starts; mode One does not.
        EXPECT_EQ(g.engine.services().ads->count("banner-top-right-show"), c.modeTwo ? 1 : 0);
        // The rig checks come before this frame, because it takes a rejected level to the main
        // menu.
        g.frames(1);
        EXPECT_EQ(g.scene().name(), playable ? "GamePlay" : "MainMenu");
    }
}
