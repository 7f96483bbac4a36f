// player_explosion.h — mode One blasting on foot: plant two bombs, reach the firing point, blast, win.
#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Sits on the character's object, which has a trigger volume. Entries come on the physics
// clock; the planting and blast sequences wait in game time.
class Player_Explosion : public Behaviour {
public:
    static constexpr float kMaxFacingAngle = 60.0f;  // degrees between the character and a charge point

    Ref<Object> Player;                     // the character's model; its Animator has the bool "Sit"
    Ref<Object> Exp1, Exp2;                 // explosion effects, inactive at first
    Ref<Object> Ex_Cam;                     // camera watching the blast
    Ref<Object> Exp_Btn;                    // blast button, inactive at first; its press calls Exp
    Ref<Object> Bomb1, Bomb2;               // bombs as planted at charge points 1 and 2, inactive at first
    Ref<Object> Bomb_InHand;                // the bomb in the character's hand
    std::vector<Ref<Object>> Stones_Parts;  // rock pieces the blast breaks loose
    Ref<Object> Position, Position2;        // where (and facing where) the character plants bombs 1 and 2

    void onTriggerEnter(Collider& other) override;
    void Exp();

    // A charge point counts only when the character faces the way it does (within kMaxFacingAngle).
    static bool faces(const Transform& character, const Transform& chargePoint);

    Sequence Process() { return plant(Position, Bomb1, false); }
    Sequence Process_2() { return plant(Position2, Bomb2, true); }
    Sequence Processing_Bomb();

private:
    bool facing(const Object& chargePoint) const;
    void setSit(bool on);
    Sequence plant(Ref<Object> spot, Ref<Object> bomb, bool lastBomb);
};
