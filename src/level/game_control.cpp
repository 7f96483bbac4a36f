/*
 * Runs a mode Two level from its start to its result panel. start() resets the run's state, checks
 * the stored level, shows its root and, for a crane cutscene, holds the controls back until
 * ProcessCutScene returns them. Win, Fail and "Pause" share one path: each shows the wait panel
 * and starts adWaitThenPanel, which swaps it for the right panel and then sets timeScale to 0.
 * winDone, failDone and pauseWaiting_ keep repeated calls from stacking sequences.
 */
#include "level/game_control.h"

#include "level/level_clock.h"
#include "level/level_table.h"
#include "level/panel_commands.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "shell/menu.h"
#include "shell/progress.h"

Ref<Game_control> Game_control::instance;

namespace {
constexpr float kCameraDelay = 0.01f;  // the remote-control camera comes on a moment after start
constexpr float kCutSceneSeconds = 12.5f;
constexpr float kCraneModelDelay = 0.1f;
constexpr float kOverlayOffDelay = 0.4f;
constexpr float kAdWaitSeconds = 3.0f;  // the wait panel gives an advertisement time
constexpr float kFreezeDelay = 0.3f;    // after the panel shows
constexpr float kBlackPanelSeconds = 0.8f;

}  // namespace

void Game_control::start() {
    Services& s = engine().services();
    // The result and pause panels leave timeScale at 0; without this reset the waits started below
    // would not advance.
    engine().time().timeScale = 1.0f;
    s.audio.paused = false;
    winDone = false;
    failDone = false;
    pauseWaiting_ = false;
    pipeRig_ = PipeRig::Driving;
    waterTruckStarted_ = false;
    startSequence(Rc_camer_Activity());
    if (!instance) instance.reset(this);

    const int level = engine().prefs().getInt(progress::kLevelNo);
    if (!progress::isPlayableLevel(level)) {
        engine().log().error("Game_control: stored level " + std::to_string(level) +
                             " is not a level; back to the menu");
        engine().scenes().loadScene("MainMenu");
        return;
    }
    // The stored level counts from 1 and Levels from 0, so level 13 is Levels[12].
    levelnum = level - 1;
    if (levelnum < static_cast<int32_t>(Levels.size()) && Levels[static_cast<size_t>(levelnum)])
        Levels[static_cast<size_t>(levelnum)]->setActive(true);
    else engine().log().error("Game_control: no level root in Levels for level " + std::to_string(level));

    // The row is used without a null check, so the isPlayableLevel test has to stay ahead of this
    // line.
    if (levelRow(LevelNumber(level))->opening == LevelOpening::CraneCutscene) {
        startSequence(ProcessCutScene());
        // LevelClock takes an active Controlling as its start signal, so hiding it also keeps the
        // cutscene out of the level's time.
        show(Controlling, false);
        show(RC_cam, false);
    }
    s.ads->showBannerTopRight();
    s.app.screenNeverSleeps = true;
}

Sequence Game_control::Rc_camer_Activity() {
    co_await wait(kCameraDelay);
    if (!RC_cam) co_return;
    // This enables the component, not the object: during the crane cutscene RC_cam is hidden, and
    // ProcessCutScene shows it later with its camera already on.
    if (auto* cam = RC_cam->getComponent<Camera>()) cam->setEnabled(true);
    else engine().log().error("Game_control: RC_cam " + RC_cam->path() + " has no Camera to enable");
}

Sequence Game_control::ProcessCutScene() {
    co_await wait(kCutSceneSeconds);
    // The overlay covers the swap: it goes up at 12.5 s, the crane model appears at 12.6 s and the
    // overlay comes off at 13 s.
    show(Black_Screen_New, true);
    show(CutScene12, false);
    show(Controlling, true);
    show(RC_cam, true);
    co_await wait(kCraneModelDelay);
    show(Crane_Model_Mode2, true);
    co_await wait(kOverlayOffDelay);
    show(Black_Screen_New, false);
}

Sequence Game_control::adWaitThenPanel(Ref<Object> panel, bool* waiting) {
    co_await wait(kAdWaitSeconds);
    if (waiting) *waiting = false;
    show(Loading_Ads_Wait, false);
    show(panel, true);
    // The freeze has to come last, since a wait in game time would not end at scale 0. Counted
    // from the call, the panel shows at 3 s and the game stops at 3.3 s.
    co_await wait(kFreezeDelay);
    engine().time().timeScale = 0.0f;
}

Sequence Game_control::Pause_Advertisment() {
    // Without a co_await this is a plain function, so the flag is set at the call itself and a
    // second press in the same frame already finds it.
    pauseWaiting_ = true;
    return adWaitThenPanel(Pause_Panel, &pauseWaiting_);
}

void Game_control::Win() {
    // Task components may call Win every frame; only the first call acts.
    if (winDone) return;
    winDone = true;
    progress::unlockAfterWin(engine().prefs(), Menu::levelnum);
    // The clock stops before the ad wait, so those 3 s do not count towards the time taken.
    if (LevelClock* clock = LevelClock::instance.get()) clock->Won();
    show(Loading_Ads_Wait, true);
    startSequence(Win_Advertisment());
    engine().services().ads->hideBannerTopRight();
}

void Game_control::Fail() {
    if (failDone) return;
    failDone = true;
    engine().services().audio.paused = true;
    show(Loading_Ads_Wait, true);
    startSequence(Fail_Advertisment());
    engine().services().ads->hideBannerTopRight();
}

void Game_control::GM_Function(const std::string& btn) {
    if (level::runSharedPanelCommand(engine(), btn)) return;  // "Menu", "Restart", "Next"
    if (btn == "Pause") {
        // A second press during the ad wait would stack another wait and a later freeze.
        if (pauseWaiting_) return;
        show(Loading_Ads_Wait, true);
        startSequence(Pause_Advertisment());
        engine().services().ads->hideBannerTopRight();
    } else if (btn == "Resume") {
        show(Pause_Panel, false);
        engine().time().timeScale = 1.0f;
        engine().services().ads->showBannerTopRight();
    }
}

void Game_control::Black_Panel_Fun() { startSequence(Process()); }

Sequence Game_control::Process() {
    co_await wait(kBlackPanelSeconds);
    show(Black_Screen, false);
}

REGISTER_COMPONENT(Game_control) {
    FIELDS(levelnum, Levels, Black_Screen, Black_Screen_New, Win_Panel, Pause_Panel, Failed_Panel, Loading_Ads_Wait,
           CutScene12, Controlling, RC_cam, Crane_Model_Mode2, Drill_Control_Btn, Crane_Control_Btn,
           Light_Crane_Controll, Dump_Btn, Controll_btn, Hook_Crane_Controll, Hook_Crane_Controll_L17,
           Hook_Crane_Controll_L18, JCR_Btn_control, Water_Btn, Mixer_Btn, Mixer_Btn_Icon, Look_spray_btn,
           Look_spray_btn_icon, Road_spray_btn, Road_spray_btn_icon, WaterTruck_Lev13, DummyWater_Truck, Water_Level,
           Player_Truck, Dummy_Pipe_Truck, Player_Truck_Pipes_Org, Rc_Canvas, Tower_Camera, Tower_Crane_Controll);
    OPS(Win, Fail, GM_Function, Black_Panel_Fun, Water_Truck_Fun, Truck_Player_Pipe, Truck_Player_Pipe_After);
}
