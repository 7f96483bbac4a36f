// Result and pause panels cover the control sets: drawn over them, taking their touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game_fixture.h"
#include "level/game_manager.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widget.h"
#include "shell/menu.h"

namespace {

struct OnFoot : GameFixture {
    explicit OnFoot(int number) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", number);
        engine.prefs().save();
        Menu::levelnum = number;
        ok = boot(2);
    }
    bool ok = false;
};

// Where `o` comes in the draw order (-1: not drawn).
long drawIndex(Scene& scene, const Object& o) {
    const auto order = widgetObjectsInDrawOrder(scene);
    const auto it = std::find(order.begin(), order.end(), &o);
    return it == order.end() ? -1 : it - order.begin();
}

}  // namespace

// On the walking levels the controller shows the machine controls with each panel; they must
// stay under the panel, dimmed by its backdrop and out of reach of a touch.
TEST(PanelCover, PausedWonAndFailedPanelsCoverTheMachineControlsOnFootLevels) {
    struct Case {
        int level;
        const char* panel;
        void (*open)(GameManager&);
    };
    const Case cases[] = {
        {1, "ModeOne/Canvas/Pause_Panel", [](GameManager& gm) { gm.GM_Function("Pause"); }},
        {9, "ModeOne/Canvas/Pause_Panel", [](GameManager& gm) { gm.GM_Function("Pause"); }},
        {9, "ModeOne/Canvas/Win_Panel", [](GameManager& gm) { gm.Win(); }},
        {1, "ModeOne/Canvas/Fail_Panel", [](GameManager& gm) { gm.Fail(); }},
    };
    for (const Case& c : cases) {
        OnFoot g(c.level);
        ASSERT_TRUE(g.ok);
        g.frames(2);
        GameManager::instance->GM_Function("Skip_CutScene");
        GameManager::instance->GM_Function("Got_It");
        g.frames(2);
        c.open(*GameManager::instance);
        g.frames(1);
        Object& panel = g.object(c.panel);
        ASSERT_TRUE(panel.activeInHierarchy()) << c.panel;
        Object& controls = g.object("Controls/controlsBtns");
        ASSERT_TRUE(controls.activeInHierarchy()) << c.level << " " << c.panel << ": the controller shows them";
        int checked = 0;
        std::function<void(Object&)> visit = [&](Object& o) {
            for (Object* child : o.children()) visit(*child);
            auto* w = o.getComponent<Widget>();
            if (!w || !o.activeInHierarchy() || !w->handlesPointer()) return;
            ++checked;
            EXPECT_LT(drawIndex(g.scene(), o), drawIndex(g.scene(), panel)) << c.panel << " over " << o.path();
            EXPECT_NE(UiInput::hitTest(g.scene(), w->centre()), w) << c.panel << ": " << o.path() << " takes a touch";
        };
        visit(controls);
        EXPECT_GT(checked, 0) << "no machine controls found";
    }
}
