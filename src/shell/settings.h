// settings.h — the player's settings: volumes, control size, left-handed layout, the frame-rate
// label, and the privacy choice asked again. Kept in the store, applied to audio and screen.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"

class Button;
class Prefs;
struct Services;
class Slider;

namespace settings {

// Stored keys (32-bit integers in the persistent store); a missing key reads as its default.
inline const std::string kSoundVolume = "SoundVolume";  // percent, 0..100
inline const std::string kMusicVolume = "MusicVolume";  // percent, 0..100
inline const std::string kControlSize = "ControlSize";  // percent: kSmall, kNormal or kLarge
inline const std::string kLeftHanded = "LeftHanded";    // 1 = the control sets swap sides
inline const std::string kShowFps = "ShowFPS";          // 1 = the frame-rate label shows in a level

constexpr int32_t kSmall = 80, kNormal = 100, kLarge = 120;

struct PlayerSettings {
    int32_t soundVolume = 100;
    int32_t musicVolume = 70;
    int32_t controlSize = kNormal;
    bool leftHanded = false;
    bool showFps = false;
};

// Values out of range (an edited or older file) are brought into range: volumes clamped,
// a control size that is none of the three reads as the nearest one.
PlayerSettings read(const Prefs& prefs);
void write(Prefs& prefs, const PlayerSettings& s);
// The volumes go to the audio; the control placement only when `levelControls` (a level scene).
void apply(Services& services, const PlayerSettings& s, bool levelControls);

// SMALL / NORMAL / LARGE, then the next size in that order (after LARGE comes SMALL).
const char* sizeName(int32_t controlSize);
int32_t nextSize(int32_t controlSize);

}  // namespace settings

// In each scene: applies the stored settings when the scene is set up. A level scene
// (`LevelControls`) also places its control sets by them and shows or hides the frame-rate
// label; when the scene goes, the control placement goes back to the default.
class SettingsApply : public Behaviour {
public:
    bool LevelControls = false;
    Ref<Object> FpsLabel;  // optional: shown only when the player asked for it

    void awake() override;
    void onDisable() override;
};

// The menu's settings panel. Its buttons call Settings_Function with "Open", "Close",
// "ControlSize", "LeftHanded", "ShowFPS" or "Privacy"; the two volume sliders call Volume.
// Every change is written to the store and applied at once.
class SettingsPanel : public Behaviour {
public:
    Ref<Object> Settings_Panel, Menu_Panel;
    Ref<Slider> Sound_Slider, Music_Slider;  // 0..100
    Ref<Button> ControlSize_Btn, LeftHanded_Btn, ShowFps_Btn;

    void start() override;
    void Settings_Function(const std::string& btn);
    void Volume();

private:
    void change(const settings::PlayerSettings& s);
    void showState();
    void askPrivacyAgain();
};
