// widget.h — the base of on-screen controls: a layout rect in the 1920×1080 reference canvas.
#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"

class Scene;

class Widget : public Behaviour {
public:
    static constexpr float kCanvasWidth = 1920.0f;
    static constexpr float kCanvasHeight = 1080.0f;

    glm::vec4 rect{0.0f, 0.0f, 200.0f, 100.0f};  // x, y (top-left), width, height; canvas pixels
    bool raycastTarget = true;                   // takes pointer hits (and hides what is under it)
    bool interactable = true;
    // Panels (pause, win, fail, ad waits) sit on layer 1: drawn over the control sets and
    // taking their touches whatever the hierarchy order. Everything under a widget shares
    // its layer unless it sets a higher one.
    int32_t layer = 0;

    // This widget's layer: the highest set on it, another widget of its object or an ancestor.
    int32_t effectiveLayer() const;

    // Where the widget sits on this screen, in canvas units: `rect` as the screen layout placed
    // it for the screen's shape (anchored to its nearest edges, inside the safe area). Without a
    // layout pass (headless runs, tests) it is `rect` itself.
    glm::vec4 placed() const { return laidOut_ ? placed_ : rect; }
    void place(const glm::vec4& r) {
        placed_ = r;
        laidOut_ = true;
    }

    bool contains(glm::vec2 p) const {
        const glm::vec4 r = placed();
        return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w;
    }
    glm::vec2 centre() const {
        const glm::vec4 r = placed();
        return {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    }

    // Pointer handling; a widget that handles pointers returns true from handlesPointer().
    virtual bool handlesPointer() const { return false; }
    virtual void pointerDown(glm::vec2 p) { (void)p; }
    virtual void pointerDrag(glm::vec2 p) { (void)p; }
    virtual void pointerUp(glm::vec2 p, bool inside) { (void)p, (void)inside; }
    virtual void pointerCancel() {}
    bool pressed() const { return pressed_; }

protected:
    bool pressed_ = false;  // a pointer is down on this widget

private:
    glm::vec4 placed_{0.0f};
    bool laidOut_ = false;
};

// The active objects that carry widgets, in the order they are drawn: by layer, then in
// hierarchy order. The last one under a point is the one a touch there meets.
std::vector<Object*> widgetObjectsInDrawOrder(const Scene& scene);
// The widgets on those objects, in the same order (each object's in component order).
std::vector<Widget*> widgetsInDrawOrder(const Scene& scene);
