// edge_arrow.h — a point the player must be able to find: while its object is active, the
// window draws an arrow at the screen's edge pointing at it whenever it lies behind the camera
// or off screen (with its distance). Headless runs draw nothing; play never reads it.
#pragma once
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

class EdgeArrow : public Behaviour {
public:
    glm::vec4 color{1.0f, 0.85f, 0.2f, 0.95f};
};
