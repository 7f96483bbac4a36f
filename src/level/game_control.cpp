#include "level/game_control.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "shell/menu.h"
#include "shell/progress.h"

Ref<Game_control> Game_control::instance;

namespace {
constexpr int kCutSceneLevel = 13;
constexpr float kCameraDelay = 0.01f;     // the remote-control camera comes on a moment after start
constexpr float kCutSceneSeconds = 12.5f;
constexpr float kCraneModelDelay = 0.1f;
constexpr float kOverlayOffDelay = 0.4f;
constexpr float kAdWaitSeconds = 3.0f;    // the wait panel gives an advertisement time
constexpr float kFreezeDelay = 0.3f;      // after the panel shows
constexpr float kBlackPanelSeconds = 0.8f;

}  // namespace

void Game_control::start() {
    Services& s = engine().services();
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
        engine().log().error("Game_control: stored level " + std::to_string(level) + " is not a level; back to the menu");
        engine().scenes().loadScene("MainMenu");
        return;
    }
    levelnum = level - 1;
    if (levelnum < static_cast<int32_t>(Levels.size()) && Levels[static_cast<size_t>(levelnum)])
        Levels[static_cast<size_t>(levelnum)]->setActive(true);
    else
        engine().log().error("Game_control: no level root in Levels for level " + std::to_string(level));

    if (level == kCutSceneLevel) {
        startSequence(ProcessCutScene());
        show(Controlling, false);
        show(RC_cam, false);
    }
    s.ads->showBannerTopRight();
    s.app.screenNeverSleeps = true;
}

Sequence Game_control::Rc_camer_Activity() {
    co_await wait(kCameraDelay);
    if (!RC_cam) co_return;
    if (auto* cam = RC_cam->getComponent<Camera>())
        cam->setEnabled(true);
    else
        engine().log().error("Game_control: RC_cam " + RC_cam->path() + " has no Camera to enable");
}

Sequence Game_control::ProcessCutScene() {
    co_await wait(kCutSceneSeconds);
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
    co_await wait(kFreezeDelay);
    engine().time().timeScale = 0.0f;
}

Sequence Game_control::Pause_Advertisment() {
    pauseWaiting_ = true;
    return adWaitThenPanel(Pause_Panel, &pauseWaiting_);
}

void Game_control::Win() {
    // Task components may call Win every frame; only the first call acts.
    if (winDone) return;
    winDone = true;
    progress::unlockAfterWin(engine().prefs(), Menu::levelnum);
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
    if (btn == "Menu") {
        engine().scenes().loadScene("MainMenu");
    } else if (btn == "Pause") {
        // A second press during the ad wait would stack another wait and a later freeze.
        if (pauseWaiting_) return;
        show(Loading_Ads_Wait, true);
        startSequence(Pause_Advertisment());
        engine().services().ads->hideBannerTopRight();
    } else if (btn == "Resume") {
        show(Pause_Panel, false);
        engine().time().timeScale = 1.0f;
        engine().services().ads->showBannerTopRight();
    } else if (btn == "Restart") {
        engine().scenes().loadScene("GamePlay");
    } else if (btn == "Next") {
        engine().prefs().setInt(progress::kIsNext, 1);
        engine().prefs().save();
        engine().scenes().loadScene("MainMenu");
    }
}

void Game_control::Black_Panel_Fun() { startSequence(Process()); }

Sequence Game_control::Process() {
    co_await wait(kBlackPanelSeconds);
    show(Black_Screen, false);
}

REGISTER_COMPONENT(Game_control) {
    c.field("levelnum", &Game_control::levelnum)
        .field("Levels", &Game_control::Levels)
        .field("Black_Screen", &Game_control::Black_Screen)
        .field("Black_Screen_New", &Game_control::Black_Screen_New)
        .field("Win_Panel", &Game_control::Win_Panel)
        .field("Pause_Panel", &Game_control::Pause_Panel)
        .field("Failed_Panel", &Game_control::Failed_Panel)
        .field("Loading_Ads_Wait", &Game_control::Loading_Ads_Wait)
        .field("CutScene12", &Game_control::CutScene12)
        .field("Controlling", &Game_control::Controlling)
        .field("RC_cam", &Game_control::RC_cam)
        .field("Crane_Model_Mode2", &Game_control::Crane_Model_Mode2)
        .field("Drill_Control_Btn", &Game_control::Drill_Control_Btn)
        .field("Crane_Control_Btn", &Game_control::Crane_Control_Btn)
        .field("Light_Crane_Controll", &Game_control::Light_Crane_Controll)
        .field("Dump_Btn", &Game_control::Dump_Btn)
        .field("Controll_btn", &Game_control::Controll_btn)
        .field("Hook_Crane_Controll", &Game_control::Hook_Crane_Controll)
        .field("Hook_Crane_Controll_L17", &Game_control::Hook_Crane_Controll_L17)
        .field("Hook_Crane_Controll_L18", &Game_control::Hook_Crane_Controll_L18)
        .field("JCR_Btn_control", &Game_control::JCR_Btn_control)
        .field("Water_Btn", &Game_control::Water_Btn)
        .field("Mixer_Btn", &Game_control::Mixer_Btn)
        .field("Mixer_Btn_Icon", &Game_control::Mixer_Btn_Icon)
        .field("Look_spray_btn", &Game_control::Look_spray_btn)
        .field("Look_spray_btn_icon", &Game_control::Look_spray_btn_icon)
        .field("Road_spray_btn", &Game_control::Road_spray_btn)
        .field("Road_spray_btn_icon", &Game_control::Road_spray_btn_icon)
        .field("WaterTruck_Lev13", &Game_control::WaterTruck_Lev13)
        .field("DummyWater_Truck", &Game_control::DummyWater_Truck)
        .field("Water_Level", &Game_control::Water_Level)
        .field("Player_Truck", &Game_control::Player_Truck)
        .field("Dummy_Pipe_Truck", &Game_control::Dummy_Pipe_Truck)
        .field("Player_Truck_Pipes_Org", &Game_control::Player_Truck_Pipes_Org)
        .field("Rc_Canvas", &Game_control::Rc_Canvas)
        .field("Tower_Camera", &Game_control::Tower_Camera)
        .field("Tower_Crane_Controll", &Game_control::Tower_Crane_Controll);
    c.op("Win", &Game_control::Win)
        .op("Fail", &Game_control::Fail)
        .op("GM_Function", &Game_control::GM_Function)
        .op("Black_Panel_Fun", &Game_control::Black_Panel_Fun)
        .op("Water_Truck_Fun", &Game_control::Water_Truck_Fun)
        .op("Truck_Player_Pipe", &Game_control::Truck_Player_Pipe)
        .op("Truck_Player_Pipe_After", &Game_control::Truck_Player_Pipe_After);
}
