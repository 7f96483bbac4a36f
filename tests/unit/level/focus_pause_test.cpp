// Losing the window's focus pauses a running level once, and never a stopped one.
#include <gtest/gtest.h>

#include "app/focus_pause.h"
#include "game_fixture.h"
#include "shell/menu.h"

namespace {

struct Playing : GameFixture {
    explicit Playing(int number) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", number);
        engine.prefs().save();
        Menu::levelnum = number;
        ok = boot(2);
        frames(2);
        if (number < 13) click("Got_It");
        frames(2);
    }
    bool ok = false;
};

}  // namespace

TEST(FocusPause, PausesARunningLevelAndLeavesAPausedOneAlone) {
    struct Case {
        int level;
        float panelAfter;  // seconds from the press to the frozen pause panel (mode Two waits for an ad)
    };
    for (const Case c : {Case{2, 0.1f}, Case{15, 3.5f}}) {
        Playing g(c.level);
        ASSERT_TRUE(g.ok);
        EXPECT_TRUE(pauseOnFocusLoss(g.engine)) << c.level;
        g.seconds(c.panelAfter);
        ASSERT_TRUE(g.active("Pause_Panel")) << c.level;
        ASSERT_EQ(g.engine.time().timeScale, 0.0f) << c.level;
        // Focus lost again while paused: nothing is pressed.
        EXPECT_FALSE(pauseOnFocusLoss(g.engine)) << c.level;
        g.seconds(1.0f);
        ASSERT_TRUE(g.click("Resume")) << c.level;
        g.seconds(5.0f);
        EXPECT_FALSE(g.active("Pause_Panel")) << c.level << ": paused itself after Resume";
        EXPECT_EQ(g.engine.time().timeScale, 1.0f) << c.level;
    }
}
