// game_manager.h — the mode One level controller: message, countdown, pause, win and the panel commands.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Text;
class Slider;
class SplineFollower;

class GameManager : public Behaviour {
public:
    static Ref<GameManager> instance;  // the live mode One controller

    int32_t levelnum = 0;  // "Level_No" − 1
    std::vector<Ref<Object>> Levels;
    Ref<Object> CutScene, CutScene_Skip_Btn, CutScene_Instruction_Panel;
    Ref<Object> Message;
    Ref<Text> mes;
    std::vector<std::string> message;  // instruction texts by level index
    Ref<Object> Win_Panel, Fail_Panel, Pause_Panel;
    Ref<Object> Pause_btn, Skip_btn_overall;
    Ref<Object> charCanvas, controlsBtns, Left_Joy, Right_Joy;
    Ref<Object> Envir2, Screw_btn, Drill_Controll_F_icon;

    // Countdown.
    Ref<Text> m_timerLabel;
    int32_t m_startingMinutes = 1;  // minutes: the initial value, then what is left
    int32_t m_seconds = 0;          // seconds part: the initial value, then what is left
    float m_leftTime = 0.0f;        // game seconds left
    bool m_startTimer = false;

    // Level 11.
    Ref<SplineFollower> train1, train2, train3;
    Ref<Slider> TrainSpeed;
    Ref<Object> audioHorn, audioTrain, train1Cam, train1LiveCam, slider;

    void start() override;
    void update() override;

    void Win();
    void Fail();
    void GM_Function(const std::string& btn);
    void Cutscene_Off();
    Sequence loadLevel_11();

    // "0 3 : 1 5" for 3 minutes 15 seconds.
    static std::string formatCountdown(int minutes, int seconds);
    // The whole minutes of `left` seconds and the whole seconds after them: the floor of
    // left / 60 and the floor of left's remainder by 60 (for a negative left too).
    static glm::ivec2 splitCountdown(float left);

private:
    std::string countdownText_;  // formatCountdown of countdownShown_ (minutes, seconds)
    glm::ivec2 countdownShown_{0};
    void gotIt();
    void showMessage();
    void activateLevelRoot();
    void playOnFoot(bool onFoot);  // on-foot controls, or the machine controls
    bool onFootLevel() const;
};
