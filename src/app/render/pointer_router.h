// pointer_router.h — turns SDL mouse and touch events into canvas pointers for the UI layer:
// the mouse is pointer 0, each finger its own pointer, so fingers hold controls independently.
#pragma once

#include <map>

#include <SDL.h>

#include "canvas_mapping.h"

class UiInput;

namespace tw::render {

class ServiceOverlay;

class PointerRouter {
public:
    static constexpr int kMousePointer = 0;

    // `windowSize` in the units of mouse coordinates (window points). Returns true for pointer
    // events. Pointers that land on the overlay go to it, and stay with it until they lift.
    bool handle(const SDL_Event& event, glm::vec2 windowSize, UiInput& ui, ServiceOverlay* overlay, double realNow);
    // Focus lost: every pointer is forgotten (the UI layer cancels what they held).
    void releaseAll(UiInput& ui);
    size_t fingersDown() const { return fingers_.size(); }

private:
    void down(int pointer, glm::vec2 canvas, UiInput& ui, ServiceOverlay* overlay, double now);
    void move(int pointer, glm::vec2 canvas, UiInput& ui, ServiceOverlay* overlay);
    void up(int pointer, glm::vec2 canvas, UiInput& ui, ServiceOverlay* overlay, double now);
    int pointerForFinger(SDL_FingerID finger, bool create);

    std::map<SDL_FingerID, int> fingers_;  // finger → pointer id (1, 2, …; freed ids are reused)
    bool mouseDown_ = false;
};

}  // namespace tw::render
