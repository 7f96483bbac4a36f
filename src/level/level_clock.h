// level_clock.h — how long a level took: counted in game time from the moment play begins,
// shown on the win panel (against the countdown in mode One) and kept as the level's best.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"

class Text;

// Mode One play begins when the countdown starts ("Got_It"); mode Two play begins at once,
// or once the controls show where the level opens on a cutscene.
// A pause or a win stops game time, so it stops the clock too. Both controllers call Won()
// as their win begins; only the first call counts.
class LevelClock : public Behaviour {
public:
    static Ref<LevelClock> instance;  // the live clock

    Ref<Text> ModeOneTime;  // a label on mode One's win panel
    Ref<Text> ModeTwoTime;  // a label on mode Two's win panel

    void awake() override;
    void update() override;
    void Won();

    float seconds() const { return seconds_; }
    bool running() const { return running_; }

    // The win panel's line: "TIME 0:42 OF 3:15   BEST 0:38" (mode One, against the countdown;
    // past it: "TIME 3:40, OVER 3:15"), "TIME 2:05   NEW BEST" (mode Two has no countdown).
    static std::string winLine(int32_t taken, int32_t countdown, int32_t best, bool newBest);

private:
    int level_ = 0;
    float seconds_ = 0.0f;
    bool running_ = false;
    bool won_ = false;
};
