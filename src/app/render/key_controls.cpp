#include "key_controls.h"

#include <vector>

#include "drive/drive_input.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/find_control.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/joystick.h"

namespace tw::render {
namespace {

// The drive input's key names; W/A/S/D are folded onto the arrows so that two keys for the
// same direction share one held state.
std::string_view directionOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
        case SDLK_w: return "Up";
        case SDLK_DOWN:
        case SDLK_s: return "Down";
        case SDLK_LEFT:
        case SDLK_a: return "Left";
        case SDLK_RIGHT:
        case SDLK_d: return "Right";
        default: return {};
    }
}

// Drive buttons by their object names; the first name found wins.
std::vector<const char*> driveButtons(std::string_view direction) {
    if (direction == "Up") return {"Accelerate", "Forward", "Up"};
    if (direction == "Down") return {"Brake", "Reverse", "Down"};
    if (direction == "Left") return {"Left"};
    return {"Right"};
}

// The first live control of one of these names, in the order given.
template <class T, class Names>
T* findFirstOf(Scene& scene, const Names& names) {
    for (const char* name : names)
        if (T* found = findLiveControl<T>(scene, name)) return found;
    return nullptr;
}

// The first live hold button that names this key as its own (a crane joint's buttons, say).
HoldButton* keyedButton(Scene& scene, SDL_Keycode key) {
    HoldButton* found = nullptr;
    scene.forEachObject([&](Object& o) {
        if (found || !o.activeInHierarchy()) return;
        auto* h = o.getComponent<HoldButton>();
        if (h && !h->key.empty() && h->isActiveAndEnabled() && h->interactable &&
            SDL_GetKeyFromName(h->key.c_str()) == key)
            found = h;
    });
    return found;
}

// On foot the walking sticks replace the drive buttons; with neither on screen keys do nothing,
// as a finger would find nothing to press.
bool sticksShown(Scene& scene) {
    bool shown = false;
    scene.forEachObject([&](Object& o) {
        if (shown || !o.activeInHierarchy()) return;
        if (auto* j = o.getComponent<Joystick>(); j && j->isActiveAndEnabled() && j->interactable) shown = true;
    });
    return shown;
}

}  // namespace

Button* KeyControls::findButton(Scene& scene, std::initializer_list<const char*> names) {
    return findFirstOf<Button>(scene, names);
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
    // A button that names its key takes it; two keyed buttons can be held at once, and a
    // pointer may hold a third.
    if (HoldButton* h = keyedButton(scene, key)) {
        h->press();
        held_[key].reset(h);
        return true;
    }
    const std::string_view direction = directionOf(key);
    if (direction.empty()) return false;
    // A machine is driven through its button only, so the key never adds to what the button sends.
    if (HoldButton* h = findFirstOf<HoldButton>(scene, driveButtons(direction))) {
        h->press();
        held_[key].reset(h);
        return true;
    }
    if (!sticksShown(scene)) return false;
    DriveInput* input = DriveInput::find(scene);
    if (!input || !input->key(std::string(direction), true)) return false;
    walking_[key] = {Ref<DriveInput>(input), direction};
    return true;
}

void KeyControls::letGo(const Walk& walk) {
    // Another key (W and Up) may still walk the same way.
    for (const auto& [k, other] : walking_)
        if (other.direction == walk.direction && other.input == walk.input) return;
    if (DriveInput* input = walk.input.get()) input->key(std::string(walk.direction), false);
}

bool KeyControls::keyUp(SDL_Keycode key) {
    if (auto w = walking_.find(key); w != walking_.end()) {
        const Walk walk = w->second;
        walking_.erase(w);
        letGo(walk);
        return true;
    }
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
    auto walking = std::move(walking_);
    walking_.clear();
    for (auto& [key, walk] : walking) letGo(walk);
}

}  // namespace tw::render
