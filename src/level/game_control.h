// game_control.h — the mode Two level controller: level start, the level-13 cutscene, win, fail and pause behind an ad
// wait.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Runs on the frame loop; every wait is game time, so a frozen game holds its sequences.
class Game_control : public Behaviour {
public:
    static Ref<Game_control> instance;  // the live mode Two controller

    int32_t levelnum = 0;             // "Level_No" − 1
    std::vector<Ref<Object>> Levels;  // level roots by level index
    Ref<Object> Black_Screen;         // black overlay that hides cuts
    Ref<Object> Black_Screen_New;     // overlay at the end of the level-13 cutscene
    Ref<Object> Win_Panel, Pause_Panel, Failed_Panel;
    Ref<Object> Loading_Ads_Wait;   // gives an advertisement time to appear
    Ref<Object> CutScene12;         // level 13's opening cutscene
    Ref<Object> Controlling;        // the player's control set, hidden during that cutscene
    Ref<Object> RC_cam;             // remote-control camera; its Camera starts disabled
    Ref<Object> Crane_Model_Mode2;  // shown when the level-13 cutscene ends

    // Task buttons and control sets that the task components show and hide.
    Ref<Object> Drill_Control_Btn, Crane_Control_Btn, Light_Crane_Controll, Dump_Btn;
    Ref<Object> Controll_btn, Hook_Crane_Controll, Hook_Crane_Controll_L17, Hook_Crane_Controll_L18;
    Ref<Object> JCR_Btn_control, Water_Btn;
    Ref<Object> Mixer_Btn, Mixer_Btn_Icon, Look_spray_btn, Look_spray_btn_icon, Road_spray_btn, Road_spray_btn_icon;

    // Truck hand-over rigs (water truck, pipe truck, tower crane).
    Ref<Object> WaterTruck_Lev13, DummyWater_Truck, Water_Level;
    Ref<Object> Player_Truck, Dummy_Pipe_Truck, Player_Truck_Pipes_Org;
    Ref<Object> Rc_Canvas, Tower_Camera, Tower_Crane_Controll;

    bool winDone = false;   // the first Win acted; later calls do nothing
    bool failDone = false;  // the same for Fail

    void start() override;
    void onDisable() override { pauseWaiting_ = false; }  // its sequences end with it

    void Win();
    void Fail();
    void GM_Function(const std::string& btn);
    void Black_Panel_Fun();  // hides Black_Screen 0.8 s later

    // Truck hand-overs (truck_sequences.cpp).
    void Water_Truck_Fun();          // the water-truck finale, ending in the win
    void Truck_Player_Pipe();        // driving -> tower crane: the scripted truck takes the player's place
    void Truck_Player_Pipe_After();  // tower crane -> driving, the truck now carrying its pipes

    Sequence Rc_camer_Activity();
    Sequence ProcessCutScene();
    Sequence Win_Advertisment() { return adWaitThenPanel(Win_Panel); }
    Sequence Fail_Advertisment() { return adWaitThenPanel(Failed_Panel); }
    Sequence Pause_Advertisment();
    Sequence Process();
    Sequence Water_truck();
    Sequence Pipe_truck();
    Sequence Pipe_truck_After();

private:
    // Ad wait for 3 s, then `panel`, then the game freezes 0.3 s later. `waiting`, when
    // given, is cleared as the wait ends (the sequence ends with this component).
    Sequence adWaitThenPanel(Ref<Object> panel, bool* waiting = nullptr);
    bool pauseWaiting_ = false;  // a "Pause" is behind its ad wait; a second press waits with it

    // Which rig the pipe level is in; each hand-over runs once, from the rig it starts at.
    enum class PipeRig { Driving, TowerCrane, Loaded };
    PipeRig pipeRig_ = PipeRig::Driving;
    bool waterTruckStarted_ = false;  // the water-truck finale runs once
};
