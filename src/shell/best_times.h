// best_times.h — the best time of each won level: kept in the store, shown on the level buttons.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"

class Prefs;

namespace best_times {

// "BestTime" + level number: whole seconds of the fastest win; a missing key (0) = never won.
inline const std::string kBestTime = "BestTime";
inline std::string key(int level) { return kBestTime + std::to_string(level); }

// Whole seconds of a win (at least 1, so a won level always has a time).
int32_t wholeSeconds(float seconds);

// Keeps `seconds` as the level's best when it beats the stored one (or none is stored);
// true when it did. A negative or unreadable stored value counts as none.
bool record(Prefs& prefs, int level, int32_t seconds);
int32_t best(const Prefs& prefs, int level);  // 0 = none

// "1:05" for 65 seconds, "12:00" for 720; capped at "99:59".
std::string clock(int32_t seconds);

}  // namespace best_times

// On the menu object beside `Menu`: when the menu starts, each level button of the menu's
// `LevelsArray` whose level was won reads its number and, on a second line, its best time
// ("7" / "BEST 1:05"). Only the label changes; locked or not is the button's own look.
class LevelBestTimes : public Behaviour {
public:
    void start() override;
};
