// particle_field.h — the window's own particles: puffs of smoke, dust, fire and spray, and
// chips of rock, each flying, growing and fading on its own after it is spawned, so an
// effect lingers after the object that started it is switched off. Capped, so a phone's
// budget holds however many effects play at once.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "gl_renderer.h"

namespace tw::render {

struct ParticleSpawn {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};  // m/s
    float size = 1.0f;         // metres across at birth
    float growth = 0.0f;       // metres across gained per second
    float life = 1.0f;         // seconds
    glm::vec4 colour{1.0f};    // sRGB; alpha at birth
    float drag = 0.0f;         // share of speed lost per second
    float gravity = 0.0f;      // m/s² downwards; negative rises (hot smoke)
    float glow = 0.0f;         // 0 lit puff .. 1 fire
    bool bounces = false;      // chips hop on the ground and come to rest
    float fadeIn = 0.05f;      // share of the life spent appearing
};

class ParticleField {
public:
    static constexpr std::size_t kDefaultBudget = 1200;  // particles alive at most
    explicit ParticleField(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    // Past the budget the oldest particle makes room: a fresh blast always shows.
    void spawn(const ParticleSpawn& s);
    // Moves everything on by `dt` seconds (0 holds still); `ground` gives the land's height.
    void step(float dt, const std::function<float(glm::vec2)>& ground = {});
    void write(std::vector<BillboardParticle>& out) const;
    std::size_t size() const { return live_.size(); }
    std::size_t budget() const { return budget_; }
    void clear() { live_.clear(); }

private:
    struct Live {
        ParticleSpawn s;
        float age = 0.0f;
        float spin = 0.0f;
        float seed = 0.0f;
        std::size_t born = 0;
    };
    std::vector<Live> live_;
    std::size_t budget_;
    std::size_t spawned_ = 0;
};

}  // namespace tw::render
