// audio_source.h — plays one named clip (content/sounds/NAME.wav), once or looping; the front end mixes it.
#pragma once
#include <string>

#include "platform/core/behaviour.h"

class AudioSource : public Behaviour {
public:
    std::string clip;  // clip name, e.g. "horn"
    bool loop = false;
    bool playOnAwake = true;  // starts whenever the source is enabled
    float volume = 1.0f;
    bool music = false;  // mixed at the music volume, not the sound volume

    void play() {
        playing_ = true;
        ++plays_;
    }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int plays() const { return plays_; }  // how often play() started the clip (the mixer restarts on a change)
    // The mixer reports the end of a one-shot clip.
    void finished() {
        if (!loop) playing_ = false;
    }

    void onEnable() override {
        if (playOnAwake) play();
    }
    void onDisable() override { stop(); }

private:
    bool playing_ = false;
    int plays_ = 0;
};
