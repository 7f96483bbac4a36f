// hands.h — the autopilot's hands: only what a player touches (buttons, hold buttons, sliders,
// the drive buttons and the walking sticks), found by object name as a player sees them.
#pragma once
#include <string>
#include <vector>

#include "drive/autopilot/steering.h"
#include "platform/core/ref.h"

class Engine;
class Object;
class Scene;
class Button;
class HoldButton;
class Slider;
class Joystick;

namespace autopilot {

// The first object of that name is active (active ones come first).
bool anyActive(Scene& scene, const std::string& name);
Slider* sliderNamed(Scene& scene, const std::string& name);

class Hands {
public:
    explicit Hands(Engine& engine) : engine_(engine) {}

    // The first active, interactable button named `name`, else one sending `name`; false if none.
    bool click(const std::string& name);
    bool hold(const std::string& name);
    void release(const std::string& name);
    bool slide(const std::string& name, float value);

    // Holds exactly the drive buttons `h` asks for (Accelerate, Brake, Left, Right).
    void drive(const DriveHands& h);
    // Pushes the walking sticks (Left_Joy forward, Right_Joy sideways) with pointer drags.
    void walk(const WalkHands& h);
    // Lets go of everything held.
    void letGo();

private:
    void stick(int pointer, const std::string& name, glm::vec2 axis, bool& down);
    void setHeld(const std::string& name, bool on);

    Engine& engine_;
    std::vector<Ref<HoldButton>> held_;
    bool leftStickDown_ = false, rightStickDown_ = false;
};

}  // namespace autopilot
