// image.h — a coloured rectangle (panel background, icon, overlay).
#pragma once
#include <string>

#include "platform/ui/widget.h"

class Image : public Widget {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string sprite;  // named icon the front end may draw inside the rect
    float cornerRadius = 0.0f;
};
