/*
 * Each update adds one frame and its real time to running totals; when the interval runs out,
 * their quotient becomes the rate and the totals restart. The label text is rebuilt only for a new
 * rate.
 */
#include "shell/fps_counter.h"

#include <sstream>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

void FPS_Counter::start() { timeleft_ = updateInterval; }

void FPS_Counter::update() {
    const float real = engine().time().unscaledDeltaTime;
    timeleft_ -= real;
    accum_ += real;
    frames_ += 1;
    if (timeleft_ <= 0.0f) {
        // For example, 30 frames over 0.504 s give 59.5238; with no time counted the old rate
        // stays.
        if (accum_ > 0.0f) fps_ = static_cast<float>(frames_) / accum_;
        timeleft_ = updateInterval;
        accum_ = 0.0f;
        frames_ = 0;
    }
    if (fpstext) {
        if (!formatted_ || !(fps_ == shownFps_)) {
            std::ostringstream out;  // plain decimal: "60", "59.5238"
            out << fps_;
            shown_ = out.str();
            shownFps_ = fps_;
            formatted_ = true;
        }
        fpstext->text = shown_;
    }
}

REGISTER_COMPONENT(FPS_Counter) {
    c.field("updateInterval", &FPS_Counter::updateInterval).field("fpstext", &FPS_Counter::fpstext);
}
