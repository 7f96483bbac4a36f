// player_8.h — the surfacing and watering machine: surfaced pieces move progress, marked
// places stop the machine for the water button, water paths spray, "oi" starts the finale.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/media/material.h"

class Slider;

// Sits on the machine's trigger volume; Player_Obj is the machine's body. Reports come on
// the physics clock; Finishing waits in game time.
class Player_8 : public Behaviour {
public:
    static constexpr float kWinDelay = 6.5f;  // game seconds from a finish threshold to the mode Two win

    Material bajri;               // gravel surface ("wood", "stonefall")
    Material Look;                // surface of "Stone" pieces
    Material Road;                // road surface ("pile")
    Ref<Object> water_particle;   // the water-spray effect
    bool iswater = false;         // spraying is allowed inside water paths; the water button sets it
    Ref<Object> Slider_Obj;       // holder of the progress slider, hidden until the first piece
    Ref<Slider> Progress_Slider;  // surfacing progress; its range must reach 85
    Ref<Object> Player_Obj;       // the machine's body: kinematic while stopped
    Ref<Object> MainCam, FinishCam, Cam;

    void onTriggerEnter(Collider& other) override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Water_Par();  // the water button: water on, the machine drives on
    Sequence Finishing();

private:
    // Gives the piece its surface and adds `step`; a piece counts once (its collider is
    // switched off), so crossing it again adds nothing. `finishAt` 0: no finish threshold.
    void surface(Collider& piece, const Material& look, float step, float finishAt);
    void stopMachine();
    void showWaterButton(bool on);
};
