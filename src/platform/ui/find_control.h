// find_control.h — a control as a player finds it: by its object's name, on screen and live.
// The scenario runner, the autopilot and the keyboard all press controls this way.
#pragma once
#include <string>

#include "platform/core/scene.h"

class Button;

// The first control T of that object name (or path) that is active, enabled and interactable;
// active objects first, in hierarchy order.
template <class T>
T* findLiveControl(const Scene& scene, const std::string& nameOrPath) {
    return scene.findNamed<T>(nameOrPath, [](const T& w) { return w.isActiveAndEnabled() && w.interactable; });
}

// The button a player means by `name`: a live one of that name, else an interactable one on
// screen that sends `name` as its command (the menu's mode buttons, say).
Button* findButtonFor(const Scene& scene, const std::string& name);
