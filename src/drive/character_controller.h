// character_controller.h — walks the on-foot character: move (forward/strafe) and turn input.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

class Scene;

// Runs on the frame loop. The character is carried by its transform (its kinematic rigid
// body and trigger follow), so task steps may also place it, as the blasting task does.
class CharacterController : public Behaviour {
public:
    float walkSpeed = 4.0f;   // m/s at full stick
    float turnRate = 150.0f;  // degrees per second at full stick
    bool player = true;       // the player's character: the drive input may route to it

    // Input, written by the drive input every frame.
    glm::vec2 move{0.0f};  // x strafe right, y forward; length ≤ 1
    float turn = 0.0f;     // -1 left .. +1 right

    void onEnable() override;
    void onDisable() override;
    uint64_t enableOrder() const { return enabledOrder_; }
    void lateUpdate() override;  // after the drive input wrote this frame's hands (update)

    static CharacterController* current(Scene& scene);

private:
    uint64_t enabledOrder_ = 0;
};
