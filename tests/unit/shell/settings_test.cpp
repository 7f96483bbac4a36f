// The settings panel: each choice kept in the store and applied (volumes to the audio, control
// size and left-handed to a level's controls, the frame-rate label), bad stored values brought
// into range, and the privacy choice asked again.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "platform/ui/slider.h"
#include "shell/settings.h"

namespace {

struct SettingsTest : ::testing::Test, GameFixture {
    // The frame runs only if boot succeeded, and the comma makes the result true, so a failed boot
    // is what ASSERT_TRUE sees.
    bool openMenu() { return boot(1) && (frames(1), true); }
    bool openSettings() { return openMenu() && click("Settings_Btn"); }
    Slider& slider(const char* name) { return *object(name).getComponent<Slider>(); }
    std::string label(const char* name) { return object(name).getComponent<Button>()->label; }
};

TEST_F(SettingsTest, EachChoiceIsStoredShownAndAppliedAndOutlivesARestart) {
    ASSERT_TRUE(openSettings());
    EXPECT_TRUE(active("Settings_Panel"));
    EXPECT_FALSE(active("Menu_Panel"));
    // Sliders work in percent and the audio in fractions: 40 becomes 0.4.
    slider("Sound_Slider").setValue(40);
    slider("Music_Slider").setValue(0);
    EXPECT_FLOAT_EQ(engine.services().audio.soundVolume, 0.4f);
    EXPECT_FLOAT_EQ(engine.services().audio.musicVolume, 0.0f);
    struct Press {
        const char* button;
        const char* label;
    };
    // The order matters for Control_Size, which steps on with each press: from the default 100 to
    // large, then round to small, so small is what gets stored.
    const Press presses[] = {{"Control_Size", "CONTROLS: LARGE"},
                             {"Control_Size", "CONTROLS: SMALL"},
                             {"Left_Handed", "LEFT-HANDED: ON"},
                             {"Show_FPS", "SHOW FPS: ON"}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.button);
        ASSERT_TRUE(click(p.button));
        EXPECT_EQ(label(p.button), p.label);
    }
    EXPECT_EQ(engine.services().controls.scale, 1.0f) << "the menu's own buttons never move";
    ASSERT_TRUE(click("Back"));
    EXPECT_TRUE(active("Menu_Panel"));
    EXPECT_FALSE(active("Settings_Panel"));
    // Written out so that the separate Prefs below can read the choices back from the file.
    ASSERT_TRUE(engine.prefs().save());

    // A new run on the same data folder: the settings come back, and a level places its
    // controls by them and shows the frame-rate label.
    Log log;
    log.setEcho(false);
    Prefs stored(log);
    stored.open(data.path / "progress.json");
    const settings::PlayerSettings s = settings::read(stored);
    EXPECT_EQ(s.soundVolume, 40);
    EXPECT_EQ(s.musicVolume, 0);
    EXPECT_EQ(s.controlSize, settings::kSmall);
    EXPECT_TRUE(s.leftHanded);
    EXPECT_TRUE(s.showFps);

    GameFixture level;
    level.engine.prefs().open(level.data.path / "progress.json");
    // This fixture has a data member of its own, so the settings just read are copied into its
    // store and saved before boot.
    settings::write(level.engine.prefs(), s);
    level.engine.prefs().setInt("Level_No", 3);
    ASSERT_TRUE(level.engine.prefs().save());
    ASSERT_TRUE(level.boot(2));
    level.frames(1);
    EXPECT_FLOAT_EQ(level.engine.services().controls.scale, 0.8f);
    EXPECT_TRUE(level.engine.services().controls.mirrored);
    EXPECT_TRUE(level.active("Frame_Rate"));
    EXPECT_FLOAT_EQ(level.engine.services().audio.soundVolume, 0.4f);
    // The controls belong to the engine's services and outlive the scene, so the level's 0.8 and
    // mirroring have to be undone on the way back to the menu.
    level.engine.scenes().loadScene("MainMenu");
    level.frames(1);
    EXPECT_EQ(level.engine.services().controls.scale, 1.0f) << "back in the menu, controls as designed";
    EXPECT_FALSE(level.engine.services().controls.mirrored);
}

TEST_F(SettingsTest, ALevelHidesTheFrameRateUnlessAsked) {
    engine.prefs().open(data.path / "progress.json");
    engine.prefs().setInt("Level_No", 3);
    ASSERT_TRUE(boot(2));
    frames(1);
    EXPECT_FALSE(active("Frame_Rate"));
    EXPECT_EQ(engine.services().controls.scale, 1.0f);
}

TEST(SettingsRead, StoredValuesOutOfRangeAreBroughtIntoRange) {
    struct Case {
        const char* what;
        int sound, music, size, left;
        settings::PlayerSettings want;
    };
    // Volumes are held to 0 to 100, so -30 gives 0 and 900 gives 100. A size goes to one of 80,
    // 100 and 120: 97 gives 100, and the two huge values give 120 and 80 rather than the default.
    // Left-handed is on just for 1, so 7 reads as off.
    const Case cases[] = {
        {"in range", 55, 20, 120, 1, {55, 20, 120, true, false}},
        {"volumes past the ends", -30, 900, 100, 0, {0, 100, 100, false, false}},
        {"a size that is none of the three", 50, 50, 97, 0, {50, 50, 100, false, false}},
        {"a huge size", 50, 50, 2000000000, 0, {50, 50, 120, false, false}},
        {"a tiny size", 50, 50, -2000000000, 0, {50, 50, 80, false, false}},
        {"a flag that is not 1", 50, 50, 100, 7, {50, 50, 100, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        log.setEcho(false);
        Prefs prefs(log);
        prefs.openInMemory("test");
        prefs.setInt(settings::kSoundVolume, c.sound);
        prefs.setInt(settings::kMusicVolume, c.music);
        prefs.setInt(settings::kControlSize, c.size);
        prefs.setInt(settings::kLeftHanded, c.left);
        const settings::PlayerSettings got = settings::read(prefs);
        EXPECT_EQ(got.soundVolume, c.want.soundVolume);
        EXPECT_EQ(got.musicVolume, c.want.musicVolume);
        EXPECT_EQ(got.controlSize, c.want.controlSize);
        EXPECT_EQ(got.leftHanded, c.want.leftHanded);
    }
}

// A consent tool whose form the test answers.
class AnsweringConsent : public ConsentTool {
public:
    bool allow = true;
    // The base class is called with a callback that does nothing so that it counts the request for
    // reasks(); the real callback waits in pending until answer().
    void showPrivacyOptions(Done done) override {
        ConsentTool::showPrivacyOptions([](std::optional<std::string>) {});
        pending = std::move(done);
    }
    bool canRequestAds() const override { return allow; }
    // allow is set before the callback runs, so that canRequestAds() already gives the new answer
    // when the callback's receiver looks. With no form waiting, this just changes allow.
    void answer(bool allowAds) {
        allow = allowAds;
        if (auto done = std::move(pending)) done(std::nullopt);
    }
    Done pending;
};

TEST_F(SettingsTest, ThePrivacyButtonAsksAgainAndTheAnswerStartsOrStopsTheAds) {
    ASSERT_TRUE(openSettings());
    // The tool is swapped in after the menu has opened, with the ads already running. The engine
    // takes ownership, so the reference stays good while the services keep this tool.
    auto owned = std::make_unique<AnsweringConsent>();
    AnsweringConsent& consent = *owned;
    engine.services().consent = std::move(owned);
    AdService& ads = *engine.services().ads;
    ASSERT_TRUE(ads.initialized());
    ASSERT_TRUE(ads.topLeftShown());

    ASSERT_TRUE(click("Privacy"));
    EXPECT_EQ(consent.reasks(), 1);
    EXPECT_TRUE(ads.initialized()) << "nothing changes before the answer";
    consent.answer(false);
    EXPECT_FALSE(ads.initialized());
    EXPECT_FALSE(ads.topLeftShown()) << "the banners go with the consent";
    ads.showBannerTopLeft();
    EXPECT_FALSE(ads.topLeftShown()) << "later requests are ignored";

    ASSERT_TRUE(click("Privacy"));
    // The menu may be gone by the time the player answers.
    engine.scenes().loadScene("GamePlay");
    frames(1);
    // The callback now runs without the menu that asked for it, so it must not depend on that
    // scene's objects.
    consent.answer(true);
    EXPECT_TRUE(ads.initialized());
}

}  // namespace
