// text.h — a text label.
#pragma once
#include <string>

#include "platform/ui/widget.h"

class Text : public Widget {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 48.0f;  // canvas pixels
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string align = "center";  // "left", "center", "right"
};
