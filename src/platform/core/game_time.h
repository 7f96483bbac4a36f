// game_time.h — the one clock of the game: scaled frame time, time scale and the fixed step.
#pragma once

struct GameTime {
    static constexpr float fixedDeltaTime = 0.02f;      // one physics step, game seconds
    static constexpr float maxDeltaTime = 1.0f / 3.0f;  // a long hitch never jumps further

    float timeScale = 1.0f;          // 0 freezes game time; panels still respond
    float deltaTime = 0.0f;          // game seconds of this frame (real × scale, capped)
    float unscaledDeltaTime = 0.0f;  // real seconds of this frame
    double time = 0.0;               // game seconds since the run began
    double realTime = 0.0;           // real seconds since the run began
    long frameCount = 0;

    bool frozen() const { return timeScale <= 0.0f; }  // win, fail and pause stop game time
};
