/*
 * Turns requests for named controls into button presses, slider values and pointer drags on the
 * active scene. Each control is looked up again on every call; what lasts between calls is the
 * list of held buttons and one flag per stick. Buttons are held through hold and release, which
 * keep held_ in step, while the sticks are worked by pointer events. A caller repeats drive or
 * walk every frame and ends with letGo.
 */
#include "drive/autopilot/hands.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/find_control.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"

namespace autopilot {
namespace {
constexpr int kLeftStickPointer = 101;  // pointer ids of the autopilot's two thumbs
constexpr int kRightStickPointer = 102;
}  // namespace

bool anyActive(Scene& scene, const std::string& name) { return scene.find(name) != nullptr; }

Slider* sliderNamed(Scene& scene, const std::string& name) {
    return scene.findNamed<Slider>(name, [](const Slider&) { return true; });
}

bool Hands::click(const std::string& name) {
    Scene* scene = engine_.activeScene();
    if (!scene) return false;
    Button* b = findButtonFor(*scene, name);
    return b && b->click();
}

bool Hands::hold(const std::string& name) {
    Scene* scene = engine_.activeScene();
    HoldButton* h = scene ? findLiveControl<HoldButton>(*scene, name) : nullptr;
    if (!h) return false;
    if (!h->held()) h->press();
    // The same button is asked for again each frame, so it is listed only once; otherwise held_
    // would grow by an entry a frame.
    if (std::find(held_.begin(), held_.end(), Ref<HoldButton>(h)) == held_.end()) held_.emplace_back(h);
    return true;
}

void Hands::release(const std::string& name) {
    for (auto it = held_.begin(); it != held_.end();) {
        HoldButton* h = it->get();
        // An entry whose button is gone is dropped here too, whatever name was asked for.
        if (!h || h->object().name == name) {
            if (h) h->release();
            it = held_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Hands::slide(const std::string& name, float value) {
    Scene* scene = engine_.activeScene();
    Slider* s = scene ? findLiveControl<Slider>(*scene, name) : nullptr;
    if (!s) return false;
    s->setValue(value);
    return true;
}

void Hands::setHeld(const std::string& name, bool on) {
    if (on) hold(name);
    else release(name);
}

void Hands::drive(const DriveHands& h) {
    // Re-press every frame: a control set shown late (after a cutscene) takes the hold then.
    setHeld("Accelerate", h.accelerate);
    setHeld("Brake", h.brake);
    setHeld("Left", h.left);
    setHeld("Right", h.right);
}

void Hands::stick(int pointer, const std::string& name, glm::vec2 axis, bool& down) {
    Scene* scene = engine_.activeScene();
    Joystick* j =
        scene ? scene->findNamed<Joystick>(name, [](const Joystick& c) { return c.isActiveAndEnabled(); }) : nullptr;
    if (!j || axis == glm::vec2(0.0f)) {
        if (down) engine_.ui().pointerUp(pointer, j ? j->centre() : glm::vec2(0.0f));
        down = false;
        return;
    }
    // The y axis is flipped: with the centre at (200, 600) and radius 100, forward 1 puts the
    // thumb at (200, 500).
    const glm::vec2 at = j->centre() + glm::vec2(axis.x, -axis.y) * j->radius;
    // A thumb that went down beside the stick (it moved as its control set came on screen)
    // lifts and goes down again where the stick is now.
    if (down && !j->pressed()) {
        engine_.ui().pointerUp(pointer, j->centre());
        down = false;
    }
    // The press lands on the centre and the move follows, so the stick sees a drag that starts
    // from rest.
    if (!down) engine_.ui().pointerDown(pointer, j->centre());
    engine_.ui().pointerMove(pointer, at);
    down = true;
}

void Hands::walk(const WalkHands& h) {
    stick(kLeftStickPointer, "Left_Joy", {0.0f, h.forward}, leftStickDown_);
    stick(kRightStickPointer, "Right_Joy", {h.turn, 0.0f}, rightStickDown_);
}

void Hands::letGo() {
    for (auto& r : held_)
        if (HoldButton* h = r.get()) h->release();
    held_.clear();
    walk({});
}

}  // namespace autopilot
