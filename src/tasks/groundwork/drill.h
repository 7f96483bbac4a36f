// drill.h — mode Two drilling: each entry into a "Drill" target moves the progress slider; 85 wins.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/media/material.h"

class Slider;

// Sits on the drill bit's trigger volume. Entries come on the physics clock; the threshold
// check runs on the frame loop; Finishing waits in game time.
class Drill : public Behaviour {
public:
    static constexpr float kStep = 1.75f;      // progress per entry into a "Drill" target
    static constexpr float kFinishAt = 85.0f;  // progress that finishes the work
    static constexpr float kWinDelay = 6.5f;   // game seconds from the finish to the win

    Ref<Object> Slider_Checker;      // holder of the progress slider, hidden until the first target
    Ref<Slider> Checking_Slider;     // drilling progress; its range must reach kFinishAt
    Ref<Object> MainCam, FinishCam;  // the gameplay camera, the finished-work camera
    Material collisionMetrialnew;    // the look of a drilled target

    void onTriggerEnter(Collider& other) override;
    void update() override;
    // Deactivation ends a waiting Finishing for good; the next frame at 85 starts it afresh.
    void onDisable() override { finishing_ = false; }

    Sequence Finishing();

private:
    bool reachedFinish() const;
    void finish();

    // Finishing has been started (and not ended by deactivation). One is enough: starting
    // one per frame at or above 85 would pile up sequences while the win panel holds time at 0.
    bool finishing_ = false;
};
