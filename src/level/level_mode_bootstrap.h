// level_mode_bootstrap.h — before anything in the gameplay scene starts, leaves on only the controller rig of the
// stored level's mode.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Sits on the first root of the gameplay scene, so its set-up step runs before any other
// object is set up: the rig it turns off never wakes.
class LevelModeBootstrap : public Behaviour {
public:
    Ref<Object> ModeOne;  // GameManager and its canvas: levels 1 to 12
    Ref<Object> ModeTwo;  // Game_control and its canvas: levels 13 to 18
    Ref<Object> Guide;    // the checkpoint guide, off with both rigs when no level can be played

    void awake() override;
};
