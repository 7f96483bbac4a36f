/*
 * Drives Game_control through levels 13 to 18 in the real gameplay scene: its start, the cutscene
 * of level 13, the ad wait before a panel, unlocking, and leaving for the menu or the next level.
 * ModeTwo stores the level and sets Menu::levelnum before it boots the scene, because the
 * controller works from both. The tests then call the controller or click its buttons and count
 * frames at 60 per second, so delays are checked to the exact frame. The last two tests build bare
 * scenes instead, to see how a controller behaves with a bad stored level or without its scene
 * data.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "level/game_control.h"
#include "level/game_manager.h"
#include "platform/media/camera.h"
#include "shell/menu.h"

namespace {

// Opens the real gameplay scene on a mode Two level as the menu would have left it.
struct ModeTwo : GameFixture {
    // A menuLevel of 0 means the same level as number. Passing another value separates the stored
    // level from the one chosen in the menu, which decides the key a win unlocks.
    explicit ModeTwo(int number, int menuLevel = 0) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", number);
        engine.prefs().save();
        Menu::levelnum = menuLevel ? menuLevel : number;
        ok = boot(2);
    }
    // Dereferences the static instance, so it is valid only while a gameplay scene with a running
    // controller is loaded. After a scene change it refers to the new controller, so references
    // taken earlier must not be kept.
    Game_control& gc() { return *Game_control::instance; }
    float timeScale() { return engine.time().timeScale; }
    // The count runs from the start of the fixture's engine, so expected numbers include the
    // requests made while the level opened.
    int ads(const std::string& request) { return engine.services().ads->count(request); }
    bool ok = false;
};

// When each step of an ad wait happened, in frames after the request.
struct AdWaitTimes {
    // Frames are counted from 1, so -1 stands for "never happened" and cannot be mistaken for a
    // real frame.
    int panelFrame = -1;   // the panel first showed
    int freezeFrame = -1;  // the time scale first read 0
    int waitShows = 0;     // times the wait panel went from hidden to shown after the request
};

// Steps `frames` frames after `request` ran, calling `again` before each frame (or not).
AdWaitTimes watch(ModeTwo& m, const std::string& panel, const std::function<void()>& request,
                  const std::function<void(int)>& again, int frames) {
    AdWaitTimes t;
    request();
    // Sampled straight after the request and before any frame, so a wait panel opened within the
    // call itself counts as the first show.
    bool waitShown = m.active("Loading_Ads_Wait");
    if (waitShown) ++t.waitShows;
    for (int f = 1; f <= frames; ++f) {
        // Runs before the frame is stepped, so a repeat with number f takes effect in frame f.
        if (again) again(f);
        m.frames(1);
        const bool w = m.active("Loading_Ads_Wait");
        // Counts changes from hidden to shown, not frames on screen, so a repeated request that
        // restarted the panel would raise the number above 1.
        if (w && !waitShown) ++t.waitShows;
        waitShown = w;
        // Only the first sighting is kept; the test on the negative value stops later frames from
        // overwriting it.
        if (t.panelFrame < 0 && m.active(panel)) t.panelFrame = f;
        if (t.freezeFrame < 0 && m.timeScale() == 0.0f) t.freezeFrame = f;
    }
    return t;
}

}  // namespace

TEST(ModeTwoLevels, StartOpensTheLevelAtOnceAndAsksForTheTopRightBanner) {
    for (int level = 13; level <= 18; ++level) {
        SCOPED_TRACE(level);
        ModeTwo m(level);
        ASSERT_TRUE(m.ok) << m.engine.fatalError();
        ASSERT_TRUE(Game_control::instance);
        // levelnum is a zero-based index: stored level 13 becomes 12.
        EXPECT_EQ(m.gc().levelnum, level - 1);
        for (int other = 1; other <= 18; ++other)
            EXPECT_EQ(m.active("Level_" + std::to_string(other)), other == level) << other;
        EXPECT_EQ(m.ads("banner-top-right-show"), 1);
        EXPECT_EQ(m.timeScale(), 1.0f);
        EXPECT_TRUE(m.engine.services().app.screenNeverSleeps);
        EXPECT_FALSE(GameManager::instance);  // the mode One rig stays asleep
        const bool cutscene = level == 13;
        EXPECT_EQ(m.active("CutScene12"), cutscene);
        EXPECT_EQ(m.active("Controlling"), !cutscene);
        EXPECT_EQ(m.active("RC_cam"), !cutscene);
        // The remote-control camera comes on a moment after the start.
        Camera& cam = *m.object("ModeTwo/RC_cam").getComponent<Camera>();
        // The component's own flag is read, not its visibility. On level 13 the RC_cam object is
        // still hidden by the cutscene, yet its Camera is enabled after one frame as well.
        EXPECT_FALSE(cam.enabled());
        m.frames(1);
        EXPECT_TRUE(cam.enabled());
    }
}

TEST(ModeTwoLevels, LevelThirteenGivesControlAfterItsCutscene) {
    ModeTwo m(13);
    struct Step {
        int frame;  // since the start, at 60 fps
        bool overlay, cutscene, controls, camera, crane;
    };
    // Each change is bracketed by the frame before it. Control arrives at frame 750 behind the
    // black overlay, the crane follows six frames later, and the overlay clears at frame 780.
    const Step steps[] = {
        {749, false, true, false, false, false},                                         // 12.48 s
        {750, true, false, true, true, false},                                           // 12.5 s
        {755, true, false, true, true, false},   {756, true, false, true, true, true},   // 12.6 s
        {779, true, false, true, true, true},    {780, false, false, true, true, true},  // 13.0 s
    };
    int at = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.frame);
        // Steps only the frames since the previous row, so rows must stay in rising order.
        m.frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(m.active("Black_Screen_New"), s.overlay);
        EXPECT_EQ(m.active("CutScene12"), s.cutscene);
        EXPECT_EQ(m.active("Controlling"), s.controls);
        EXPECT_EQ(m.active("RC_cam"), s.camera);
        EXPECT_EQ(m.active("Crane_Model_Mode2"), s.crane);
    }
}

TEST(ModeTwoLevels, WinFailAndPauseShowTheirPanelAfterTheAdWaitThenFreeze) {
    struct Case {
        const char* what;
        const char* panel;
        bool audioPaused;
        std::function<void(Game_control&)> request;
        int againEvery;   // repeat the request every N frames (0: once)
        int againBefore;  // … while the frame number is below this
    };
    // The "every frame" cases repeat the request up to frame 239, past the panel at 180 and the
    // freeze at 198, so they also cover requests made while time stands still. The second pause
    // case repeats at frames 30, 60 and so on to 150, all inside the wait.
    const Case cases[] = {
        {"Win once", "Win_Panel", false, [](Game_control& g) { g.Win(); }, 0, 0},
        {"Win every frame", "Win_Panel", false, [](Game_control& g) { g.Win(); }, 1, 240},
        {"Fail once", "Failed_Panel", true, [](Game_control& g) { g.Fail(); }, 0, 0},
        {"Fail every frame", "Failed_Panel", true, [](Game_control& g) { g.Fail(); }, 1, 240},
        {"Pause", "Pause_Panel", false, [](Game_control& g) { g.GM_Function("Pause"); }, 0, 0},
        {"Pause pressed again in the wait", "Pause_Panel", false, [](Game_control& g) { g.GM_Function("Pause"); }, 30,
         180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeTwo m(15);
        m.frames(30);
        Game_control& g = m.gc();
        // againEvery is tested first, which also keeps the remainder from dividing by zero in the
        // cases that ask once.
        auto again = [&](int f) {
            if (c.againEvery && f < c.againBefore && f % c.againEvery == 0) c.request(g);
        };
        const AdWaitTimes t = watch(
            m, c.panel, [&] { c.request(g); }, again, 240);
        // The frame is the same for single and repeated requests, so a repeat neither restarts nor
        // shortens the wait.
        EXPECT_EQ(t.panelFrame, 180);   // 3 s after the first request
        EXPECT_EQ(t.freezeFrame, 198);  // 0.3 s after the panel
        EXPECT_EQ(t.waitShows, 1);
        EXPECT_FALSE(m.active("Loading_Ads_Wait"));
        // Only Fail leaves the audio paused; Win and Pause freeze time but leave this flag alone.
        EXPECT_EQ(m.engine.services().audio.paused, c.audioPaused);
        EXPECT_EQ(m.ads("banner-top-right-hide"), 2);  // the controller's, then the wait panel's
        EXPECT_EQ(m.ads("interstitial"), 1);           // the wait panel's, half a second in
        EXPECT_FALSE(m.engine.services().ads->topRightShown());
    }
}

TEST(ModeTwoLevels, ResumeReleasesTimeAndBringsTheBannerBack) {
    ModeTwo m(16);
    m.gc().GM_Function("Pause");
    // 3.3 s is 198 frames, the 3 s wait plus the 0.3 s before the freeze, so time has just stopped
    // here.
    m.seconds(3.3f);
    ASSERT_EQ(m.timeScale(), 0.0f);
    const double frozenAt = m.engine.time().time;
    m.seconds(5);
    // Exact equality holds because a time scale of 0 adds nothing to game time, however many
    // frames pass.
    EXPECT_EQ(m.engine.time().time, frozenAt);
    m.gc().GM_Function("Resume");
    EXPECT_FALSE(m.active("Pause_Panel"));
    EXPECT_EQ(m.timeScale(), 1.0f);
    // The first show came from the level's start and the second from Resume.
    EXPECT_EQ(m.ads("banner-top-right-show"), 2);
    EXPECT_TRUE(m.engine.services().ads->topRightShown());
    m.seconds(1);
    // The bound is 0.9 and not 1 so that rounding in the summed frame times cannot fail the check.
    EXPECT_GT(m.engine.time().time, frozenAt + 0.9);
    // A new pause goes through the whole wait again.
    m.gc().GM_Function("Pause");
    EXPECT_TRUE(m.active("Loading_Ads_Wait"));
    m.seconds(3);
    EXPECT_TRUE(m.active("Pause_Panel"));
}

TEST(ModeTwoLevels, WinUnlocksTheLevelAfterTheOneChosenInTheMenu) {
    struct Case {
        int stored, menu;  // "Level_No" and Menu.levelnum
        const char* key;   // the key the win sets to 1
    };
    // The key is the menu's level plus one. In the last row the stored level is 15 but the menu's
    // is 14, so the win sets LevelUnlocked15 and not 16. Level 18 still writes a key for 19, since
    // nothing caps it at the last level.
    const Case cases[] = {{13, 13, "LevelUnlocked14"},
                          {17, 17, "LevelUnlocked18"},
                          {18, 18, "LevelUnlocked19"},
                          {15, 14, "LevelUnlocked15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ModeTwo m(c.stored, c.menu);
        EXPECT_EQ(m.pref(c.key), 0);
        m.gc().Win();
        EXPECT_EQ(m.pref(c.key), 1);
    }
    // An unlock that is already there is left alone; a second win writes nothing.
    ModeTwo m(14);
    // A value of 2 tells "left alone" apart from "written again", which would leave 1.
    m.engine.prefs().setInt("LevelUnlocked15", 2);
    m.gc().Win();
    EXPECT_EQ(m.pref("LevelUnlocked15"), 2);
    // Clearing the key removes the protection an existing value gives, so the key staying 0 shows
    // that the controller itself remembers it has already won.
    m.engine.prefs().setInt("LevelUnlocked15", 0);
    m.gc().Win();
    EXPECT_EQ(m.pref("LevelUnlocked15"), 0);
}

TEST(ModeTwoLevels, NextRestartAndMenuLeaveTheScene) {
    {
        ModeTwo m(14);
        m.gc().Win();
        // The panel must be up before its button can be clicked. By now time is frozen as well, so
        // the click also shows that buttons work at time scale 0.
        m.seconds(3.3f);
        ASSERT_TRUE(m.click("Next"));
        EXPECT_EQ(m.pref("IsNext"), 1);
        // A second Prefs reads the file from disk, so it sees only what has been saved and not
        // values that exist just in the engine's memory.
        Prefs onDisk(m.engine.log());
        onDisk.open(m.data.path / "progress.json");
        EXPECT_EQ(onDisk.getInt("IsNext"), 1);  // saved before the scene changes
        EXPECT_EQ(onDisk.getInt("LevelUnlocked15"), 1);
        m.frames(1);
        EXPECT_EQ(m.scene().name(), "MainMenu");
        // The menu consumed IsNext and moved the stored level from 14 to 15; it then opens the
        // gameplay scene without further input.
        EXPECT_EQ(m.pref("Level_No"), 15);
        m.seconds(6);
        EXPECT_EQ(m.scene().name(), "GamePlay");
        EXPECT_EQ(m.gc().levelnum, 14);
        EXPECT_TRUE(m.active("Level_15"));
    }
    {
        ModeTwo m(16);
        m.gc().Win();
        m.seconds(3.3f);
        ASSERT_TRUE(m.click("Restart"));
        m.frames(1);
        EXPECT_EQ(m.scene().name(), "GamePlay");
        // The win had frozen time, so a restart has to set the scale back to 1 or the reloaded
        // level would stand still.
        EXPECT_EQ(m.timeScale(), 1.0f);
        EXPECT_TRUE(m.active("Level_16"));
        EXPECT_FALSE(m.active("Win_Panel"));
        EXPECT_FALSE(m.gc().winDone);
        m.gc().Win();  // a fresh controller wins again
        EXPECT_TRUE(m.active("Loading_Ads_Wait"));
        m.seconds(3.3f);
        ASSERT_TRUE(m.click("Menu"));
        m.frames(1);
        EXPECT_EQ(m.scene().name(), "MainMenu");
    }
}

TEST(ModeTwoLevels, TheBlackOverlayGoesPointEightSecondsAfterBlackPanelFun) {
    ModeTwo m(17);
    // The overlay is shown by hand because Black_Panel_Fun only takes it away: 0.8 s is 48 frames,
    // so it is still there after 47.
    m.object("ModeTwo/Canvas/Black_Screen").setActive(true);
    m.gc().Black_Panel_Fun();
    m.frames(47);
    EXPECT_TRUE(m.active("Black_Screen"));
    m.frames(1);
    EXPECT_FALSE(m.active("Black_Screen"));
}

TEST(ModeTwoLevels, TheTaskButtonsStartHiddenAndAreTheControllersFields) {
    ModeTwo m(15);
    Game_control& g = m.gc();
    // Each entry points at the controller's own field, so the loop checks the reference wired in
    // the scene and not merely that an object of that name exists.
    const std::pair<const char*, Ref<Object>*> buttons[] = {{"Drill_Control_Btn", &g.Drill_Control_Btn},
                                                            {"Crane_Control_Btn", &g.Crane_Control_Btn},
                                                            {"Dump_Btn", &g.Dump_Btn},
                                                            {"Controll_btn", &g.Controll_btn},
                                                            {"Hook_Crane_Controll", &g.Hook_Crane_Controll},
                                                            {"JCR_Btn_control", &g.JCR_Btn_control},
                                                            {"Water_Btn", &g.Water_Btn},
                                                            {"Mixer_Btn", &g.Mixer_Btn},
                                                            {"Road_spray_btn_icon", &g.Road_spray_btn_icon}};
    for (const auto& [name, field] : buttons) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(*field);
        EXPECT_EQ((*field)->name, name);
        EXPECT_FALSE((*field)->activeInHierarchy());
    }
}

// Both controllers on their own, in a scene without the bootstrap: a stored level that is
// not a level sends the player back to the menu with one line, and nothing else is touched.
TEST(LevelControllers, AloneEachReturnsToTheMenuFromALevelThatDoesNotExist) {
    struct Case {
        bool modeTwo;
        int stored;
    };
    for (const Case& c : {Case{true, 0}, Case{true, 19}, Case{false, 0}, Case{false, 25}}) {
        SCOPED_TRACE(testing::Message() << (c.modeTwo ? "Game_control " : "GameManager ") << c.stored);
        TestWorld w({}, 2);
        // The names follow the order of the builders, so "GamePlay" at index 1 runs builders[1],
        // and the controller can ask for "MainMenu" by name.
        w.engine.scenes().setBuildList({{"MainMenu", ""}, {"GamePlay", ""}});
        w.builders[1] = [&](Scene& s) {
            Object& o = s.createObject("Controller");
            if (c.modeTwo) o.addComponent<Game_control>();
            else o.addComponent<GameManager>();
        };
        w.engine.prefs().setInt("Level_No", c.stored);
        w.engine.scenes().loadScene("GamePlay");
        // This frame loads the scene and starts the controller, which logs and asks for the menu.
        // The change itself takes effect in the next frame, so the scene is still GamePlay here.
        w.frames(1);
        ASSERT_EQ(w.scene().name(), "GamePlay");
        const std::string who = c.modeTwo ? "Game_control" : "GameManager";
        EXPECT_EQ(w.engine.log().count(who + ": stored level " + std::to_string(c.stored) +
                                       " is not a level; back to the menu"),
                  1);
        // No banner was requested, so the controller stopped before the rest of its start.
        EXPECT_EQ(w.engine.services().ads->count("banner-top-right-show"), 0);
        w.frames(1);
        EXPECT_EQ(w.scene().name(), "MainMenu");
    }
}

TEST(LevelControllers, AModeTwoControllerWithoutItsSceneDataDoesNotFault) {
    TestWorld w({}, 2);
    Game_control* g = nullptr;
    w.builders[1] = [&](Scene& s) {
        // Both gaps are deliberate: a camera object without its component, and a controller whose
        // Levels list is empty. Each one must cost a single log line and nothing more.
        Object& cam = s.createObject("RC_cam");  // no Camera on it
        g = &s.createObject("Game_control").addComponent<Game_control>();
        g->RC_cam = &cam;
    };
    w.engine.prefs().setInt("Level_No", 13);
    w.engine.scenes().loadScene(1);
    w.frames(2);
    EXPECT_EQ(w.engine.log().count("Game_control: no level root in Levels for level 13"), 1);
    EXPECT_EQ(w.engine.log().count("Game_control: RC_cam RC_cam has no Camera to enable"), 1);
    for (int i = 0; i < 5; ++i) g->Win();
    g->GM_Function("Pause");
    g->GM_Function("Unknown");
    g->Black_Panel_Fun();
    // Far longer than the 3.3 s from request to freeze, so the delayed steps meet the empty
    // references too. The time scale of 0 shows that the freeze comes even with no panel to show.
    w.seconds(14);
    EXPECT_EQ(w.engine.time().timeScale, 0.0f);

    w.engine.scenes().loadScene(0);
    w.frames(1);
    EXPECT_FALSE(Game_control::instance);  // task components find it empty, never dangling
}
