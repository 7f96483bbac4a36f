// facing_hint.h — tells the worker why a charge point does not take his bomb: he stands in it
// facing away from the rock (a charge point counts only when entered facing its way).
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// On the character's object, beside Player_Explosion (whose trigger reports it shares). While
// the character stands in a shown charge point ("Bomb1" or "Bomb2") not facing its way, `Hint`
// shows; it goes a moment after he leaves the point or the point goes. Rules are unchanged:
// the point still wants to be entered again, facing the rock.
class FacingHint : public Behaviour {
public:
    static constexpr float kLinger = 0.25f;  // s the hint stays after the last report of standing wrong

    Ref<Object> Hint;

    void onTriggerStay(Collider& other) override;
    void update() override;
    void onDisable() override;

private:
    float left_ = 0.0f;  // s the hint has still to show
};
