// shadow_fit.h — where the sun's shadow map looks: a square around the part of the world the
// camera sees best, snapped to whole shadow texels so edges hold still as the camera moves.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tw::render {

struct ShadowFit {
    glm::mat4 viewProj{1.0f};  // world to the shadow map's clip space
    glm::vec3 focus{0.0f};     // the middle of the covered square, world
    float texelMetres = 0.0f;  // one shadow texel on the ground
};

// `radius`: half the side of the covered square, metres; `depth`: how far above and below
// the focus casters are caught, metres; `texels`: the map's side; `snapTexels`: the box moves
// in steps of this many texels, so it stays put (and a kept map stays good) while the camera
// moves less than a step.
ShadowFit fitShadow(glm::vec3 eye, glm::vec3 forward, glm::vec3 lightDirection, float radius, float depth, int texels,
                    int snapTexels = 1);

}  // namespace tw::render
