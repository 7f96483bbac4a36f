// machine_change.h — "change machine": the player leaves one machine and drives another.
#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/ui/binding.h"

// Sits on a zone of the level where the player's next machine waits. When the machine in use
// enters it, the change button shows; pressing it hands the drive input to `Next`, swaps the
// objects listed (cameras, control sets), hides the button and the zone, and runs `onChange`
// (the scene binds the checkpoint guide there). Where a scripted hand-over moves the player,
// this is not needed.
class ChangeMachine : public Behaviour {
public:
    Ref<Object> Next;               // the machine to drive next; it carries a VehicleController
    Ref<Object> Button;             // the change button, hidden until the player arrives
    std::vector<Ref<Object>> Show;  // shown on the change (the next machine's camera, ...)
    std::vector<Ref<Object>> Hide;  // hidden on the change (the old machine's camera, ...)
    std::vector<Binding> onChange;  // run after the change

    void onEnable() override { show(Button, false); }
    void onTriggerEnter(Collider& other) override;
    void Change();

private:
    bool changed_ = false;  // one change per zone
};
