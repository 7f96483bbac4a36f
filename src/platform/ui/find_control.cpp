#include "platform/ui/find_control.h"

#include "platform/ui/button.h"

Button* findButtonFor(const Scene& scene, const std::string& name) {
    if (Button* b = findLiveControl<Button>(scene, name)) return b;
    for (Button* b : scene.componentsOfType<Button>())
        if (b->interactable && b->onClick.argument == OpArg::Kind::String && b->onClick.text == name) return b;
    return nullptr;
}
