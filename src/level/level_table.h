// level_table.h — the eighteen levels, one row each, numbered as the player sees them (1..18).
#pragma once
#include <array>
#include <compare>

// A level as the player numbers it. Controllers keep the zero-based `levelnum` field
// ("Level_No" − 1); convert at the edge with `LevelNumber::ofIndex(levelnum)`.
class LevelNumber {
public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 18;

    constexpr explicit LevelNumber(int number) : number_(number) {}
    static constexpr LevelNumber ofIndex(int index) { return LevelNumber(index + 1); }

    constexpr int number() const { return number_; }
    constexpr int index() const { return number_ - 1; }  // into `Levels` and the other per-level lists
    constexpr bool valid() const { return number_ >= kFirst && number_ <= kLast; }

    constexpr auto operator<=>(const LevelNumber&) const = default;

private:
    int number_;
};

enum class LevelMode { One, Two };  // which controller runs it: GameManager, Game_control

// What the player meets before play begins.
enum class LevelOpening {
    Message,        // the instruction message; "Got_It" starts the level
    TrainCutscene,  // mode One's opening train cutscene, then the message
    CraneCutscene,  // mode Two's 12.5 s crane cutscene with the controls hidden
    None,           // mode Two: play begins at once
};

struct Countdown {
    int minutes;
    int seconds;
};

struct LevelRow {
    LevelNumber number;
    LevelMode mode;
    Countdown countdown;  // mode One's clock at "Got_It"; mode Two runs none ({0, 0})
    bool onFoot;          // walked: the on-foot canvas and joysticks instead of the machine controls
    LevelOpening opening;
    bool trainRun;            // Envir2 with the message; the horn and the trains at "Got_It"
    bool screwButton;         // the screwing button goes when the level is won
    bool hookControlsOnPark;  // the big crane's "Park" zone opens the level-17 hook controls
};

// clang-format off
inline constexpr std::array<LevelRow, LevelNumber::kLast> kLevels = {{
    // level          mode            countdown onFoot opening                     trains screw  hooks17
    {LevelNumber(1),  LevelMode::One, {3, 15}, true,  LevelOpening::TrainCutscene, false, false, false},
    {LevelNumber(2),  LevelMode::One, {3, 5},  false, LevelOpening::Message,       false, false, false},
    {LevelNumber(3),  LevelMode::One, {3, 30}, false, LevelOpening::Message,       false, false, false},
    {LevelNumber(4),  LevelMode::One, {3, 2},  false, LevelOpening::Message,       false, false, false},
    {LevelNumber(5),  LevelMode::One, {2, 55}, false, LevelOpening::Message,       false, false, false},
    {LevelNumber(6),  LevelMode::One, {4, 15}, false, LevelOpening::Message,       false, false, false},
    {LevelNumber(7),  LevelMode::One, {3, 30}, false, LevelOpening::Message,       false, false, false},
    {LevelNumber(8),  LevelMode::One, {3, 54}, false, LevelOpening::Message,       false, false, false},
    {LevelNumber(9),  LevelMode::One, {3, 15}, true,  LevelOpening::Message,       false, false, false},
    {LevelNumber(10), LevelMode::One, {3, 51}, false, LevelOpening::Message,       false, true,  false},
    {LevelNumber(11), LevelMode::One, {3, 51}, false, LevelOpening::Message,       true,  false, false},
    {LevelNumber(12), LevelMode::One, {4, 0},  false, LevelOpening::Message,       false, false, false},
    {LevelNumber(13), LevelMode::Two, {0, 0},  false, LevelOpening::CraneCutscene, false, false, false},
    {LevelNumber(14), LevelMode::Two, {0, 0},  false, LevelOpening::None,          false, false, false},
    {LevelNumber(15), LevelMode::Two, {0, 0},  false, LevelOpening::None,          false, false, false},
    {LevelNumber(16), LevelMode::Two, {0, 0},  false, LevelOpening::None,          false, false, false},
    {LevelNumber(17), LevelMode::Two, {0, 0},  false, LevelOpening::None,          false, false, true},
    {LevelNumber(18), LevelMode::Two, {0, 0},  false, LevelOpening::None,          false, false, false},
}};
// clang-format on

// The row of a level; nullptr for a number outside 1..18.
inline const LevelRow* levelRow(LevelNumber n) {
    return n.valid() ? &kLevels[static_cast<size_t>(n.index())] : nullptr;
}
inline const LevelRow* levelRowOfIndex(int levelIndex) { return levelRow(LevelNumber::ofIndex(levelIndex)); }
