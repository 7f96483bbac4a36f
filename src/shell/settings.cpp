/*
 * Moves the player's settings between the store, the running services and the settings panel. The
 * store is the single source: each panel action reads a full set from it, alters its part, then
 * writes, applies and redraws from the store again. Reading brings odd values into range, so code
 * after it can rely on valid percentages and one of three control sizes. Control placement is
 * applied only where a scene asks for level controls, and is otherwise put back to its default.
 */
#include "shell/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace settings {

namespace {
int32_t percent(const Prefs& prefs, const std::string& key, int32_t fallback) {
    if (!prefs.hasKey(key)) return fallback;
    return std::clamp(prefs.getInt(key), int32_t{0}, int32_t{100});
}

// The search starts at kNormal and needs a strictly smaller distance to move, so ties stay normal:
// 90 gives 100, while 89 gives 80. Distances are taken in 64 bits because an extreme stored value
// would overflow 32.
int32_t nearestSize(int32_t v) {
    int32_t best = kNormal;
    for (int32_t size : {kSmall, kNormal, kLarge})
        if (std::abs(int64_t{v} - size) < std::abs(int64_t{v} - best)) best = size;
    return best;
}
}  // namespace

PlayerSettings read(const Prefs& prefs) {
    PlayerSettings s;
    s.soundVolume = percent(prefs, kSoundVolume, s.soundVolume);
    s.musicVolume = percent(prefs, kMusicVolume, s.musicVolume);
    // Without the key check a missing size would read as 0 and snap to kSmall instead of keeping
    // the default.
    if (prefs.hasKey(kControlSize)) s.controlSize = nearestSize(prefs.getInt(kControlSize));
    // Only a stored 1 turns a switch on; a missing key or another number reads as off.
    s.leftHanded = prefs.getInt(kLeftHanded) == 1;
    s.showFps = prefs.getInt(kShowFps) == 1;
    return s;
}

void write(Prefs& prefs, const PlayerSettings& s) {
    prefs.setInt(kSoundVolume, s.soundVolume);
    prefs.setInt(kMusicVolume, s.musicVolume);
    prefs.setInt(kControlSize, s.controlSize);
    prefs.setInt(kLeftHanded, s.leftHanded ? 1 : 0);
    prefs.setInt(kShowFps, s.showFps ? 1 : 0);
}

void apply(Services& services, const PlayerSettings& s, bool levelControls) {
    services.audio.soundVolume = static_cast<float>(s.soundVolume) / 100.0f;
    services.audio.musicVolume = static_cast<float>(s.musicVolume) / 100.0f;
    // Reset first, so a call without level controls leaves no scale or mirroring from an earlier
    // one.
    services.controls = ControlPlacement{};
    if (levelControls) {
        services.controls.scale = static_cast<float>(s.controlSize) / 100.0f;
        services.controls.mirrored = s.leftHanded;
    }
}

const char* sizeName(int32_t controlSize) {
    if (controlSize <= kSmall) return "SMALL";
    if (controlSize >= kLarge) return "LARGE";
    return "NORMAL";
}

// Cycles 80, 100, 120 and back to 80. Comparing by range means a size outside the three still
// leads to a valid one.
int32_t nextSize(int32_t controlSize) {
    if (controlSize <= kSmall) return kNormal;
    if (controlSize >= kLarge) return kSmall;
    return kLarge;
}

}  // namespace settings

void SettingsApply::awake() {
    const settings::PlayerSettings s = settings::read(engine().prefs());
    settings::apply(engine().services(), s, LevelControls);
    if (FpsLabel) FpsLabel->setActive(s.showFps);
}

// The placement lives in the services, which outlast the scene, so it has to be undone here.
void SettingsApply::onDisable() { engine().services().controls = ControlPlacement{}; }

void SettingsPanel::start() { showState(); }

void SettingsPanel::showState() {
    const settings::PlayerSettings s = settings::read(engine().prefs());
    // Set without notifying: a notification would call Volume, which ends in showState again.
    if (Sound_Slider) Sound_Slider->setValueWithoutNotify(static_cast<float>(s.soundVolume));
    if (Music_Slider) Music_Slider->setValueWithoutNotify(static_cast<float>(s.musicVolume));
    if (ControlSize_Btn) ControlSize_Btn->label = std::string("CONTROLS: ") + settings::sizeName(s.controlSize);
    if (LeftHanded_Btn) LeftHanded_Btn->label = s.leftHanded ? "LEFT-HANDED: ON" : "LEFT-HANDED: OFF";
    if (ShowFps_Btn) ShowFps_Btn->label = s.showFps ? "SHOW FPS: ON" : "SHOW FPS: OFF";
}

// The write comes first because showState reads the store, not the argument. Passing false keeps
// the level control placement out of the menu; a level applies it in its own set-up.
void SettingsPanel::change(const settings::PlayerSettings& s) {
    settings::write(engine().prefs(), s);
    settings::apply(engine().services(), s, false);
    showState();
}

// Either slider triggers a reading of both. A slider that is absent or gives a non-finite value
// keeps its stored percentage, and 69.6 is stored as 70.
void SettingsPanel::Volume() {
    settings::PlayerSettings s = settings::read(engine().prefs());
    auto percentOf = [](const Slider* slider, int32_t fallback) {
        if (!slider || !std::isfinite(slider->value())) return fallback;
        return static_cast<int32_t>(std::lround(std::clamp(slider->value(), 0.0f, 100.0f)));
    };
    s.soundVolume = percentOf(Sound_Slider.get(), s.soundVolume);
    s.musicVolume = percentOf(Music_Slider.get(), s.musicVolume);
    change(s);
}

void SettingsPanel::Settings_Function(const std::string& btn) {
    settings::PlayerSettings s = settings::read(engine().prefs());
    if (btn == "Open") {
        // Refreshed before the panel appears, so it opens with the stored values.
        showState();
        show(Menu_Panel, false);
        show(Settings_Panel, true);
    } else if (btn == "Close") {
        show(Settings_Panel, false);
        show(Menu_Panel, true);
    } else if (btn == "ControlSize") {
        s.controlSize = settings::nextSize(s.controlSize);
        change(s);
    } else if (btn == "LeftHanded") {
        s.leftHanded = !s.leftHanded;
        change(s);
    } else if (btn == "ShowFPS") {
        s.showFps = !s.showFps;
        change(s);
    } else if (btn == "Privacy") {
        askPrivacyAgain();
    }
}

void SettingsPanel::askPrivacyAgain() {
    // The answer may come after this menu has gone (the form stays up over a scene change),
    // so it acts through the engine only.
    Engine* e = &engine();
    e->services().consent->showPrivacyOptions([e](std::optional<std::string> error) {
        Services& s = e->services();
        if (error) {
            e->log().error("SettingsPanel: the privacy form failed: " + *error);
            return;
        }
        if (!s.ads) return;
        const bool allowed = s.consent->canRequestAds();
        // Acts only when the answer and the service's state disagree: allowed but not running
        // starts it, not allowed but running stops it. A repeated answer changes nothing.
        if (allowed && !s.ads->initialized()) s.ads->initialize();
        if (!allowed && s.ads->initialized()) s.ads->stop();
        e->log().line(allowed ? "privacy: ads allowed" : "privacy: ads not allowed");
    });
}

REGISTER_COMPONENT(SettingsApply) { FIELDS(LevelControls, FpsLabel); }

REGISTER_COMPONENT(SettingsPanel) {
    FIELDS(Settings_Panel, Menu_Panel, Sound_Slider, Music_Slider, ControlSize_Btn, LeftHanded_Btn, ShowFps_Btn);
    OPS(Settings_Function, Volume);
}
