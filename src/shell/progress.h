// progress.h — the stored progress keys and the rules that read and write them.
#pragma once
#include <string>
#include <vector>

#include "platform/core/object.h"

class Prefs;

namespace progress {

// Stored keys (32-bit integers in the persistent store).
inline const std::string kLevelNo = "Level_No";        // level being played, 1..18 (19 after "Next" on 18)
inline const std::string kIsNext = "IsNext";           // 1 = the menu starts the next level when it opens
inline const std::string kUnlocked = "LevelUnlocked";  // + level number: 0 locked, 1 unlocked

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 18;
constexpr int kFirstModeTwoLevel = 13;

inline std::string unlockedKey(const std::string& levelName) { return kUnlocked + levelName; }
inline std::string unlockedKey(int level) { return kUnlocked + std::to_string(level); }
inline bool isPlayableLevel(int level) { return level >= kFirstLevel && level <= kLastLevel; }

// Parses a level button's name ("1" … "18": decimal, no sign, no leading zero).
bool parseLevelName(const std::string& name, int& level);

// Menu defaults, every time the menu loads: a missing key per button reads 0, the first
// level of each mode is unlocked, and the plain "LevelUnlocked" key exists.
void writeMenuDefaults(Prefs& prefs, const std::vector<Ref<Object>>& levelButtons);

// Unlock on win: the level after `levelPlayed` is unlocked if it reads 0.
void unlockAfterWin(Prefs& prefs, int levelPlayed);

}  // namespace progress
