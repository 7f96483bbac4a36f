/*
 * Reads the stored level number and leaves on only the rig of that level's mode, or turns both
 * rigs and the guide off and loads the menu.
 */
#include "level/level_mode_bootstrap.h"

#include "level/level_table.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "shell/progress.h"

void LevelModeBootstrap::awake() {
    const int level = engine().prefs().getInt(progress::kLevelNo);
    if (!progress::isPlayableLevel(level)) {
        // Neither controller may run a level that does not exist: back to the menu.
        show(ModeOne, false);
        show(ModeTwo, false);
        show(Guide, false);
        engine().log().error("LevelModeBootstrap: stored level " + std::to_string(level) +
                             " is not a level 1 to 18; back to the menu");
        engine().scenes().loadScene("MainMenu");
        return;
    }
    // levelRow returns nullptr outside 1 to 18, so this dereference relies on the early return
    // above. A stored 12 gives ModeOne, 13 gives ModeTwo.
    const bool modeTwo = levelRow(LevelNumber(level))->mode == LevelMode::Two;
    show(ModeOne, !modeTwo);
    show(ModeTwo, modeTwo);
    show(Guide, true);
}

REGISTER_COMPONENT(LevelModeBootstrap) { FIELDS(ModeOne, ModeTwo, Guide); }
