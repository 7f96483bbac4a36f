// debris_field.h — the window's own flying pieces: a blasted rock pile breaks into chunks that
// are thrown out from the blast, tumble, bounce on the land, settle, and later sink away.
// Drawn only: nothing in play (triggers, counts, bodies) ever meets them.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "gl_renderer.h"

namespace tw::render {

struct DebrisBlast {
    glm::vec3 centre{0.0f};   // where the push comes from, world
    float push = 9.0f;        // m/s outwards for a piece at the centre, less further off
    float reach = 8.0f;       // metres from the centre at which the push has halved
    int pieces = 4;           // chunks each broken part makes
    float clearAfter = 8.0f;  // seconds after the blast before the pieces sink away
    unsigned seed = 1;        // the same blast breaks the same way every run
};

class DebrisField {
public:
    static constexpr std::size_t kBudget = 240;  // pieces alive at most
    static constexpr float kSinkSeconds = 1.5f;  // time a piece takes to go under
    static constexpr float kRestSpeed = 0.15f;   // m/s below which a piece on the land stops

    // Breaks each part (a drawn rock, its world pose) into pieces flying out from the blast.
    void breakUp(std::span<const DrawItem> parts, const DebrisBlast& blast);
    // Moves every piece on by `dt` game seconds (0 holds still); `ground` gives the land's height.
    void step(float dt, const std::function<float(glm::vec2)>& ground = {});
    void write(std::vector<DrawItem>& out) const;
    std::size_t size() const { return pieces_.size(); }
    void clear() { pieces_.clear(); }

    struct Piece {
        DrawItem look;  // kind, colour, surface; `world` is rebuilt each step
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 spin{0.0f};  // radians per second, world axes
        glm::vec3 size{1.0f};  // metres
        float age = 0.0f;
        float clearAfter = 8.0f;
        bool resting = false;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    std::vector<Piece> pieces_;
};

}  // namespace tw::render
