/*
 * Rounds a win's time to whole seconds, stores it only when it beats the level's best, and writes
 * stored bests on the menu's level buttons. Zero stands for "no time" throughout, so rounding
 * never gives less than 1 and a reading never falls below 0. Buttons are labelled once, at start.
 */
#include "shell/best_times.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "shell/menu.h"
#include "shell/progress.h"

namespace best_times {

int32_t wholeSeconds(float seconds) {
    // NaN and infinity end here too, since rounding them has no usable result.
    if (!std::isfinite(seconds) || seconds < 1.0f) return 1;
    // The cap keeps the rounded value within 32 bits.
    if (seconds > 1.0e9f) return 1000000000;
    return static_cast<int32_t>(std::lround(seconds));
}

int32_t best(const Prefs& prefs, int level) { return std::max(prefs.getInt(key(level)), int32_t{0}); }

bool record(Prefs& prefs, int level, int32_t seconds) {
    const int32_t old = best(prefs, level);
    // A tie writes nothing: with 65 stored, 65 returns false and 64 replaces it.
    if (old > 0 && old <= seconds) return false;
    prefs.setInt(key(level), seconds);
    return true;
}

std::string clock(int32_t seconds) {
    seconds = std::clamp(seconds, int32_t{0}, int32_t{99 * 60 + 59});
    const int32_t s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace best_times

void LevelBestTimes::start() {
    Menu* menu = object().getComponent<Menu>();
    if (!menu) {
        engine().log().error("LevelBestTimes: no Menu beside it to find the level buttons");
        return;
    }
    for (const Ref<Object>& buttonObject : menu->LevelsArray) {
        int level = 0;
        if (!buttonObject || !progress::parseLevelName(buttonObject->name, level)) continue;
        Button* button = buttonObject->getComponent<Button>();
        const int32_t seconds = best_times::best(engine().prefs(), level);
        if (!button || seconds <= 0) continue;
        button->label = buttonObject->name + "\nBEST " + best_times::clock(seconds);
    }
}

REGISTER_COMPONENT(LevelBestTimes) {}
