// trucks_cargo.h — hauling steps: the crane-to-truck swap, the pipe truck's stops, the cargo
// delivery spot and the single-joint loader's working zone.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Zone entries come on the physics clock; the sequences wait in game time.

// On the crane of the crane-and-truck step: "Load" starts the pulley, "Park" swaps the crane
// for the truck behind the black screen.
class Crane_Control : public Behaviour {
public:
    static constexpr float kToBlack = 0.5f;  // game seconds from parking to the black screen
    static constexpr float kToSwap = 0.2f;   // game seconds more to the swap

    Ref<Object> Pully;         // the pulley; replaced on enable by the active object tagged "Pully"
    Ref<Object> Dummy_Truck;   // the truck display hidden at the swap
    Ref<Object> Player_Truck;  // the truck the player drives next, shown at the swap
    Ref<Object> Crane;         // the crane, hidden at the swap

    void onEnable() override;
    void onTriggerEnter(Collider& other) override;
    Sequence Truck_Process();
};

// On the player's truck: "Finish" wins 1 s later, "Park" stops it for a moment, "oi" hands over
// to the tower crane.
class Truck_controll : public Behaviour {
public:
    static constexpr float kWinDelay = 1.0f;  // game seconds from the finish to the win
    static constexpr float kParkStop = 1.0f;  // game seconds a "Park" holds the truck before it drives on

    void onTriggerEnter(Collider& other) override;
    Sequence WinProcess();
    Sequence Parked(int stop);

private:
    int stops_ = 0;  // stops so far; a park's release is void once a later stop has held the truck
};

// A delivery spot: a load tagged "Load" resting in its volume is swapped for its display, the
// machine that brought it is held, and the work sound plays until a win operation.
class Container_Cargo : public Behaviour {
public:
    Ref<Object> ContainLoad;     // hidden when the load arrives
    Ref<Object> ContainerDummy;  // shown in its place
    Ref<Object> Player_Obj;      // the machine that brought it; held still
    Ref<Object> sound;           // the work sound

    void onTriggerStay(Collider& other) override;
    void Winning();
    void Winning_lev2();  // also lets go of the registered hand's downward hold first
};

// On the single-joint loader: "JCR" opens its joint controls and working camera.
class JCR_Col : public Behaviour {
public:
    static constexpr float kRelease = 0.5f;  // game seconds from docking to the release

    Ref<Object> Cam, MainCam;  // working camera, driving camera

    void onTriggerEnter(Collider& other) override;
    Sequence Processing_Kinematic();
};
