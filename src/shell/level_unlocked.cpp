#include "shell/level_unlocked.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "shell/progress.h"

void LevelUnlocked::awake() {
    if (!scene().inSetUpPass()) check();
}

void LevelUnlocked::start() {
    if (!checked_) check();
}

void LevelUnlocked::check() {
    checked_ = true;
    auto* button = object().getComponent<Button>();
    if (!button) {
        engine().log().error("LevelUnlocked: " + object().path() + " has no button to lock or unlock");
        return;
    }
    button->showsLock = true;  // a locked level button shows a padlock, not only a grey face
    const std::string& name = object().name;
    int level = 0;
    if (!progress::parseLevelName(name, level)) {
        // No level to read a key for: a name the menu could not start either.
        engine().log().error("LevelUnlocked: button \"" + name + "\" is not named by a level number; left locked");
        button->interactable = false;
        return;
    }
    LevelNumber = level;
    switch (engine().prefs().getInt(progress::unlockedKey(name))) {
        case 0: button->interactable = false; break;  // locked, or never written
        case 1: button->interactable = true; break;
        default: break;  // any other value leaves the button as the scene set it
    }
}

REGISTER_COMPONENT(LevelUnlocked) { c.field("LevelNumber", &LevelUnlocked::LevelNumber); }
