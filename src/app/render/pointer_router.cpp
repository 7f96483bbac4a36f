/*
 * Converts SDL mouse and finger events to canvas coordinates and passes them on as numbered
 * pointers, to the overlay if it takes the press and otherwise to the UI. A press registers the
 * pointer, and moves and releases count only while it is registered. The finger map and the mouse
 * flag hold that state between events.
 */
#include "pointer_router.h"

#include <set>

#include "platform/ui/ui_input.h"
#include "service_overlay.h"

namespace tw::render {

// Gives a new finger the lowest free id from 1 up, as 0 is the mouse: with ids 1 and 3 held, the
// next finger gets 2. An unknown finger yields -1 unless `create` is set.
int PointerRouter::pointerForFinger(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    std::set<int> used;
    for (const auto& [f, p] : fingers_) used.insert(p);
    int id = 1;
    while (used.count(id)) ++id;
    fingers_[finger] = id;
    return id;
}

bool PointerRouter::handle(const SDL_Event& e, glm::vec2 windowSize, UiInput& ui, ServiceOverlay* overlay,
                           double realNow) {
    const CanvasMapping mapping = CanvasMapping::forWindow(windowSize.x, windowSize.y);
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
            glm::vec2 canvas = mapping.toCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouseDown_ = true;
                down(kMousePointer, canvas, ui, overlay, realNow);
            } else if (mouseDown_) {
                // A release with no recorded press, as after releaseAll, is consumed without
                // reaching the UI.
                mouseDown_ = false;
                up(kMousePointer, canvas, ui, overlay, realNow);
            }
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return true;
            move(kMousePointer, mapping.toCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}), ui,
                 overlay);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are normalised to the window.
            glm::vec2 canvas = mapping.toCanvas({e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y});
            int pointer = pointerForFinger(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (pointer < 0) return true;  // a finger we never saw go down
            if (e.type == SDL_FINGERDOWN) down(pointer, canvas, ui, overlay, realNow);
            if (e.type == SDL_FINGERMOTION) move(pointer, canvas, ui, overlay);
            if (e.type == SDL_FINGERUP) {
                up(pointer, canvas, ui, overlay, realNow);
                // The id is freed only after the release is delivered, so no new finger can take
                // it before then.
                fingers_.erase(e.tfinger.fingerId);
            }
            return true;
        }
        default: return false;
    }
}

void PointerRouter::down(int pointer, glm::vec2 canvas, UiInput& ui, ServiceOverlay* overlay, double now) {
    if (overlay && overlay->pointerDown(pointer, canvas, now)) return;
    ui.pointerDown(pointer, canvas);
}

void PointerRouter::move(int pointer, glm::vec2 canvas, UiInput& ui, ServiceOverlay* overlay) {
    // Ownership is asked for by pointer, not by position, so a drag that leaves the overlay's area
    // is still the overlay's while it owns the pointer.
    if (overlay && overlay->owns(pointer)) return;
    ui.pointerMove(pointer, canvas);
}

void PointerRouter::up(int pointer, glm::vec2 canvas, UiInput& ui, ServiceOverlay* overlay, double now) {
    if (overlay && overlay->owns(pointer)) {
        overlay->pointerUp(pointer, canvas, now);
        return;
    }
    ui.pointerUp(pointer, canvas);
}

// Fingers still on the glass become unknown here: their later motion and lift events get -1 and
// are dropped until they touch down again.
void PointerRouter::releaseAll(UiInput& ui) {
    fingers_.clear();
    mouseDown_ = false;
    ui.releaseAll();
}

}  // namespace tw::render
