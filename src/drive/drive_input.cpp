/*
 * Keeps buttons and keys as held flags and turns them into machine and walker input once per
 * frame. Pointer and key events only flip flags; update() reads them, so a press lasts until its
 * matching up event or releaseAll(). Machine and walker are looked up anew every frame and either
 * may be absent. Key events enter through driveKey(), which reports whether the key was used.
 */
#include "drive/drive_input.h"

#include <algorithm>
#include <cctype>

#include "drive/body_motion.h"
#include "drive/character_controller.h"
#include "drive/enable_order.h"
#include "drive/vehicle_controller.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/joystick.h"

namespace {
std::string lower(std::string s) {
    // tolower() is undefined for negative values, which a plain char can hold, hence the unsigned
    // char step.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}
// Both sides held cancel out: 1 - 1 = 0.
float axisOf(bool minus, bool plus) { return (plus ? 1.0f : 0.0f) - (minus ? 1.0f : 0.0f); }
}  // namespace

bool DriveInput::key(const std::string& name, bool down) {
    const std::string k = lower(name);
    if (k == "up" || k == "w") keyUp_ = down;
    else if (k == "down" || k == "s") keyDown_ = down;
    else if (k == "left" || k == "a") keyLeft_ = down;
    else if (k == "right" || k == "d") keyRight_ = down;
    else return false;
    return true;
}

void DriveInput::releaseAll() {
    left_ = right_ = brake_ = accelerate_ = false;
    keyUp_ = keyDown_ = keyLeft_ = keyRight_ = false;
}

void DriveInput::update() {
    Scene& s = scene();
    // One walk of the live machines: each is given no input (a parked machine gets none) while
    // the one in use (VehicleController::current) is found, then that one is given the input.
    VehicleController* machine = nullptr;
    // Zeroing every live machine stops one just handed over from keeping its last throttle. The
    // pick must match drive::latestPlayer, which VehicleController::current uses.
    drive::LiveList<VehicleController>::each(s, [&](VehicleController* v) {
        v->throttle = v->brake = v->steer = 0.0f;
        if (v->player && (!machine || v->enableOrder() > machine->enableOrder())) machine = v;
    });
    // Runs with a null machine too, which makes the buttons interactable again.
    greyWhileHeld(machine);
    if (machine) {
        // With both held, throttle and brake are both 1, and VehicleController::lateUpdate tests
        // throttle first.
        const bool go = accelerate_ || keyUp_, stop = brake_ || keyDown_;
        machine->throttle = go ? 1.0f : 0.0f;
        machine->brake = stop ? 1.0f : 0.0f;
        machine->steer = axisOf(left_ || keyLeft_, right_ || keyRight_);
    }
    if (CharacterController* walker = CharacterController::current(s)) {
        const glm::vec2 stick = Left_Joy ? Left_Joy->axis() : glm::vec2(0.0f);
        const float turnStick = Right_Joy ? Right_Joy->axis().x : 0.0f;
        // Stick and keys add up, so 0.6 + 1 is clamped to 1. Sideways comes from the stick alone,
        // as the left and right keys turn the walker.
        walker->move = glm::vec2(stick.x, std::clamp(stick.y + axisOf(keyDown_, keyUp_), -1.0f, 1.0f));
        walker->turn = std::clamp(turnStick + axisOf(keyLeft_, keyRight_), -1.0f, 1.0f);
    }
}

void DriveInput::greyWhileHeld(VehicleController* machine) {
    const bool held = machine && drive::bodyFrozen(machine->body());
    for (const Ref<HoldButton>& ref : GoBrakeButtons) {
        HoldButton* b = ref.get();
        if (!b) continue;
        b->interactable = !held;
    }
}

DriveInput* DriveInput::find(Scene& scene) { return scene.firstOfType<DriveInput>(); }

bool driveKey(Engine& engine, const std::string& keyName, bool down) {
    Scene* s = engine.activeScene();
    DriveInput* input = s ? DriveInput::find(*s) : nullptr;
    return input && input->key(keyName, down);
}

REGISTER_COMPONENT(DriveInput) {
    FIELDS(Left_Joy, Right_Joy, GoBrakeButtons);
    OPS(Left_Down, Left_Up, Right_Down, Right_Up, Brake_Down, Brake_Up, Accelerate_Down, Accelerate_Up, releaseAll);
}
