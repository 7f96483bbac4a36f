// panel_commands.h — the panel commands both level controllers share: "Menu", "Restart", "Next".
#pragma once
#include <string>

class Engine;

namespace level {

// "Menu" loads the menu; "Restart" reloads the gameplay scene for the same level; "Next"
// stores "IsNext" (saved at once) and loads the menu, which starts the next level. Returns
// false for any other command, which the controller handles itself.
bool runSharedPanelCommand(Engine& engine, const std::string& command);

}  // namespace level
