/*
 * Registers the drawn-part components with the fields each one exposes; there is no per-frame code
 * here, and the defaults stay in the class declarations.
 */
#include "platform/media/model_parts.h"

#include "platform/content/registry.h"

REGISTER_COMPONENT(ModelPart) { FIELDS(follow); }

REGISTER_COMPONENT(Wheel) {
    FIELDS(radius, steers, wheelbase, maxSteer);
    // Radius is the one field in these registrations with a rule of its own.
    c.notNegative("radius", &Wheel::radius);
}

REGISTER_COMPONENT(TrackBelt) { FIELDS(length, height, width, links, color); }

REGISTER_COMPONENT(Spinner) { FIELDS(axis, speed); }

REGISTER_COMPONENT(Cable) { FIELDS(to, thickness, color); }

REGISTER_COMPONENT(Repeat) {
    FIELDS(count, step, area, seed, jitter, yawJitter, scaleJitter, onGround, minHeight, maxHeight);
}

REGISTER_COMPONENT(DustTrail) { FIELDS(minSpeed, rate, size, color); }

REGISTER_COMPONENT(Debris) { FIELDS(blast, centre, push, reach, pieces, clearAfter); }

REGISTER_COMPONENT(KnockPuff) { FIELDS(size, count, color); }
