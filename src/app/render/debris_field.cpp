/*
 * Turns drawn parts into short-lived chunks and moves them by simple physics. breakUp() derives
 * each chunk's size, throw and spin from a hash of the blast's seed, step() carries them through
 * flight, bouncing, sliding, rest and sinking, and write() appends them as draw items. Chunks meet
 * the land height alone, not one another, and those whose sinking time is over are erased at the
 * end of a step.
 */
#include "debris_field.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace tw::render {
namespace {

// Hashes two numbers to a repeatable value from 0 to 1. breakUp() passes the chunk as `a` and a
// different `b` for each property, so a new property needs a number not yet used.
float unit(unsigned a, unsigned b) {
    unsigned h = a * 374761393u + b * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

constexpr float kGravity = 9.81f;

}  // namespace

void DebrisField::breakUp(std::span<const DrawItem> parts, const DebrisBlast& blast) {
    const int perPart = std::clamp(blast.pieces, 1, 12);
    unsigned k = blast.seed * 7919u;
    for (const DrawItem& part : parts) {
        const glm::vec3 centre = glm::vec3(part.world[3]);
        const glm::vec3 axes{glm::length(glm::vec3(part.world[0])), glm::length(glm::vec3(part.world[1])),
                             glm::length(glm::vec3(part.world[2]))};
        glm::vec3 away = centre - blast.centre;
        away.y = 0.0f;
        const float distance = glm::length(away);
        away = distance > 1e-3f ? away / distance : glm::vec3{0.0f, 0.0f, 1.0f};
        // At push 9 and reach 8, a part 8 m away gets 4.5 and one 24 m away 2.25; the floor of 0.1
        // keeps a zero reach from dividing by zero.
        const float strength = blast.push / (1.0f + distance / std::max(blast.reach, 0.1f));
        for (int i = 0; i < perPart; ++i, ++k) {
            if (pieces_.size() >= kBudget) return;  // enough to read as a broken pile
            Piece p;
            p.look = part;
            p.look.transparent = false;
            // A chunk of the part: about half its size, from somewhere inside it.
            p.size = axes * (0.38f + 0.22f * unit(k, 1));
            const glm::vec3 jitter = glm::vec3{unit(k, 2), unit(k, 3), unit(k, 4)} * 2.0f - 1.0f;
            p.position = centre + jitter * axes * 0.25f;
            const glm::vec3 side = glm::normalize(glm::vec3{jitter.x, 0.0f, jitter.z} + glm::vec3{1e-3f, 0.0f, 0.0f});
            p.velocity = away * strength * (0.6f + 0.6f * unit(k, 5)) + side * (1.0f + 2.0f * unit(k, 6)) +
                         glm::vec3{0.0f, strength * (0.45f + 0.5f * unit(k, 7)), 0.0f};
            p.rotation = glm::angleAxis(unit(k, 8) * 6.2831853f, glm::normalize(jitter + glm::vec3{0.0f, 1e-3f, 0.0f}));
            p.spin = (glm::vec3{unit(k, 9), unit(k, 10), unit(k, 11)} * 2.0f - 1.0f) * 7.0f;
            p.clearAfter = blast.clearAfter + unit(k, 12);  // they go one by one, not all at once
            pieces_.push_back(p);
        }
    }
}

void DebrisField::step(float dt, const std::function<float(glm::vec2)>& ground) {
    if (!(dt > 0.0f)) return;
    for (Piece& p : pieces_) {
        p.age += dt;
        const float half = std::min({p.size.x, p.size.y, p.size.z}) * 0.45f;
        const float floor = (ground ? ground({p.position.x, p.position.z}) : 0.0f) + half;
        // Tested before `resting`, since a settled chunk must still sink. It drops by its longest
        // side over kSinkSeconds: 0.9 m means 0.6 m/s.
        if (p.age > p.clearAfter) {
            // Settled long enough: it sinks into the land and is gone.
            p.position.y -= std::max(p.size.x, std::max(p.size.y, p.size.z)) / kSinkSeconds * dt;
            continue;
        }
        if (p.resting) continue;
        p.velocity.y -= kGravity * dt;
        p.position += p.velocity * dt;
        const float turn = glm::length(p.spin);
        // Multiplying on the left turns about world axes; the guard avoids dividing by a zero
        // spin, and normalising stops rounding errors from building up.
        if (turn > 1e-4f) p.rotation = glm::normalize(glm::angleAxis(turn * dt, p.spin / turn) * p.rotation);
        if (p.position.y < floor) {
            p.position.y = floor;
            if (p.velocity.y > 0.0f) continue;  // thrown up out of the land: still flying
            if (p.velocity.y < -1.5f) {
                // A bounce: most of the fall is lost, and the land drags it round.
                p.velocity.y *= -0.3f;
                p.velocity.x *= 0.55f;
                p.velocity.z *= 0.55f;
                p.spin *= 0.6f;
            } else {
                p.velocity.y = 0.0f;
                // Sliding friction per step: a dt of 1/60 s keeps 0.9 of the speed, and 1/6 s or
                // more stops the chunk dead.
                const float keep = std::max(0.0f, 1.0f - 6.0f * dt);
                p.velocity *= keep;
                p.spin *= keep;
                if (glm::length(p.velocity) < kRestSpeed) {
                    p.velocity = glm::vec3{0.0f};
                    p.spin = glm::vec3{0.0f};
                    p.resting = true;
                }
            }
        }
    }
    std::erase_if(pieces_, [](const Piece& p) { return p.age > p.clearAfter + kSinkSeconds; });
}

void DebrisField::write(std::vector<DrawItem>& out) const {
    for (const Piece& p : pieces_) {
        DrawItem d = p.look;
        // Read right to left: scale, rotate, then move, so the size applies along the chunk's own
        // axes.
        d.world = glm::scale(glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation), p.size);
        out.push_back(d);
    }
}

}  // namespace tw::render
