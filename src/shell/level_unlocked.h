// level_unlocked.h — a level button in the menu: pressable or not, as the stored unlock key says.
#pragma once
#include <cstdint>

#include "platform/core/behaviour.h"

// Sits next to the Button of a level button named "1" … "18". The check runs once, when the
// button first starts (its panel is first shown); the scene sets every button locked and the
// store unlocks it.
class LevelUnlocked : public Behaviour {
public:
    int32_t LevelNumber = 0;  // parsed from the object's name when it starts

    void start() override;
};
