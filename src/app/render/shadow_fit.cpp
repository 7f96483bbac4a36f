#include "shadow_fit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace tw::render {

ShadowFit fitShadow(glm::vec3 eye, glm::vec3 forward, glm::vec3 lightDirection, float radius, float depth, int texels,
                    int snapTexels) {
    ShadowFit fit;
    const glm::vec3 l = glm::normalize(lightDirection);
    glm::vec3 f = forward;
    f.y = 0.0f;
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3{0, 0, 1};
    // Most of the square lies ahead of the eye, where the player looks; a little behind it
    // keeps the machine under a chase camera covered.
    fit.focus = eye + f * (radius * 0.6f);
    fit.focus.y = 0.0f;
    const glm::vec3 up = std::abs(l.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
    glm::mat4 view = glm::lookAt(glm::vec3{0.0f}, l, up);
    // Snap the focus, in light space, to whole steps of whole texels (its depth too, so the
    // box holds still as a whole).
    fit.texelMetres = 2.0f * radius / static_cast<float>(texels);
    const float step = fit.texelMetres * static_cast<float>(std::max(snapTexels, 1));
    glm::vec4 c = view * glm::vec4(fit.focus, 1.0f);
    c.x = std::floor(c.x / step) * step;
    c.y = std::floor(c.y / step) * step;
    if (snapTexels > 1) c.z = std::floor(c.z / step) * step;
    const glm::mat4 proj =
        glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - depth, -c.z + depth);
    fit.viewProj = proj * view;
    return fit;
}

}  // namespace tw::render
