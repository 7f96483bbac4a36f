#include "level/level_clock.h"

#include "level/game_control.h"
#include "level/game_manager.h"
#include "level/level_table.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "shell/best_times.h"
#include "shell/progress.h"

Ref<LevelClock> LevelClock::instance;

void LevelClock::awake() {
    instance.reset(this);
    level_ = engine().prefs().getInt(progress::kLevelNo);
}

void LevelClock::update() {
    if (won_) return;
    if (!running_) {
        // A level without a row never starts the clock (so a running clock has one).
        const LevelRow* row = levelRow(LevelNumber(level_));
        if (!row) return;
        // Mode One waits for the player to read the message and start the countdown; mode Two
        // for its controls (level 13 opens on a cutscene without them).
        if (row->mode == LevelMode::One) {
            const GameManager* gm = GameManager::instance.get();
            running_ = gm && gm->m_startTimer;
        } else {
            const Game_control* gc = Game_control::instance.get();
            running_ = !gc || !gc->Controlling || gc->Controlling->activeInHierarchy();
        }
        if (!running_) return;
    }
    seconds_ += engine().time().deltaTime;
}

std::string LevelClock::winLine(int32_t taken, int32_t countdown, int32_t best, bool newBest) {
    std::string line = "TIME " + best_times::clock(taken);
    if (countdown > 0)
        line += taken <= countdown ? " OF " + best_times::clock(countdown) : ", OVER " + best_times::clock(countdown);
    if (newBest) line += "   NEW BEST";
    else if (best > 0) line += "   BEST " + best_times::clock(best);
    return line;
}

void LevelClock::Won() {
    if (won_) return;
    won_ = true;
    const LevelRow* row = levelRow(LevelNumber(level_));
    if (!row) return;
    const int32_t taken = best_times::wholeSeconds(seconds_);
    const bool newBest = best_times::record(engine().prefs(), level_, taken);
    const int32_t best = best_times::best(engine().prefs(), level_);
    const bool modeOne = row->mode == LevelMode::One;
    const int32_t countdown = modeOne ? row->countdown.minutes * 60 + row->countdown.seconds : 0;
    if (Text* label = (modeOne ? ModeOneTime : ModeTwoTime).get())
        label->text = winLine(taken, countdown, best, newBest);
    // Not "level N: ...": that is how the autopilot reports each level's result, and readers of
    // its output take the first such line for a level as the result.
    engine().log().line("best times: level " + std::to_string(level_) + " took " + best_times::clock(taken) +
                        (newBest ? ", a new best" : ""));
}

REGISTER_COMPONENT(LevelClock) {
    FIELDS(ModeOneTime, ModeTwoTime);
    OPS(Won);
}
