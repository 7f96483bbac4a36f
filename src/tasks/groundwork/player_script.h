// player_script.h — the roller and the route machine: piles move progress, markers switch
// cameras and the guide, obstacles are knocked away or made passable, finish volumes win.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class AudioSource;
class Slider;

// The roller. Sits on the machine's object; trigger entries and collisions come on the
// physics clock, the wheel copy on the frame loop, the waits in game time.
class PlayerScript : public Behaviour {
public:
    static constexpr float kPileStep = 3.0f;     // progress per pile
    static constexpr float kFinishAt = 80.0f;    // progress that starts the mode Two finish
    static constexpr float kWinDelay = 6.5f;     // game seconds from the finish to the mode Two win
    static constexpr float kFinishDelay = 1.0f;  // game seconds from the "Finish" volume to the mode One win

    Ref<Object> tempTire;         // wheel model that copies roller's world rotation every frame
    Ref<Object> roller;           // the active object named "BBC", found when the component starts
    Ref<Object> Slider_Obj;       // holder of the progress slider, hidden until the first pile
    Ref<Slider> Progress_Slider;  // rolling progress; its range must reach kFinishAt
    Ref<Object> FinishPoint;      // the finish volume (tag "Finish"), shown by the "prefinish" marker
    Ref<AudioSource> beep;        // played when an obstacle is hit
    Ref<Object> MainCam, FinishCam;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(Collider& other) override;

    Sequence Entered(Ref<Object> other);  // one per trigger entry
    Sequence Finishing();
};

// The machine driven along a marked route. Sits on the machine's object; it has no end of
// its own (its level ends through other components).
class PlayerScript_2 : public Behaviour {
public:
    static constexpr float kFlashStep = 0.3f;  // game seconds between the red and white flashes

    Ref<Object> MainCam;    // the gameplay camera
    Ref<Object> Cam;        // side camera along marked stretches
    Ref<AudioSource> beep;  // played when an obstacle is hit

    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(Collider& other) override;

    Sequence Obstacle_Hit(Ref<Object> obstacle);  // one per obstacle contact
};
