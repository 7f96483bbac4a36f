#include "key_controls.h"

#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"

namespace tw::render {
namespace {

// Drive buttons by their object names; the first name found wins.
std::vector<const char*> driveNames(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: case SDLK_w: return {"Accelerate", "Forward", "Up"};
        case SDLK_DOWN: case SDLK_s: return {"Brake", "Reverse", "Down"};
        case SDLK_LEFT: case SDLK_a: return {"Left"};
        case SDLK_RIGHT: case SDLK_d: return {"Right"};
        default: return {};
    }
}

HoldButton* findHoldButton(Scene& scene, const std::vector<const char*>& names) {
    for (const char* name : names) {
        HoldButton* found = nullptr;
        scene.forEachObject([&](Object& o) {
            if (found || o.name != name || !o.activeInHierarchy()) return;
            if (auto* h = o.getComponent<HoldButton>(); h && h->isActiveAndEnabled() && h->interactable) found = h;
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace

Button* KeyControls::findButton(Scene& scene, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        Button* found = nullptr;
        scene.forEachObject([&](Object& o) {
            if (found || o.name != name || !o.activeInHierarchy()) return;
            if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled() && b->interactable) found = b;
        });
        if (found) return found;
    }
    return nullptr;
}

bool KeyControls::keyDown(SDL_Keycode key, bool repeat, Scene& scene) {
    if (repeat) return false;  // a held key is one press
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        // A question's "No" first, then the panel's way back, then pausing, then the exit question.
        Button* b = findButton(scene, {"No", "BackToLevel", "BackToMenu", "Back", "Resume", "Pause_btn", "Exit"});
        return b && b->click();
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        Button* b = findButton(scene, {"Got_It", "OK", "Ok"});
        return b && b->click();
    }
    const auto names = driveNames(key);
    if (names.empty()) return false;
    HoldButton* h = findHoldButton(scene, names);
    if (!h) return false;
    h->press();
    held_[key].reset(h);
    return true;
}

bool KeyControls::keyUp(SDL_Keycode key) {
    auto it = held_.find(key);
    if (it == held_.end()) return false;
    HoldButton* h = it->second.get();
    held_.erase(it);
    // Another key (W and Up) may still hold the same button.
    for (const auto& [k, ref] : held_)
        if (ref.get() == h) return true;
    if (h) h->release();
    return true;
}

void KeyControls::releaseAll() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& [key, ref] : held)
        if (HoldButton* h = ref.get()) h->release();
}

}  // namespace tw::render
