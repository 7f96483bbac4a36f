// hooks.h — a crane hook carries long loads zone by zone: shelves, water pipes, rods.
#pragma once
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Each load is up to three display copies (resting, on the hook, placed); entering a tagged
// zone hides one and shows the next and leads the guide on. Entries come on the physics
// clock; the closing sequences wait in game time.

// What the hook tasks share: a zone acts once (a hook swinging back through a zone must not
// lead the guide on again or restart the closing), and the closing waits for both loads.
class HookTask : public Behaviour {
protected:
    // True the first time `zone` is met; false for a zone that has already acted.
    bool firstVisit(Object& zone);
    bool placed1_ = false, placed2_ = false;  // the first / second load is in place
    bool closing_ = false;                    // the closing sequence has been started

private:
    std::vector<Ref<Object>> visited_;
};

// Two shelves under the big crane: pick at "Line1"/"Line2", place at "Line3"/"Line4"; the win
// comes 3.5 s after both are placed.
class Hook_Crane_Pipe : public HookTask {
public:
    static constexpr float kCameraDelay = 0.5f;  // game seconds from the last placing to the closing view
    static constexpr float kWinDelay = 3.0f;     // game seconds more to the win

    Ref<Object> DummyShelf, Hook_Shelf, Org_Shelf;     // first shelf: resting, hooked, placed
    Ref<Object> DummyShelf2, Hook_Shelf2, Org_Shelf2;  // second shelf
    Ref<Object> Cam_pivot;                             // the closing view
    Ref<Object> Dummypipe, Hook_pipe, Org_Pipe;        // a further set no zone touches

    void onTriggerEnter(Collider& other) override;
    Sequence Hook_Shelf_Cor();
    Sequence Hook();  // shows the big crane's camera; no zone starts it
    void StartHook() { startSequence(Hook()); }

private:
    void closeWhenBothPlaced();
};

// Two water pipes under the tower crane: "Park" opens its view, pick at "Line1"/"Line2",
// place at "Line1_P"/"Line2_P"; both placed hand the truck back 1.5 s later.
class Hook_WaterPipe : public HookTask {
public:
    static constexpr float kHandBack = 1.5f;  // game seconds from the last placing to the truck's return

    Ref<Object> DummyP1, Tower_P1, Org_Pipe1;  // first pipe: resting, hooked, placed
    Ref<Object> DummyP2, Tower_P2, Org_Pipe2;  // second pipe
    Ref<Object> Tower_Cam;                     // the tower crane's camera

    void onTriggerEnter(Collider& other) override;
    Sequence Hook_Shelf_Cor();

private:
    void closeWhenBothPlaced();
};

// Two rods: the zone marker is the resting copy, deactivated on entry, so each zone acts once.
// The win comes 1 s after the second rod is placed.
class Hanging : public Behaviour {
public:
    static constexpr float kWinDelay = 1.0f;  // game seconds from the second rod to the win

    Ref<Object> Rod1, Rod1_Place;  // first rod: on the hook, placed
    Ref<Object> Rod2, Rod2_Place;  // second rod

    void onTriggerEnter(Collider& other) override;
    void Win();
};
