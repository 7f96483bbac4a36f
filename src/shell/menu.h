// menu.h — the main menu: its panels, its commands, level choice and the next-level hand-off.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Button;

class Menu : public Behaviour {
public:
    Ref<Object> Menu_Panel;                // play, sound, links, exit
    Ref<Object> Level_Selection;           // level buttons of mode One (1–12)
    Ref<Object> Loading;                   // shown before the gameplay scene loads
    Ref<Object> Mode_Selection;            // mode One or mode Two
    Ref<Object> Level_Selection_2;         // level buttons of mode Two (13–18)
    Ref<Object> Loading_Ads_Wait;          // gives an advertisement time to appear
    Ref<Object> Loading_One;               // between the main panel and mode selection
    Ref<Object> Exit_Panel;                // quit confirmation
    int32_t count = 0;                     // 0 while sound plays, non-zero while the menu paused audio
    Ref<Button> Sound_Btn;                 // optional: its label says whether sound is on
    Ref<Object> temp;                      // renamed to a level number by the next-level hand-off
    std::vector<Ref<Object>> LevelsArray;  // level buttons of both modes, in level order

    static int32_t levelnum;  // the level last chosen; lives for the whole run

    void awake() override;
    void start() override;

    void Menu_Function(const std::string& btn);
    void Level_selection(Object* obj);

    Sequence Loading_Panel_Start();
    Sequence Loading_Activity();

private:
    void showSoundState();
    void nextLevelHandOff();
    void openPage(const char* address);
};
