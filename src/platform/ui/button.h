// button.h — a button that calls its bound operation when clicked, if it is interactable.
#pragma once
#include <string>

#include "platform/ui/binding.h"
#include "platform/ui/widget.h"

class Button : public Widget {
public:
    Binding onClick;
    std::string label;       // drawn centred; a Text child may be used instead
    bool showsLock = false;  // while not interactable, drawn as locked (a padlock over the face)
    glm::vec4 color{0.96f, 0.62f, 0.11f, 1.0f};  // face colour (greyed when not interactable)

    // A click as a finger or the scenario runner gives it; ignored when not interactable.
    bool click();

    bool handlesPointer() const override { return true; }
    void pointerDown(glm::vec2) override { pressed_ = interactable; }
    void pointerUp(glm::vec2, bool inside) override;
    void pointerCancel() override { pressed_ = false; }
};
