// truck_sequences.cpp — the mode Two controller's truck hand-overs: the water-truck finale
// and the pipe truck's swap to the tower crane and back. Every wait is game time.
#include "level/game_control.h"
#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "tasks/bodies.h"

namespace {
// Water_truck, from the call.
constexpr float kOverlayOn = 0.3f;      // the black overlay comes up
constexpr float kTruckGone = 0.1f;      // then the player's truck goes
constexpr float kOverlayOff = 0.5f;     // then the overlay lifts on the scripted truck
constexpr float kTruckDelivers = 8.5f;  // then the water surface starts to rise
constexpr float kWaterSettles = 4.0f;   // then the win
// Pipe_truck / Pipe_truck_After.
constexpr float kTowerCraneIn = 0.3f;
constexpr float kDrivingBack = 0.7f;

void holdStill(const Ref<Object>& vehicle, bool still) {
    if (Object* v = vehicle.get()) tasks::setKinematic(*v, still);
}
}  // namespace

void Game_control::Water_Truck_Fun() {
    // Re-entering the hand-over point must not start a second finale.
    if (waterTruckStarted_) return;
    waterTruckStarted_ = true;
    startSequence(Water_truck());
}

Sequence Game_control::Water_truck() {
    holdStill(WaterTruck_Lev13, true);  // nothing drives it while the overlay is up
    co_await wait(kOverlayOn);
    show(Black_Screen, true);
    co_await wait(kTruckGone);
    show(WaterTruck_Lev13, false);
    co_await wait(kOverlayOff);
    show(Black_Screen, false);
    show(DummyWater_Truck, true);
    co_await wait(kTruckDelivers);
    if (Object* water = Water_Level.get()) {
        if (auto* clip = water->getComponent<Animation>()) clip->setEnabled(true);
        else engine().log().errorOnce("Game_control: Water_Level " + water->path() + " has no Animation to start");
    }
    co_await wait(kWaterSettles);
    if (Game_control* gc = instance.get()) gc->Win();
}

void Game_control::Truck_Player_Pipe() {
    // Only from the driving rig: a second entry of the hand-over point changes nothing.
    if (pipeRig_ != PipeRig::Driving) return;
    pipeRig_ = PipeRig::TowerCrane;
    holdStill(Player_Truck, true);
    show(Player_Truck, false);
    startSequence(Pipe_truck());
}

Sequence Game_control::Pipe_truck() {
    show(Rc_Canvas, false);
    show(Black_Screen, true);
    co_await wait(kTowerCraneIn);
    show(Dummy_Pipe_Truck, true);
    show(Tower_Camera, true);
    show(Tower_Crane_Controll, true);
    show(Black_Screen, false);
}

void Game_control::Truck_Player_Pipe_After() {
    if (pipeRig_ != PipeRig::TowerCrane) return;
    pipeRig_ = PipeRig::Loaded;
    show(Black_Screen, true);
    startSequence(Pipe_truck_After());
    show(Dummy_Pipe_Truck, false);
    show(Player_Truck, true);
    // The truck stays held until the overlay lifts: nobody can see to drive it before.
    holdStill(Player_Truck, true);
}

Sequence Game_control::Pipe_truck_After() {
    co_await wait(kDrivingBack);
    show(Player_Truck_Pipes_Org, true);
    show(Rc_Canvas, true);
    show(Tower_Camera, false);
    show(Tower_Crane_Controll, false);
    show(Black_Screen, false);
    holdStill(Player_Truck, false);
}
