// props.h — decorative movers: a spinning part, a one-shot effect, a hydraulic ram.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class ParticleEffect;

// Spins its object about its own z axis by a fixed step per frame (the mixer drum). Frame
// loop; it stands still while game time is frozen.
class Rotate : public Behaviour {
public:
    static constexpr float kStepDegrees = 2.0f;  // per frame

    void update() override;
};

// Plays an effect once when it first becomes active and hides `Self` 6 s of game time later.
class Self_Script : public Behaviour {
public:
    static constexpr float kHideAfter = 6.0f;  // game seconds

    Ref<Object> Self;
    Ref<ParticleEffect> Par;

    void start() override;

private:
    Sequence hideLater();
};

// Keeps the two halves of a ram (cylinder and rod) pointed at each other after the frame's
// animation; only their rotations change.
class KinematicT : public Behaviour {
public:
    Ref<Object> Stan_1, Stan_2;

    void lateUpdate() override;

private:
    // One half's last turn: what it was worked out from and the rotation it gave. A ram at
    // rest is turned from the same inputs frame after frame, to the same rotation; one carried
    // straight on a machine often faces the same way with the same parent's turn (`facing`).
    struct Turn {
        const Transform* half = nullptr;
        unsigned long parentStamp = 0;
        glm::vec3 position{0.0f}, target{0.0f};
        glm::quat from{1.0f, 0.0f, 0.0f, 0.0f}, to{1.0f, 0.0f, 0.0f, 0.0f};
        Transform::KeptTurn facing;
    };
    static void turn(Transform& half, const Transform::WorldCache* above, const glm::vec3& target, Turn& last);
    Turn turns_[2];
    // How the halves hang, found again only when the scene's structure moved: whether the
    // second hangs below the first, and how many steps up from the second half's parent the
    // first half's parent is (-1: not above it), so one walk up the parents serves both.
    struct Hanging {
        const Object *a = nullptr, *b = nullptr;
        unsigned long scene = 0, epoch = 0;  // the scene's serial and structure epoch
        bool bUnderA = false;
        int stepsUp = -1;
    };
    const Hanging& hanging(const Object& a, const Object& b);
    Hanging hanging_;
};
