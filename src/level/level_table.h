// level_table.h — per-level countdowns of mode One (minutes, seconds) by level index.
#pragma once
#include <array>
#include <optional>

struct Countdown {
    int minutes;
    int seconds;
};

// Levels 1 to 12 (index 0 to 11). Level 12 follows the same flow with 4:00.
inline constexpr std::array<Countdown, 12> kModeOneCountdowns = {{
    {3, 15}, {3, 5}, {3, 30}, {3, 2}, {2, 55}, {4, 15}, {3, 30}, {3, 54}, {3, 15}, {3, 51}, {3, 51}, {4, 0},
}};

inline std::optional<Countdown> modeOneCountdown(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(kModeOneCountdowns.size())) return std::nullopt;
    return kModeOneCountdowns[static_cast<size_t>(levelIndex)];
}
