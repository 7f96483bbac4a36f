// The panel commands both level controllers share, run through each controller's entry.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "level/game_control.h"
#include "level/game_manager.h"
#include "shell/menu.h"

TEST(PanelCommands, MenuRestartAndNextDoTheSameUnderBothControllers) {
    struct Case {
        const char* command;
        const char* scene;  // loaded at the end of the frame
        int levelAfter;     // "Level_No" once that scene has started, from the level played
    };
    // "Next" hands over through the menu, whose start-up moves the level on.
    const Case cases[] = {{"Menu", "MainMenu", 0}, {"Restart", "GamePlay", 0}, {"Next", "MainMenu", 1}};
    for (int level : {2, 15}) {
        for (const Case& c : cases) {
            GameFixture g;
            g.engine.prefs().open(g.data.path / "progress.json");
            g.engine.prefs().setInt("Level_No", level);
            g.engine.prefs().save();
            Menu::levelnum = level;
            ASSERT_TRUE(g.boot(2));
            g.frames(2);
            if (level < 13) GameManager::instance->GM_Function(c.command);
            else Game_control::instance->GM_Function(c.command);
            g.frames(1);
            EXPECT_EQ(g.scene().name(), c.scene) << level << " " << c.command;
            EXPECT_EQ(g.pref("Level_No"), level + c.levelAfter) << level << " " << c.command;
        }
    }
}
