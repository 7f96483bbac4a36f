// canvas_mapping.h — maps the 1920×1080 reference canvas to a window, aspect kept (letterbox).
#pragma once

#include <algorithm>

#include <glm/vec2.hpp>

namespace tw::render {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;

// A rect in canvas or window pixels; origin top-left, y grows downwards.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// The canvas is scaled uniformly to fit the window and centred; the bars left over
// on the long side are outside the canvas.
struct CanvasMapping {
    float scale = 1.0f;   // window pixels per canvas unit
    glm::vec2 offset{0};  // window position of the canvas origin

    static CanvasMapping forWindow(float windowWidth, float windowHeight) {
        CanvasMapping m;
        m.scale = std::max(0.0f, std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight));
        m.offset = {(windowWidth - kCanvasWidth * m.scale) * 0.5f, (windowHeight - kCanvasHeight * m.scale) * 0.5f};
        return m;
    }

    glm::vec2 toWindow(glm::vec2 canvas) const { return offset + canvas * scale; }
    Rect toWindow(const Rect& r) const {
        glm::vec2 p = toWindow(glm::vec2{r.x, r.y});
        return {p.x, p.y, r.w * scale, r.h * scale};
    }
    // A window position outside the canvas maps outside [0,1920)×[0,1080), so it hits nothing.
    glm::vec2 toCanvas(glm::vec2 window) const {
        return scale > 0 ? (window - offset) / scale : glm::vec2{-1.0f};
    }
    Rect canvasInWindow() const { return toWindow(Rect{0, 0, kCanvasWidth, kCanvasHeight}); }
};

}  // namespace tw::render
