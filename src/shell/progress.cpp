/*
 * Keeps level progress as one stored integer per level and turns button names into level numbers.
 * The menu's defaults fill in missing keys, and a win opens the following level.
 */
#include "shell/progress.h"

#include "platform/services/prefs.h"

namespace progress {

bool parseLevelName(const std::string& name, int& level) {
    // Nine digits at most, so the sum below stays within an int: 999999999 fits.
    if (name.empty() || name.size() > 9 || name[0] == '0') return false;
    int n = 0;
    for (char ch : name) {
        if (ch < '0' || ch > '9') return false;
        n = n * 10 + (ch - '0');
    }
    level = n;
    return true;
}

void writeMenuDefaults(Prefs& prefs, const std::vector<Ref<Object>>& levelButtons) {
    for (const Ref<Object>& button : levelButtons)
        if (button && !prefs.hasKey(unlockedKey(button->name))) prefs.setInt(unlockedKey(button->name), 0);
    // The first level of each mode is always open, whatever the store says.
    if (levelButtons.size() > 0 && levelButtons[0]) prefs.setInt(unlockedKey(levelButtons[0]->name), 1);
    // Index 12 is the thirteenth button, where mode Two begins.
    if (levelButtons.size() > 12 && levelButtons[12]) prefs.setInt(unlockedKey(levelButtons[12]->name), 1);
    if (!prefs.hasKey(kUnlocked)) prefs.setInt(kUnlocked, 1);
}

void unlockAfterWin(Prefs& prefs, int levelPlayed) {
    const std::string key = unlockedKey(levelPlayed + 1);
    // A missing key also reads 0 and is unlocked; other values stay.
    if (prefs.getInt(key) == 0) prefs.setInt(key, 1);
}

}  // namespace progress
