// concret_spray.h — the concrete sprayer: each tile reached turns grey once and moves progress; 80 finishes.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Slider;

// Sits on the spray's trigger volume. Entries come on the physics clock; Finishing waits in game time.
class Concret_spray : public Behaviour {
public:
    static constexpr float kTileStep = 1.95f;  // progress per tile
    static constexpr float kFinishAt = 80.0f;  // progress that starts the mode Two finish
    static constexpr float kWinDelay = 6.5f;   // game seconds from the finish to the mode Two win

    Ref<Object> Slider_Obj;       // holder of the progress slider, hidden until the first tile
    Ref<Slider> Progress_Slider;  // spraying progress; keeps fractions; its range must reach kFinishAt
    Ref<Object> MainCam, FinishCam;

    void onTriggerEnter(Collider& other) override;

    Sequence Finishing();
};
