// mesh_renderer.h — draws its object as a primitive mesh in a material colour and surface.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "platform/core/behaviour.h"

class MeshRenderer : public Behaviour {
public:
    std::string mesh = "box";                 // box, cylinder, sphere, capsule, plane, wedge, cone, rock, bevel
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};  // material colour; alpha < 1 draws transparent
    std::string material;                     // material name (swapped by task steps)
    glm::vec3 size{1.0f};                     // mesh size before the object's scale
    std::string surface;                      // what it is made of, for the detail the window draws
                                              // ("grass", "rock", "paint", "glass"...); "" plain

    void setColor(const glm::vec4& c) { color = c; }
};
