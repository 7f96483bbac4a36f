/*
 * Controls a mode One level. start() opens either the train cutscene or the instruction message,
 * and both lead to "Got_It", where gotIt sets the countdown, activates the level root and gives
 * out the controls or starts the train run. From then on update() counts down while m_startTimer
 * is set, a flag LevelClock also reads as its start signal. Win, Fail and "Pause" stop the game at
 * once through timeScale and the audio pause; "Resume" and the next start() undo both.
 */
#include "level/game_manager.h"

#include <cmath>

#include "level/camera_cut_scene.h"
#include "level/level_clock.h"
#include "level/level_table.h"
#include "level/panel_commands.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/spline_follower.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/menu.h"
#include "shell/progress.h"
#include "tasks/instance_guard.h"

Ref<GameManager> GameManager::instance;

namespace {
constexpr float kHornSeconds = 7.0f;

// Meant for 0 to 99: 7 gives "0 7" and 42 gives "4 2", but 125 would give "12 5".
std::string twoDigits(int n) {
    // The pattern "0 0": two digits with a space between them.
    return std::to_string(n / 10) + " " + std::to_string(n % 10);
}
}  // namespace

std::string GameManager::formatCountdown(int minutes, int seconds) {
    return twoDigits(minutes) + " : " + twoDigits(seconds);
}

glm::ivec2 GameManager::splitCountdown(float left) {
    // While time is left (every frame but the last) the floors are the integer parts, and the
    // remainder's floor is the whole seconds' remainder (fmod is exact): no library call.
    if (left > 0.0f && left < 1.0e9f) {
        // For 194.6 this is 194, and the result is {3, 14}. The upper bound above keeps the cast
        // within int32_t, where a larger float would be undefined behaviour.
        const auto whole = static_cast<int32_t>(left);
        return {static_cast<int32_t>(left / 60.0f), whole % 60};
    }
    // The last frame can end below zero: -0.5 gives {-1, -1}, where a plain cast would round both
    // to 0.
    return {static_cast<int32_t>(std::floor(left / 60.0f)), static_cast<int32_t>(std::floor(std::fmod(left, 60.0f)))};
}

void GameManager::start() {
    Services& s = engine().services();
    s.app.targetFrameRate = 60;
    engine().time().timeScale = 1.0f;
    s.audio.paused = false;
    if (!instance) instance.reset(this);

    levelnum = engine().prefs().getInt(progress::kLevelNo) - 1;
    if (!progress::isPlayableLevel(levelnum + 1)) {
        engine().log().error("GameManager: stored level " + std::to_string(levelnum + 1) +
                             " is not a level; back to the menu");
        engine().scenes().loadScene("MainMenu");
        return;
    }
    // Dereferenced unchecked, which relies on the playable-level test above having returned for a
    // level without a row.
    const LevelRow& row = *levelRowOfIndex(levelnum);
    if (row.mode == LevelMode::One) {
        if (row.opening == LevelOpening::TrainCutscene) {
            show(CutScene, true);
            show(CutScene_Skip_Btn, true);
        } else {
            showMessage();
            if (row.trainRun) show(Envir2, true);
        }
    }
    s.app.screenNeverSleeps = true;
}

// The common end of the opening, reached from start(), Cutscene_Off and both skip commands. Hiding
// CutScene also ends the Camera_cutScene sequence inside it, so its later steps do not run over
// the message.
void GameManager::showMessage() {
    show(CutScene, false);
    show(CutScene_Skip_Btn, false);
    if (mes && levelnum >= 0 && levelnum < static_cast<int>(message.size()))
        mes->text = message[static_cast<size_t>(levelnum)];
    show(Message, true);
}

void GameManager::activateLevelRoot() {
    if (levelnum < 0 || levelnum >= static_cast<int>(Levels.size()) || !Levels[static_cast<size_t>(levelnum)]) {
        engine().log().error("GameManager: no level root for level " + std::to_string(levelnum + 1));
        return;
    }
    Levels[static_cast<size_t>(levelnum)]->setActive(true);
}

bool GameManager::onFootLevel() const {
    const LevelRow* row = levelRowOfIndex(levelnum);
    return row && row->onFoot;
}

void GameManager::playOnFoot(bool onFoot) {
    show(charCanvas, onFoot);
    show(controlsBtns, !onFoot);
}

void GameManager::gotIt() {
    const LevelRow* row = levelRowOfIndex(levelnum);
    const bool modeOne = row && row->mode == LevelMode::One;
    // Outside mode One the countdown starts from the values already in the two fields, 1 and 0 by
    // default, which make 60 s.
    if (modeOne) {
        m_startingMinutes = row->countdown.minutes;
        m_seconds = row->countdown.seconds;
    }
    m_leftTime = static_cast<float>(m_startingMinutes * 60 + m_seconds);
    m_startTimer = true;
    show(Pause_btn, true);
    // The label stays hidden until now: before the countdown starts it would show a time that
    // is not the level's (behind the opening journey or the instruction message).
    if (m_timerLabel) {
        m_timerLabel->text = formatCountdown(m_startingMinutes, m_seconds);
        m_timerLabel->object().setActive(true);
    }
    // Past this line `row` cannot be null, because modeOne requires it.
    if (!modeOne) return;

    show(Message, false);
    activateLevelRoot();
    if (row->trainRun) {
        startSequence(loadLevel_11());
        return;
    }
    playOnFoot(row->onFoot);
    if (row->onFoot) {
        show(Left_Joy, true);
        show(Right_Joy, true);
    }
}

void GameManager::update() {
    if (TrainSpeed && levelRowOfIndex(levelnum) && levelRowOfIndex(levelnum)->trainRun) {
        for (const auto* t : {&train1, &train2, &train3})
            if (*t) (*t)->speed = TrainSpeed->value();
    }
    // A countdown of 0 minutes 0 seconds stops here each frame with m_startTimer still true, so
    // LevelClock can start even though nothing counts down. The train speeds are set above this
    // return, so the slider works before the countdown and after it.
    if (!m_startTimer || !(m_leftTime > 0.0f)) return;
    m_leftTime -= engine().time().deltaTime;
    const glm::ivec2 split = splitCountdown(m_leftTime);
    m_startingMinutes = split.x;
    m_seconds = split.y;
    if (m_leftTime > 0.0f) {
        if (m_timerLabel) {
            // The label changes once a second: the text is made again only then.
            if (countdownText_.empty() || countdownShown_ != glm::ivec2(m_startingMinutes, m_seconds)) {
                // countdownShown_ starts as {0, 0}, which is also a real time, so the empty text
                // is what marks that nothing has been made yet.
                countdownText_ = formatCountdown(m_startingMinutes, m_seconds);
                countdownShown_ = {m_startingMinutes, m_seconds};
            }
            if (m_timerLabel->text != countdownText_) m_timerLabel->text = countdownText_;
        }
    } else {
        // The split can hold -1 here, so the label gets a fixed text instead of formatCountdown's.
        if (m_timerLabel) m_timerLabel->text = "0 0 : 0 0";
        // LevelClock keeps its own running_ once set and goes on past zero, which is how winLine
        // can report a time over the countdown. Nothing here calls Fail.
        m_startTimer = false;
    }
}

Sequence GameManager::loadLevel_11() {
    show(audioHorn, true);
    show(controlsBtns, false);
    show(train1Cam, false);
    show(train1LiveCam, true);
    // Until this wait ends the player only watches: the controls are hidden, and the speed slider
    // and the train followers come on after it.
    co_await wait(kHornSeconds);
    show(audioHorn, false);
    show(audioTrain, true);
    show(train1Cam, true);
    show(train1LiveCam, false);
    show(slider, true);
    for (const auto* t : {&train1, &train2, &train3})
        if (*t) (*t)->setEnabled(true);
}

void GameManager::Win() {
    progress::unlockAfterWin(engine().prefs(), Menu::levelnum);
    if (LevelClock* clock = LevelClock::instance.get()) clock->Won();
    show(Win_Panel, true);
    show(charCanvas, false);
    show(controlsBtns, true);
    engine().services().audio.paused = true;
    if (const LevelRow* row = levelRowOfIndex(levelnum); row && row->screwButton) show(Screw_btn, false);
    engine().time().timeScale = 0.0f;
}

void GameManager::Fail() {
    show(Fail_Panel, true);
    show(charCanvas, false);
    show(controlsBtns, true);
    engine().services().audio.paused = true;
    engine().time().timeScale = 0.0f;
}

void GameManager::Cutscene_Off() {
    showMessage();
    // The panel is hidden by its own call, so this does not depend on it sitting inside CutScene.
    // If the cutscene cannot be reached, the message is already up.
    if (auto* cut = tasks::reach(Camera_cutScene::_ins, *this, "Camera_cutScene._ins", "hiding its text panel"))
        show(cut->Instruction_Panel, false);
}

void GameManager::GM_Function(const std::string& btn) {
    if (level::runSharedPanelCommand(engine(), btn)) return;  // "Menu", "Restart", "Next"
    if (btn == "Pause") {
        show(Pause_Panel, true);
        engine().services().audio.paused = true;
        // An on-foot level swaps to the machine controls while paused and "Resume" swaps back; on
        // other levels both sets stay as they are.
        if (onFootLevel()) playOnFoot(false);
        engine().time().timeScale = 0.0f;
    } else if (btn == "Resume") {
        show(Pause_Panel, false);
        engine().services().audio.paused = false;
        if (onFootLevel()) playOnFoot(true);
        engine().time().timeScale = 1.0f;
    } else if (btn == "Skip") {
        showMessage();
    } else if (btn == "Skip_CutScene") {
        showMessage();
        // This goes through the controller's own reference, so skipping does not need
        // Camera_cutScene::_ins.
        show(CutScene_Instruction_Panel, false);
    } else if (btn == "Got_It") {
        gotIt();
    }
}

REGISTER_COMPONENT(GameManager) {
    FIELDS(levelnum, Levels, CutScene, CutScene_Skip_Btn, CutScene_Instruction_Panel, Message, mes, message, Win_Panel,
           Fail_Panel, Pause_Panel, Pause_btn, Skip_btn_overall, charCanvas, controlsBtns, Left_Joy, Right_Joy, Envir2,
           Screw_btn, Drill_Controll_F_icon, m_timerLabel, m_startingMinutes, m_seconds, train1, train2, train3,
           TrainSpeed, audioHorn, audioTrain, train1Cam, train1LiveCam, slider);
    OPS(Win, Fail, GM_Function, Cutscene_Off);
}
