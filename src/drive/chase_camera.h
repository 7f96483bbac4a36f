// chase_camera.h — a machine's follow camera: swings round behind it smoothly, keeps out of rock and walls, looks
// around on a drag.
#pragma once
#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/same_bits.h"

class Joystick;

// On a camera object that is a child of the machine (or worker) it follows. The pose laid
// out in the prefab is the view at rest; each frame the camera
// - turns round the machine after its heading with smoothing (a short turn on foot barely
//   moves it, a long one brings it round behind), staying level;
// - turns further by a drag on empty screen (no control under the finger), and tilts up or
//   down with the right stick's up/down (on foot the stick's sideways turns the walker, which
//   the view follows), easing back once the finger lifts;
// - sweeps a sphere from a point above the machine to its eye and comes in as far as rock,
//   walls, tunnel or ground demand, at once, going back out smoothly.
class ChaseCamera : public Behaviour {
public:
    float followRate = 3.0f;   // 1/s: how quickly the view swings round behind the heading
    float pivotHeight = 1.5f;  // m above the machine's origin: the point kept in clear sight
    float radius = 0.3f;       // m: the camera's own size against the world
    float lookRate = 0.15f;    // degrees per canvas unit of a drag on empty screen
    float returnRate = 1.5f;   // 1/s: how quickly the look-around eases back
    float outRate = 4.0f;      // 1/s: how quickly the camera goes back out once the way is clear
    float stickRate = 70.0f;   // degrees per second of tilt at the right stick's full up or down

    void awake() override;
    void start() override;
    void onEnable() override { snap_ = true; }
    void lateUpdate() override;

    float reach() const { return reach_; }  // 1: at its laid-out distance; less: pulled in

private:
    Ref<Joystick> stick_;                             // the level's right stick, if it has one
    glm::vec3 restOffset_{0.0f};                      // in the parent's frame
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // in the parent's frame
    float yaw_ = 0.0f;                                // degrees: the heading the view follows
    float lookYaw_ = 0.0f;                            // degrees: the look-around
    float lookPitch_ = 0.0f;
    float reach_ = 1.0f;
    bool snap_ = true;

    // What one frame's pose was worked out from, packed without gaps so it compares bit for bit.
    struct Inputs {
        const Transform* parent = nullptr;
        unsigned long parentStamp = 0;  // Transform::worldStamp()
        std::uint64_t fixedGeneration = 0;
        float dt = 0.0f;
        glm::vec2 drag{0.0f};
        float dragging = 0.0f, stickHeld = 0.0f, stickY = 0.0f;
        float yaw = 0.0f, lookYaw = 0.0f, lookPitch = 0.0f, reach = 0.0f, snap = 0.0f;
        std::array<float, 7> rates{};  // the public settings, in declaration order
        glm::vec3 restOffset{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float unused = 0.0f;
    };
    // Counted member by member, so it holds where pointers and longs are 4 bytes (the web build).
    static_assert(sizeof(Inputs) ==
                      sizeof(const Transform*) + sizeof(unsigned long) + sizeof(std::uint64_t) + 26 * sizeof(float),
                  "Inputs must hold no padding");
    // The angle maths, kept with the bits each part was worked out from.
    struct Turned {  // from the parent's world turn
        float heading = 0.0f;
        bool fellBack = false;  // pointing straight up or down: the heading was the view's own
        glm::quat unturn{1.0f, 0.0f, 0.0f, 0.0f}, facing{1.0f, 0.0f, 0.0f, 0.0f};
    };
    KeptResult<8, Turned> turned_;           // the parent's world turn, the laid-out turn
    KeptResult<4, glm::vec3> shares_;        // frame time, follow, return and out rates
    KeptResult<3, float> followed_;          // yaw, heading, share of the way
    KeptResult<1, float> lookWrapped_;       // the look-around before it is wrapped
    KeptResult<2, glm::quat> viewTurn_;      // yaw with the look-around, pitch
    KeptResult<8, glm::quat> localTurn_;     // the parent's world turn, the view's world turn
    struct Last {
        bool known = false;
        Inputs in;
        float yaw = 0.0f, lookYaw = 0.0f, lookPitch = 0.0f, reach = 0.0f;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    } last_;
};
