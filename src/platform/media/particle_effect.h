// particle_effect.h — a burst of billboards (blast, dust, spray) that plays for a while; the front end draws it.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/behaviour.h"

// Runs on the frame loop in game time: a play lasts `duration` game seconds, and stands
// still while the time scale is 0. Game code only plays and stops it.
class ParticleEffect : public Behaviour {
public:
    float duration = 1.0f;    // game seconds one play lasts
    bool loop = false;        // starts over at the end instead of stopping
    bool playOnAwake = true;  // plays whenever it is enabled (an effect object switched on)
    glm::vec4 color{1.0f, 0.6f, 0.2f, 1.0f};
    float size = 1.0f;    // billboard edge at the start, metres
    float spread = 2.0f;  // metres the billboards drift from the centre over one play
    int count = 12;       // billboards drawn at once
    // How the window draws a play: "puff" (a burst that drifts out and fades), "blast"
    // (flash, fire, smoke, dust and flying chips), "dust", "smoke", "spray" (a jet along the
    // object's forward axis while it plays).
    std::string style = "puff";
    float shake = 0.0f;  // metres the camera shakes when a play starts (blasts)
    float flash = 0.0f;  // how much a play's start lights the scene, 0..

    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    float elapsed() const { return elapsed_; }  // game seconds into the current play
    float progress() const;                     // 0..1 through the current play
    int plays() const { return plays_; }        // how often play() started it

    void onEnable() override;
    void onDisable() override { stop(); }
    void update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
    int plays_ = 0;
};
