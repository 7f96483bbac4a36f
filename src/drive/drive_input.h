// drive_input.h — the player's hands on the drive layer: the drive hold buttons, the two
// walking sticks and the keyboard, routed to whichever machine or walker is in use.
#pragma once
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

class Engine;
class HoldButton;
class Joystick;
class VehicleController;

// Sits on the control canvas. Each frame, after the UI events, it writes its held state into
// the current VehicleController and CharacterController (the player's live ones enabled
// most recently), so a hand-over to another machine needs no rebinding.
class DriveInput : public Behaviour {
public:
    Ref<Joystick> Left_Joy;   // walk: forward/back and strafe
    Ref<Joystick> Right_Joy;  // walk: turn
    // The machine's GO and BRAKE buttons (of every control set): greyed (not interactable)
    // while a task step holds the machine in use still (its body kinematic), since they
    // cannot move it then. A finger already down stays down, so a thumb kept on GO through a
    // stop drives on when the machine is let go.
    std::vector<Ref<HoldButton>> GoBrakeButtons;

    // Bound to the pointer-down / pointer-up events of controlsBtns' hold buttons.
    void Left_Down() { left_ = true; }
    void Left_Up() { left_ = false; }
    void Right_Down() { right_ = true; }
    void Right_Up() { right_ = false; }
    void Brake_Down() { brake_ = true; }
    void Brake_Up() { brake_ = false; }
    void Accelerate_Down() { accelerate_ = true; }
    void Accelerate_Up() { accelerate_ = false; }

    // Keyboard: "Up"/"W", "Down"/"S", "Left"/"A", "Right"/"D" (any case). False for other keys.
    bool key(const std::string& name, bool down);
    void releaseAll();

    void update() override;
    void onDisable() override { releaseAll(); }

    static DriveInput* find(Scene& scene);

private:
    void greyWhileHeld(VehicleController* machine);

    bool left_ = false, right_ = false, brake_ = false, accelerate_ = false;     // buttons
    bool keyUp_ = false, keyDown_ = false, keyLeft_ = false, keyRight_ = false;  // keyboard
};

// For the window front end: a key went down or up. Returns true when the drive layer used it.
bool driveKey(Engine& engine, const std::string& keyName, bool down);
