// hold_button.h — a press-and-hold control: one operation on pointer down, another on pointer up.
#pragma once
#include "platform/ui/binding.h"
#include "platform/ui/widget.h"

class HoldButton : public Widget {
public:
    Binding onDown;
    Binding onUp;
    std::string label;
    glm::vec4 color{0.96f, 0.62f, 0.11f, 1.0f};  // face colour (greyed when not interactable)
    // The keyboard key that holds this button while it is live ("Q", "U", ...: a key's name as
    // the window's keyboard names it); shown in a corner of the button. Empty: no key.
    std::string key;

    void press();    // pointer down
    void release();  // pointer up (or focus lost); nothing happens unless it was held
    bool held() const { return pressed_; }

    bool handlesPointer() const override { return true; }
    void pointerDown(glm::vec2) override { press(); }
    void pointerUp(glm::vec2, bool) override { release(); }
    void pointerCancel() override { release(); }
    void onDisable() override { release(); }
};
