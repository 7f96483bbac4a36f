/*
 * Turns a shared panel command into a scene load and tells the caller whether it was recognised.
 */
#include "level/panel_commands.h"

#include "platform/core/engine.h"
#include "shell/progress.h"

bool level::runSharedPanelCommand(Engine& engine, const std::string& command) {
    if (command == "Menu") {
        engine.scenes().loadScene("MainMenu");
    } else if (command == "Restart") {
        // The stored level number is left as it is, so LevelModeBootstrap picks the same rig
        // again.
        engine.scenes().loadScene("GamePlay");
    } else if (command == "Next") {
        engine.prefs().setInt(progress::kIsNext, 1);
        engine.prefs().saveSoon();
        engine.scenes().loadScene("MainMenu");
    } else {
        return false;
    }
    return true;
}
