// Level buttons: pressable as the stored unlock key says, read once when the button first starts.
#include <gtest/gtest.h>

#include <optional>

#include "game_fixture.h"
#include "platform/ui/button.h"
#include "shell/level_unlocked.h"
#include "shell/menu.h"
#include "shell/progress.h"
#include "test_world.h"

namespace {

// A level button on a panel, with an optional stored value, as the scene left it.
struct OneButton {
    // The stored value goes in before the button exists, because LevelUnlocked reads it once at
    // its start. With stored empty, no key is written, which is a different case from a stored 0.
    OneButton(const std::string& name, std::optional<int> stored, bool sceneInteractable, bool panelShown = true)
        : world([=, this](Scene& s) {
              if (stored) s.engine().prefs().setInt("LevelUnlocked" + name, *stored);
              panel = &s.createObject("Level_Selection");
              panel->setActive(panelShown);
              Object& o = s.createObject(name, panel);
              button = &o.addComponent<Button>();
              button->interactable = sceneInteractable;
              unlocked = &o.addComponent<LevelUnlocked>();
          }) {}
    Object* panel = nullptr;
    Button* button = nullptr;
    LevelUnlocked* unlocked = nullptr;
    TestWorld world;
};

}  // namespace

TEST(LevelUnlocked, TheStoredValueDecidesAndAnyOtherValueKeepsTheScenesState) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool sceneInteractable;
        bool pressable;
    };
    // 1 opens and 0 locks whatever the scene said. A missing value locks too, even where the scene
    // had the button on. With 2 or -1 the scene's state stands, so 2 gives false for one row and
    // true for the other.
    const Case cases[] = {
        {"5", 1, false, true}, {"5", 0, true, false},   {"5", std::nullopt, true, false}, {"5", 2, false, false},
        {"5", 2, true, true},  {"5", -1, false, false}, {"18", 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored " + (c.stored ? std::to_string(*c.stored) : "none"));
        OneButton b(c.name, c.stored, c.sceneInteractable);
        EXPECT_EQ(b.button->interactable, c.pressable);
        EXPECT_EQ(b.unlocked->LevelNumber, std::stoi(c.name));
        EXPECT_EQ(b.button->click(), c.pressable);
    }
}

// "05" shows that the name must be the plain form of the number: it would convert to 5, yet it is
// refused like the rest. The scene leaves the button pressable here, so the lock has to come from
// LevelUnlocked.
TEST(LevelUnlocked, AButtonNotNamedByALevelNumberIsLoggedAndStaysLocked) {
    for (const char* name : {"Level 5", "05", "", "-3"}) {
        SCOPED_TRACE(name);
        OneButton b(name, 1, true);  // even a stored 1 under that odd name opens nothing
        EXPECT_FALSE(b.button->interactable);
        EXPECT_EQ(b.unlocked->LevelNumber, 0);
        EXPECT_EQ(b.world.engine.log().count(std::string("LevelUnlocked: button \"") + name +
                                             "\" is not named by a level number; left locked"),
                  1);
    }
}

TEST(LevelUnlocked, ReadsTheStoreWhenItsPanelIsFirstShownAndNotAgain) {
    OneButton b("7", std::nullopt, false, /*panelShown=*/false);
    b.world.engine.prefs().setInt("LevelUnlocked7", 1);  // written while the panel is still hidden
    b.world.frames(1);
    b.panel->setActive(true);
    b.world.frames(1);
    EXPECT_TRUE(b.button->interactable);

    // This change goes unread: hiding and showing the panel does not start the component a second
    // time.
    b.world.engine.prefs().setInt("LevelUnlocked7", 0);
    b.panel->setActive(false);
    b.panel->setActive(true);
    b.world.frames(1);
    EXPECT_TRUE(b.button->interactable) << "the check runs once per load of the menu";
}

struct MenuButtons : ::testing::Test, GameFixture {
    // Meaningful only after the button has started; until then it gives the state the scene set.
    bool pressable(int level) { return object(std::to_string(level)).getComponent<Button>()->interactable; }
    // Shows both level panels, as "One" and "Two" would, so every button has started.
    void showLevelPanels() {
        object("Canvas/Level_Selection").setActive(true);
        object("Canvas/Level_Selection_2").setActive(true);
        frames(1);
    }
};

TEST_F(MenuButtons, AFreshStoreOpensOnlyTheFirstLevelOfEachMode) {
    ASSERT_TRUE(boot(1));
    showLevelPanels();
    for (int level = 1; level <= 18; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(object(std::to_string(level)).getComponent<LevelUnlocked>());
        // Level 13 is the first of the second mode, so it opens together with level 1.
        EXPECT_EQ(pressable(level), level == 1 || level == 13);
        EXPECT_TRUE(object(std::to_string(level)).getComponent<Button>()->showsLock)
            << "a locked one draws its padlock";
    }
}

TEST_F(MenuButtons, AWinOpensTheNextButtonOnTheNextVisitOfTheMenu) {
    ASSERT_TRUE(boot(1));
    Menu::levelnum = 4;
    progress::unlockAfterWin(engine.prefs(), 4);  // what a win on level 4 leaves in the store
    // The buttons read the store once, so the scene has to be built again for the new unlock to
    // show. The frame after this lets the requested load happen before the panels are looked up.
    engine.scenes().loadScene("MainMenu");
    frames(1);
    showLevelPanels();
    EXPECT_TRUE(pressable(5));
    EXPECT_FALSE(pressable(6));
}
