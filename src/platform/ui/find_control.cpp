#include "platform/ui/find_control.h"

#include <vector>

#include "platform/ui/button.h"

namespace {

// The buttons of active objects in hierarchy order (what componentsOfType<Button>() gives),
// found again only when the scene's structure moved: a caller waiting for a button to come up
// asks every frame.
const std::vector<Button*>& activeButtons(const Scene& scene) {
    static unsigned long serial = 0, epoch = 0;
    static std::vector<Button*> buttons;
    if (serial == scene.serial() && epoch == scene.structureEpoch()) return buttons;
    serial = scene.serial();
    epoch = scene.structureEpoch();
    buttons.clear();
    scene.forEachActive([&](Object& o) {
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<Button*>(c.get())) buttons.push_back(b);
    });
    return buttons;
}

}  // namespace

Button* findButtonFor(const Scene& scene, const std::string& name) {
    if (Button* b = findLiveControl<Button>(scene, name)) return b;
    for (Button* b : activeButtons(scene))
        if (b->interactable && b->onClick.argument == OpArg::Kind::String && b->onClick.text == name) return b;
    return nullptr;
}
