/*
 * Keeps a capped pool of short-lived particles and turns it into billboards. spawn fills the pool,
 * step ages and moves it and drops what has expired, and write copies out the faded look without
 * changing anything.
 */
#include "particle_field.h"

#include <algorithm>
#include <cmath>

namespace tw::render {

void ParticleField::spawn(const ParticleSpawn& s) {
    // Written as a negation so that a NaN life is refused too; write divides by life.
    if (budget_ == 0 || !(s.life > 0.0f)) return;
    Live l;
    l.s = s;
    l.born = spawned_++;
    // Golden-ratio steps give every puff its own turn and noise.
    l.spin = std::fmod(static_cast<float>(l.born) * 2.39996f, 6.2831853f);
    l.seed = std::fmod(static_cast<float>(l.born) * 0.618034f, 1.0f);
    if (live_.size() < budget_) {
        live_.push_back(l);
        return;
    }
    // Replacing in place breaks the vector's age order, so the oldest is found by birth number.
    auto oldest =
        std::min_element(live_.begin(), live_.end(), [](const Live& a, const Live& b) { return a.born < b.born; });
    *oldest = l;
}

void ParticleField::step(float dt, const std::function<float(glm::vec2)>& ground) {
    if (!(dt > 0.0f)) return;
    for (Live& l : live_) {
        l.age += dt;
        l.s.velocity.y -= l.s.gravity * dt;
        // The clamp stops strong drag from reversing motion: drag 4 over 0.5 s would give a factor
        // of -1.
        l.s.velocity *= std::max(0.0f, 1.0f - l.s.drag * dt);
        l.s.position += l.s.velocity * dt;
        l.s.size = std::max(0.02f, l.s.size + l.s.growth * dt);
        const float floor = (ground ? ground({l.s.position.x, l.s.position.z}) : 0.0f) + l.s.size * 0.4f;
        if (l.s.position.y < floor) {
            l.s.position.y = floor;
            if (l.s.bounces && l.s.velocity.y < -1.0f) {
                l.s.velocity.y *= -0.35f;
                l.s.velocity.x *= 0.5f;
                l.s.velocity.z *= 0.5f;
            } else {
                l.s.velocity.y = std::max(l.s.velocity.y, 0.0f);
                if (l.s.bounces) l.s.velocity *= 0.0f;  // a chip at rest stays put
            }
        }
    }
    std::erase_if(live_, [](const Live& l) { return l.age >= l.s.life; });
}

void ParticleField::write(std::vector<BillboardParticle>& out) const {
    for (const Live& l : live_) {
        const float t = std::clamp(l.age / l.s.life, 0.0f, 1.0f);
        const float in = l.s.fadeIn > 0.0f ? std::clamp(t / l.s.fadeIn, 0.0f, 1.0f) : 1.0f;
        BillboardParticle p;
        p.position = l.s.position;
        p.size = l.s.size;
        p.colour = l.s.colour;
        // After the fade-in, a particle halfway through life keeps 0.5 * 0.75 = 0.375 of its
        // alpha.
        p.colour.a *= in * (1.0f - t) * (1.0f - t * 0.5f);
        p.spin = l.spin + l.age * 0.3f;
        p.glow = l.s.glow * (1.0f - t);
        p.seed = l.seed;
        if (p.colour.a > 0.003f) out.push_back(p);
    }
}

}  // namespace tw::render
