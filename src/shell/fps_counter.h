// fps_counter.h — a label with the measured frame rate, refreshed every updateInterval real seconds.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"

class Text;

// Counts real frames over real time (the unscaled frame time), so a win or a pause, which
// stop game time, leave the rate readable instead of dividing by a zero frame time.
class FPS_Counter : public Behaviour {
public:
    float updateInterval = 0.5f;  // real seconds between refreshes
    Ref<Text> fpstext;            // the label

    void start() override;
    void update() override;

    float fps() const { return fps_; }

private:
    float accum_ = 0.0f;     // real seconds counted in this interval
    int32_t frames_ = 0;     // frames counted in this interval
    float timeleft_ = 0.0f;  // real seconds until the next refresh
    float fps_ = 0.0f;       // the last measured rate; 0 before the first interval ends
    // The label's text for shownFps_: formatted again only when the rate changes.
    std::string shown_;
    float shownFps_ = 0.0f;
    bool formatted_ = false;
};
