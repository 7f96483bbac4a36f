// key_controls.h — the keyboard as a second pair of hands: Escape pauses or goes back, Enter
// confirms the instruction message, arrows / WASD hold the on-screen drive buttons or, on
// foot, walk the character through the drive input, and a hold button that names a key (the
// crane joints' buttons) is held by that key.
#pragma once

#include <map>
#include <string_view>

#include <SDL.h>

#include "platform/core/ref.h"

class Scene;
class HoldButton;
class Button;
class DriveInput;

namespace tw::render {

class KeyControls {
public:
    // Returns true when the key did something.
    bool keyDown(SDL_Keycode key, bool repeat, Scene& scene);
    bool keyUp(SDL_Keycode key);
    void releaseAll();  // focus lost: every held key lets go

    // The first active, interactable button with one of these names, in the order given.
    static Button* findButton(Scene& scene, std::initializer_list<const char*> names);

private:
    // A key the drive input holds while the walking sticks are shown.
    struct Walk {
        Ref<DriveInput> input;
        std::string_view direction;  // "Up", "Down", "Left", "Right"
    };
    void letGo(const Walk& walk);

    std::map<SDL_Keycode, Ref<HoldButton>> held_;  // the button each key holds down
    std::map<SDL_Keycode, Walk> walking_;          // keys walking the character
};

}  // namespace tw::render
