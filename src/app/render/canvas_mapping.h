// canvas_mapping.h — maps the canvas to a window: the 1920×1080 design canvas scaled to fit,
// and the rest of the window is canvas too (the screen layout places controls in it).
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

// The canvas is scaled uniformly so the design canvas fits the window; on a wider or taller
// window the canvas is wider or taller than the design (no bars).
struct CanvasMapping {
    float scale = 1.0f;   // window pixels per canvas unit
    glm::vec2 offset{0};  // window position of the canvas origin

    static CanvasMapping forWindow(float windowWidth, float windowHeight) {
        CanvasMapping m;
        m.scale = std::max(0.0f, std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight));
        m.offset = {0.0f, 0.0f};
        return m;
    }

    glm::vec2 toWindow(glm::vec2 canvas) const { return offset + canvas * scale; }
    Rect toWindow(const Rect& r) const {
        glm::vec2 p = toWindow(glm::vec2{r.x, r.y});
        return {p.x, p.y, r.w * scale, r.h * scale};
    }
    glm::vec2 toCanvas(glm::vec2 window) const { return scale > 0 ? (window - offset) / scale : glm::vec2{-1.0f}; }
    Rect canvasInWindow() const { return toWindow(Rect{0, 0, kCanvasWidth, kCanvasHeight}); }  // the design part
};

}  // namespace tw::render
