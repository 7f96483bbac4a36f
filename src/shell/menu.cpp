/*
 * Runs the main menu by switching panels on and off in answer to command strings from its buttons.
 * Set-up restores game speed and sound and writes the unlock defaults; start then handles a
 * pending "next level" request and shows the banners. Choosing a level, by button or by that
 * request, goes through one method, which stores the number and starts a timed sequence ending in
 * the gameplay scene. Play uses a similar sequence that ends at mode selection.
 */
#include "shell/menu.h"

#include "platform/ui/button.h"

#include <cstdint>
#include <limits>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "shell/progress.h"

int32_t Menu::levelnum = 0;

namespace {
constexpr int kGamePlayScene = 2;
constexpr float kAdWaitSeconds = 3.0f;
constexpr float kLoadingSeconds = 3.0f;

}  // namespace

void Menu::awake() {
    // Set-up step: before any object of the menu starts.
    Services& s = engine().services();
    s.app.targetFrameRate = 60;
    // The loading sequences wait in game time, so a scale of 0 carried over from a finished level
    // would hold them forever.
    engine().time().timeScale = 1.0f;
    s.audio.paused = false;
    progress::writeMenuDefaults(s.prefs, LevelsArray);
}

void Menu::showSoundState() {
    if (Button* b = Sound_Btn.get()) b->label = engine().services().audio.paused ? "SOUND: OFF" : "SOUND: ON";
}

void Menu::start() {
    engine().time().timeScale = 1.0f;
    showSoundState();
    nextLevelHandOff();
    AdService& ads = *engine().services().ads;
    ads.showBannerTopLeft();
    ads.showBannerTopRight();
    engine().services().app.screenNeverSleeps = true;
}

// Turns a stored request into a level start. With level 7 stored, 8 is written back and started;
// with 18 stored, 19 is not playable and mode selection opens instead.
void Menu::nextLevelHandOff() {
    Prefs& prefs = engine().prefs();
    if (prefs.getInt(progress::kIsNext) != 1) return;
    // Widened first: a stored 2147483647 must not overflow on its way to mode selection.
    const int64_t wanted = int64_t{prefs.getInt(progress::kLevelNo)} + 1;
    const int32_t next = wanted > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                      : static_cast<int32_t>(wanted);
    prefs.setInt(progress::kLevelNo, next);
    if (!progress::isPlayableLevel(next)) {
        // Past the last level (or a stored number that names none): let the player choose.
        show(Menu_Panel, false);
        show(Mode_Selection, true);
    } else if (temp) {
        // Level_selection takes its level from an object's name, so the number is put there first
        // and the usual path does the rest.
        temp->name = std::to_string(next);
        Level_selection(temp.get());
    } else {
        engine().log().error("Menu: no temp object to start level " + std::to_string(next) + " with");
    }
    // Cleared on every path that got past the first check; otherwise each later menu load would
    // advance the level again.
    prefs.setInt(progress::kIsNext, 0);
}

void Menu::Level_selection(Object* obj) {
    int n = 0;
    // A null object or a name that is no number stops here, before any panel, stored value or
    // banner changes.
    if (!obj || !progress::parseLevelName(obj->name, n)) {
        engine().log().error("Menu: \"" + (obj ? obj->name : std::string("(none)")) + "\" is not a level number");
        return;
    }
    levelnum = n;
    engine().prefs().setInt(progress::kLevelNo, n);
    show(Level_Selection, false);
    show(Level_Selection_2, false);
    show(Loading_Ads_Wait, true);
    startSequence(Loading_Activity());
    AdService& ads = *engine().services().ads;
    ads.hideBannerTopLeft();
    ads.hideBannerTopRight();
}

// Commands are matched by exact text, and one that matches no branch does nothing.
void Menu::Menu_Function(const std::string& btn) {
    AdService& ads = *engine().services().ads;
    if (btn == "Play") {
        show(Menu_Panel, false);
        show(Loading_Ads_Wait, true);
        startSequence(Loading_Panel_Start());
        ads.hideBannerTopLeft();
        ads.hideBannerTopRight();
    } else if (btn == "One") {
        show(Level_Selection, true);
        show(Mode_Selection, false);
    } else if (btn == "Two") {
        show(Level_Selection_2, true);
        show(Mode_Selection, false);
    } else if (btn == "BackToLevel") {
        show(Menu_Panel, true);
        show(Level_Selection, false);
        show(Level_Selection_2, false);
    } else if (btn == "BackToMenu") {
        show(Menu_Panel, true);
        show(Mode_Selection, false);
    } else if (btn == "Sound") {
        // The toggle goes by count, not by the audio flag. Set-up clears the flag, which agrees
        // with a count of 0.
        if (count == 0) {
            engine().services().audio.paused = true;
            count += 1;
        } else {
            engine().services().audio.paused = false;
            count = 0;
        }
        showSoundState();
    } else if (btn == "More") {
        openPage(TRACKWORKS_URL_MORE);
    } else if (btn == "Privacy") {
        openPage(TRACKWORKS_URL_PRIVACY);
    } else if (btn == "RateUs") {
        openPage(TRACKWORKS_URL_RATE);
    } else if (btn == "Link") {
        openPage(TRACKWORKS_URL_LINK);
    } else if (btn == "Exit") {
        show(Exit_Panel, true);
    } else if (btn == "Yes") {
        engine().services().app.quit();
    } else if (btn == "No") {
        show(Exit_Panel, false);
        show(Menu_Panel, true);
    }
}

void Menu::openPage(const char* address) { engine().services().urls->open(address); }

// Timeline from the press: the wait panel until 3 s, the loading panel until 6 s, then mode
// selection. Panels are hidden again after each wait because other commands may have shown them
// meanwhile.
Sequence Menu::Loading_Panel_Start() {
    co_await wait(kAdWaitSeconds);
    show(Loading_Ads_Wait, false);
    show(Loading_One, true);
    show(Menu_Panel, false);
    co_await wait(kLoadingSeconds);
    show(Loading_Ads_Wait, false);
    show(Loading_One, false);
    show(Mode_Selection, true);
}

Sequence Menu::Loading_Activity() {
    co_await wait(kAdWaitSeconds);
    show(Loading_Ads_Wait, false);
    show(Loading, true);
    co_await wait(kLoadingSeconds);
    // Reached 6 s of game time after the level was chosen; the level number was stored before the
    // first wait.
    engine().scenes().loadScene(kGamePlayScene);
}

REGISTER_COMPONENT(Menu) {
    FIELDS(Menu_Panel, Level_Selection, Loading, Mode_Selection, Level_Selection_2, Loading_Ads_Wait, Loading_One,
           Exit_Panel, count, temp, LevelsArray, Sound_Btn);
    OPS(Menu_Function, Level_selection);
}
