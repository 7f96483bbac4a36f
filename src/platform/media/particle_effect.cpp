/*
 * Keeps the clock of a play: play() zeroes it, update() advances it, and progress() reads it as a
 * fraction.
 */
#include "platform/media/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/engine.h"

void ParticleEffect::play() {
    playing_ = true;
    elapsed_ = 0.0f;
    ++plays_;
}

float ParticleEffect::progress() const {
    // Avoids dividing by zero: a play without length reads 0 until the next update ends it, then
    // 1.
    if (duration <= 0.0f) return playing_ ? 0.0f : 1.0f;
    return std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

void ParticleEffect::onEnable() {
    if (playOnAwake) play();
}

void ParticleEffect::update() {
    if (!playing_) return;
    elapsed_ += engine().time().deltaTime;
    if (elapsed_ < duration) return;
    if (loop && duration > 0.0f) {
        // Carries the overshoot into the next round: at duration 1, 1.25 becomes 0.25. plays_
        // stays unchanged.
        elapsed_ = std::fmod(elapsed_, duration);
        return;
    }
    playing_ = false;
}

REGISTER_COMPONENT(ParticleEffect) {
    FIELDS(duration, loop, playOnAwake, color, size, spread, count, style, shake, flash);
    OPS(play, stop);
}
