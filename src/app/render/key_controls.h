// key_controls.h — the keyboard as a second pair of hands: Escape pauses or goes back, Enter
// confirms the instruction message, arrows / WASD hold the on-screen drive buttons.
#pragma once

#include <map>

#include <SDL.h>

#include "platform/core/ref.h"

class Scene;
class HoldButton;
class Button;

namespace tw::render {

class KeyControls {
public:
    // Returns true when the key did something.
    bool keyDown(SDL_Keycode key, bool repeat, Scene& scene);
    bool keyUp(SDL_Keycode key);
    void releaseAll();

    // The first active, interactable button with one of these names, in the order given.
    static Button* findButton(Scene& scene, std::initializer_list<const char*> names);

private:
    std::map<SDL_Keycode, Ref<HoldButton>> held_;  // the drive button each key holds down
};

}  // namespace tw::render
