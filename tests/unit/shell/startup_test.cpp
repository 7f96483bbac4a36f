// Start-up: consent before the ad service, analytics, the quality preset and the frame-rate label.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/text.h"
#include "shell/fps_counter.h"
#include "shell/startup.h"
#include "test_world.h"

namespace {

// A consent tool whose answers the test sets; the form may be left open for a later answer.
struct ScriptedConsent : ConsentTool {
    // An empty error means that step succeeded.
    std::optional<std::string> updateError, formError;
    bool allowAds = true;
    bool formStaysOpen = false;
    Done openForm;

    // The base call, with a callback that does nothing, is what updates() counts; the scripted
    // answer then goes to the real callback before this returns.
    void requestUpdate(bool underAge, Done done) override {
        EXPECT_FALSE(underAge);
        ConsentTool::requestUpdate(underAge, [](std::optional<std::string>) {});
        done(updateError);
    }
    void loadAndShowFormIfRequired(Done done) override {
        if (formStaysOpen) openForm = std::move(done);
        else done(formError);
    }
    bool canRequestAds() const override { return allowAds; }
};

// A splash (build index 0) carrying ConsentStartup, in front of a menu named "MainMenu".
struct Splash {
    // The consent tool is put in place before the load so that the component finds it when it
    // asks. The raw pointer lets tests go on changing the tool after the services own it. With
    // inSplash false the component sits in the menu scene, index 1, instead.
    explicit Splash(ScriptedConsent c, bool inSplash = true) {
        auto owned = std::make_unique<ScriptedConsent>(std::move(c));
        consent = owned.get();
        world.engine.services().consent = std::move(owned);
        world.engine.scenes().setBuildList({{"Splash", ""}, {"MainMenu", ""}});
        world.builders[inSplash ? 0 : 1] = [](Scene& s) { s.createObject("Startup").addComponent<ConsentStartup>(); };
        world.engine.scenes().loadScene(inSplash ? 0 : 1);
        world.frames(1);  // the start-up scene opens at the end of this frame
    }
    std::string scene() { return world.scene().name(); }
    bool adsStarted() { return world.engine.services().ads->initialized(); }
    int errors(const std::string& line) { return world.engine.log().count(line); }

    TestWorld world{{}, 2};
    ScriptedConsent* consent = nullptr;
};

}  // namespace

TEST(ConsentStartup, AsksAQuarterSecondInAndStartsAdsOnlyWhenTheAnswerAllowsThem) {
    struct Case {
        const char* what;
        std::optional<std::string> updateError, formError;
        bool allow;
        bool adsStarted;
        const char* sceneAfter;
        const char* errorLine;
    };
    // A refusal is a valid answer: ads stay off and the splash carries on. In both failure rows
    // allow is true, yet ads stay off, so an error outweighs canRequestAds().
    const Case cases[] = {
        {"allowed, no form needed", {}, {}, true, true, "Splash", nullptr},
        {"refused", {}, {}, false, false, "Splash", nullptr},
        {"update failed", "offline", {}, true, false, "MainMenu", "ConsentStartup: consent update failed: offline"},
        {"form failed", {}, "no form", true, false, "MainMenu", "ConsentStartup: consent form failed: no form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedConsent tool;
        tool.updateError = c.updateError;
        tool.formError = c.formError;
        tool.allowAds = c.allow;
        Splash s(std::move(tool));
        // 14 frames are about 0.233 s and the 15th makes 0.25 s. The frame that opened the scene
        // does not count towards the wait.
        s.world.frames(14);
        EXPECT_EQ(s.consent->updates(), 0);
        s.world.frames(1);  // 0.25 s
        EXPECT_EQ(s.consent->updates(), 1);
        EXPECT_EQ(s.adsStarted(), c.adsStarted);
        EXPECT_EQ(s.scene(), c.sceneAfter) << "the failure paths move on to the menu at once";
        if (c.errorLine) {
            EXPECT_EQ(s.errors(c.errorLine), 1);
        }
    }
}

TEST(ConsentStartup, AnAnswerGivenAfterTheSplashHasGoneStillStartsAdsAndLoadsNothing) {
    for (bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        ScriptedConsent tool;
        tool.formStaysOpen = true;
        Splash s(std::move(tool));
        // Past the quarter second, so the form is open and its callback is held by the tool.
        s.world.seconds(0.5f);
        s.world.engine.scenes().loadScene("MainMenu");  // the splash's own timed load
        s.world.frames(1);
        ASSERT_EQ(s.scene(), "MainMenu");
        // Set after the splash has gone: the permission has to be looked up when the answer comes,
        // not when the form opened.
        s.consent->allowAds = allow;
        s.consent->openForm(std::nullopt);
        EXPECT_EQ(s.adsStarted(), allow);
        s.world.frames(2);
        EXPECT_EQ(s.scene(), "MainMenu");
    }
    ScriptedConsent late;
    late.formStaysOpen = true;
    Splash s(std::move(late));
    s.world.seconds(0.5f);
    s.world.engine.scenes().loadScene("MainMenu");
    s.world.frames(1);
    // An error that comes this late is still logged and still keeps ads off.
    s.consent->openForm(std::string("dismissed badly"));
    s.world.frames(2);
    EXPECT_EQ(s.errors("ConsentStartup: consent form failed: dismissed badly"), 1);
    EXPECT_FALSE(s.adsStarted());
    EXPECT_EQ(s.world.engine.scenes().buildList().size(), 2u);
}

// The component runs in the menu scene here; the failure is logged, but the move to the menu
// belongs to the splash alone.
TEST(ConsentStartup, OutsideTheSplashAFailureLoadsNoOtherScene) {
    ScriptedConsent tool;
    tool.updateError = "offline";
    Splash s(std::move(tool), /*inSplash=*/false);
    ASSERT_EQ(s.scene(), "MainMenu");
    s.world.seconds(1.0f);
    EXPECT_EQ(s.errors("ConsentStartup: consent update failed: offline"), 1);
    EXPECT_EQ(s.scene(), "MainMenu");
    EXPECT_EQ(s.world.scene().buildIndex(), 1) << "the menu was not loaded again";
}

namespace {
struct ScriptedAnalytics : Analytics {
    bool available = true;
    // Answers within the call, so the test needs no frames: the outcome is in the log once
    // TestWorld is built.
    void checkDependencies(std::function<void(bool)> done) override { done(available); }
};
}  // namespace

TEST(AnalyticsStartup, RecordsTheStartEventOnlyWhenTheServiceIsAvailable) {
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        auto analytics = std::make_unique<ScriptedAnalytics>();
        analytics->available = available;
        ScriptedAnalytics* a = analytics.get();
        TestWorld w([&](Scene& s) {
            // The builder moves the tool out of the captured local, so it can do this just once; a
            // keeps a way to the object.
            s.engine().services().analytics = std::move(analytics);
            s.createObject("Startup").addComponent<AnalyticsStartup>();
        });
        // The spelling has to match the logged text exactly, or the count is 0.
        EXPECT_EQ(w.engine.log().count("Dependicies Found"), available ? 1 : 0);
        EXPECT_EQ(a->events().size(), available ? 1u : 0u);
        if (available) {
            EXPECT_EQ(a->events().front(), "Game_Started");
        }
        EXPECT_EQ(w.engine.log().count("AnalyticsStartup: could not resolve the analytics dependencies: unavailable"),
                  available ? 0 : 1);
    }
}

TEST(DeviceChecker, PicksTheHighPresetAboveTwoGigabytes) {
    struct Case {
        int32_t memoryMB;
        int quality;
    };
    // The limit is inclusive: 2048 gives 2 and 2047 gives 0. Quality starts at 1, which is neither
    // result, so both outcomes prove that the level was written.
    for (const Case c : {Case{2048, 2}, Case{2047, 0}, Case{8192, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.memoryMB);
        DeviceChecker* checker = nullptr;
        TestWorld w([&](Scene& s) {
            s.engine().services().app.reportedMemoryMB = c.memoryMB;
            s.engine().services().app.qualityLevel = 1;
            checker = &s.createObject("Device").addComponent<DeviceChecker>();
        });
        EXPECT_EQ(checker->Ram, c.memoryMB);
        EXPECT_EQ(w.engine.services().app.qualityLevel, c.quality);
    }
}

TEST(FPS_Counter, CountsRealFramesSoAFrozenGameStillShowsTheRate) {
    Text* label = nullptr;
    TestWorld w([&](Scene& s) {
        Object& o = s.createObject("FPS");
        label = &o.addComponent<Text>();
        o.addComponent<FPS_Counter>().fpstext = label;
    });
    // 10 frames are about 0.17 s. The 20 after them complete 0.5 s with 30 frames, which makes 60
    // a second.
    w.frames(10);
    EXPECT_EQ(label->text, "0") << "nothing measured before the first half second";
    w.frames(20);
    EXPECT_EQ(label->text, "60");
    w.engine.time().timeScale = 0.0f;  // a win or a pause
    // Now each frame lasts 1/30 s of real time, and 30 of them cover a full second. Game time
    // stands still, so a measurement based on it could not arrive at 30.
    w.frames(30, 1.0f / 30.0f);
    EXPECT_EQ(label->text, "30");
    w.frames(60, 1.0f / 30.0f);
    EXPECT_EQ(label->text, "30");
}
