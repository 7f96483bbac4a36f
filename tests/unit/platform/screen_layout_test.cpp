#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_layout.h"
#include "platform/ui/text.h"
#include "test_world.h"

namespace {

// Controls designed on the 1920×1080 canvas, laid out on screens of other shapes.
TEST(ScreenLayout, EachControlKeepsToTheEdgesItSitsNearest) {
    struct Case {
        const char* what;
        glm::vec2 window;
        glm::vec4 safe;  // window points
        glm::vec4 design, placed;
    };
    const Case cases[] = {
        {"16:9 changes nothing", {1280, 720}, {}, {40, 860, 200, 200}, {40, 860, 200, 200}},
        {"bottom-left stays under the left thumb", {2400, 1080}, {}, {40, 860, 200, 200}, {40, 860, 200, 200}},
        {"bottom-right keeps its distance to the right edge",
         {2400, 1080},
         {},
         {1680, 860, 200, 200},
         {2160, 860, 200, 200}},
        {"the middle stays in the middle", {2400, 1080}, {}, {860, 400, 200, 100}, {1100, 400, 200, 100}},
        {"a full-width panel stretches", {2400, 1080}, {}, {0, 0, 1920, 1080}, {0, 0, 2400, 1080}},
        {"portrait: the bottom row goes to the bottom",
         {1080, 2400},
         {},
         {40, 860, 200, 200},
         {40, 860 + 3186.67f, 200, 200}},
        {"a notch on the left pushes the control in",
         {2400, 1080},
         {90, 0, 0, 0},
         {40, 860, 200, 200},
         {90, 860, 200, 200}},
        {"rounded corners on the right pull it in",
         {2400, 1080},
         {0, 0, 60, 0},
         {1700, 860, 200, 200},
         {2140, 860, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScreenShape screen = shapeForWindow(c.window, 0.0f, c.safe);
        const glm::vec4 r = placeRect(c.design, screen, true);
        EXPECT_NEAR(r.x, c.placed.x, 0.1f);
        EXPECT_NEAR(r.y, c.placed.y, 0.1f);
        EXPECT_NEAR(r.z, c.placed.z, 0.1f);
        EXPECT_NEAR(r.w, c.placed.w, 0.1f);
    }
}

TEST(ScreenLayout, TouchTargetsGrowToNineMillimetres) {
    // 1280×720 at 4 px/mm: a 9 mm target is 36 px, 54 canvas units at scale 2/3.
    const ScreenShape screen = shapeForWindow({1280, 720}, 4.0f, glm::vec4(0.0f));
    const glm::vec4 small = placeRect({100, 100, 30, 30}, screen, true);
    EXPECT_NEAR(small.z, 54.0f, 0.01f);
    EXPECT_NEAR(small.x, 88.0f, 0.01f) << "it grows about its centre";
    EXPECT_NEAR(placeRect({100, 100, 30, 30}, screen, false).z, 30.0f, 0.01f) << "a label does not grow";
}

// A grid of buttons moves as one block; a button's label moves with its button; two groups
// far apart (the corners) each keep to their own edge.
TEST(ScreenLayout, BlocksMoveTogetherAndChildrenFollowTheirControl) {
    Button *one = nullptr, *six = nullptr, *left = nullptr, *right = nullptr, *workFirst = nullptr;
    Image* label = nullptr;
    TestWorld world{[&](Scene& s) {
        Object& panel = s.createObject("Panel");
        panel.addComponent<Image>().rect = {0, 0, 1920, 1080};
        for (int i = 0; i < 6; ++i) {
            Object& b = s.createObject("Level" + std::to_string(i + 1), &panel);
            Button& button = b.addComponent<Button>();
            button.rect = {300.0f + 230.0f * static_cast<float>(i), 300, 200, 150};
            if (i == 0) one = &button;
            if (i == 5) six = &button;
        }
        Object& text = s.createObject("Label", &one->object());
        label = &text.addComponent<Image>();
        label->rect = {310, 310, 180, 130};
        left = &s.createObject("Left", &panel).addComponent<Button>();
        left->rect = {40, 860, 200, 200};
        right = &s.createObject("Right", &panel).addComponent<Button>();
        right->rect = {1680, 860, 200, 200};
        // A work panel from the middle to the right edge: its centre is in the middle third,
        // but it keeps to the right edge it reaches.
        Object& work = s.createObject("Work", &panel);
        for (int i = 0; i < 6; ++i) {
            Button& button = s.createObject("Joint" + std::to_string(i), &work).addComponent<Button>();
            button.rect = {560.0f + 220.0f * static_cast<float>(i), 40, 200, 60};
            if (i == 0) workFirst = &button;
        }
    }};
    layOutScene(*world.engine.activeScene(), shapeForWindow({2400, 1080}, 0.0f, glm::vec4(0.0f)));
    const float shift = 240.0f;  // half of the 480 spare canvas units
    EXPECT_NEAR(one->placed().x, 300.0f + shift, 0.1f);
    EXPECT_NEAR(six->placed().x, 300.0f + 5 * 230.0f + shift, 0.1f) << "the grid keeps its gaps";
    EXPECT_NEAR(label->placed().x, 310.0f + shift, 0.1f) << "the label stays on its button";
    EXPECT_NEAR(left->placed().x, 40.0f, 0.1f);
    EXPECT_NEAR(right->placed().x, 1680.0f + 2 * shift, 0.1f);
    EXPECT_NEAR(workFirst->placed().x, 560.0f + 2 * shift, 0.1f) << "a panel reaching the right edge keeps to it";
}

// The player's control size and left-handed settings move the control sets (bottom layer),
// never the panels over them; a block grows about the corner it keeps to, its labels with it.
TEST(ScreenLayout, ControlSettingsScaleAndMirrorTheControlSetsOnly) {
    Button *gas = nullptr, *brake = nullptr, *resume = nullptr;
    Image* gasLabel = nullptr;
    Text* hud = nullptr;
    TestWorld world{[&](Scene& s) {
        brake = &s.createObject("Brake").addComponent<Button>();
        brake->rect = {1480, 860, 180, 180};
        gas = &s.createObject("Gas").addComponent<Button>();
        gas->rect = {1700, 860, 180, 180};
        gasLabel = &s.createObject("Label", &gas->object()).addComponent<Image>();
        gasLabel->rect = {1720, 880, 140, 140};
        hud = &s.createObject("Hud").addComponent<Text>();
        hud->rect = {20, 20, 200, 40};
        Object& panel = s.createObject("Pause_Panel");
        Image& backdrop = panel.addComponent<Image>();
        backdrop.rect = {0, 0, 1920, 1080};
        backdrop.layer = 1;
        resume = &s.createObject("Resume", &panel).addComponent<Button>();
        resume->rect = {760, 440, 400, 150};
    }};
    struct Case {
        const char* what;
        float scale;
        bool mirror;
        glm::vec4 gas, brake, gasLabel, hud;
    };
    const Case cases[] = {
        {"nothing asked: as designed",
         1.0f,
         false,
         {1700, 860, 180, 180},
         {1480, 860, 180, 180},
         {1720, 880, 140, 140},
         {20, 20, 200, 40}},
        // Anchored at the block's bottom-right corner (1880, 1040).
        {"larger", 1.2f, false, {1664, 824, 216, 216}, {1400, 824, 216, 216}, {1688, 848, 168, 168}, {20, 20, 200, 40}},
        {"smaller",
         0.8f,
         false,
         {1736, 896, 144, 144},
         {1560, 896, 144, 144},
         {1752, 912, 112, 112},
         {20, 20, 200, 40}},
        // Left-handed: each block moves across whole, so the brake stays left of the gas.
        {"left-handed",
         1.0f,
         true,
         {260, 860, 180, 180},
         {40, 860, 180, 180},
         {280, 880, 140, 140},
         {1700, 20, 200, 40}},
        {"both", 1.2f, true, {304, 824, 216, 216}, {40, 824, 216, 216}, {328, 848, 168, 168}, {1700, 20, 200, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenShape screen = shapeForWindow({1920, 1080}, 0.0f, glm::vec4(0.0f));
        screen.controlScale = c.scale;
        screen.mirrorControls = c.mirror;
        layOutScene(*world.engine.activeScene(), screen);
        for (auto [got, want] : {std::pair{gas->placed(), c.gas},
                                 {brake->placed(), c.brake},
                                 {gasLabel->placed(), c.gasLabel},
                                 {hud->placed(), c.hud}}) {
            EXPECT_NEAR(got.x, want.x, 0.1f);
            EXPECT_NEAR(got.y, want.y, 0.1f);
            EXPECT_NEAR(got.z, want.z, 0.1f);
            EXPECT_NEAR(got.w, want.w, 0.1f);
        }
        EXPECT_EQ(resume->placed(), glm::vec4(760, 440, 400, 150)) << "a panel's button stays put";
    }
}

}  // namespace

// The layout keeps which objects carry widgets from one frame to the next: a panel switched
// on, or a control added while playing, must still be placed at the very next layout.
TEST(ScreenLayout, WidgetsShownOrAddedInPlayArePlacedAtTheNextLayout) {
    Object *panel = nullptr, *plain = nullptr;
    Button* hidden = nullptr;
    TestWorld world{[&](Scene& s) {
        s.createObject("Backdrop").addComponent<Image>().rect = {0, 0, 1920, 1080};
        plain = &s.createObject("Plain");
        panel = &s.createObject("Panel");
        hidden = &panel->addComponent<Button>();
        hidden->rect = {1680, 860, 200, 200};
        panel->setActive(false);
    }};
    Scene& scene = *world.engine.activeScene();
    const ScreenShape wide = shapeForWindow({2400, 1080}, 0.0f, glm::vec4(0.0f));
    layOutScene(scene, wide);
    panel->setActive(true);
    layOutScene(scene, wide);
    EXPECT_NEAR(hidden->placed().x, 1680.0f + 480.0f, 0.1f) << "the panel shown keeps to the right edge";

    Button& added = scene.createObject("Added").addComponent<Button>();
    added.rect = {1680, 40, 200, 200};
    layOutScene(scene, wide);
    EXPECT_NEAR(added.placed().x, 1680.0f + 480.0f, 0.1f);
    // An object that had no widget gets one.
    Button& later = plain->addComponent<Button>();
    later.rect = {1700, 40, 100, 100};
    layOutScene(scene, wide);
    EXPECT_NEAR(later.placed().x, 1700.0f + 480.0f, 0.1f);
}
