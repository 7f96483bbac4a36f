// level_unlocked.h — a level button in the menu: pressable or not, as the stored unlock key says.
#pragma once
#include <cstdint>

#include "platform/core/behaviour.h"

// Sits next to the Button of a level button named "1" … "18". The check runs once, the first
// time the button's panel is shown; the scene sets every button locked and the store unlocks
// it. A panel shown after the menu has loaded is checked the moment it shows, so the buttons
// never take a press in their scene state; at the menu's own set-up the check waits for the
// start step, after the menu has written its unlock defaults.
class LevelUnlocked : public Behaviour {
public:
    int32_t LevelNumber = 0;  // parsed from the object's name

    void awake() override;
    void start() override;

private:
    void check();
    bool checked_ = false;
};
