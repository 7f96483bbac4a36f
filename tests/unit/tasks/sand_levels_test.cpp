// The sand, loader and ballast levels on their real content: what a player meets first.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/placement.h"
#include "shell/menu.h"
#include "world/parking.h"

namespace {

struct Opened : GameFixture {
    // The level number goes into the saved preferences and into Menu::levelnum before boot, since
    // the scene picks its content while it loads. The && means the button is clicked only if the
    // boot succeeded, and callers must assert ok first.
    explicit Opened(int number) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", number);
        engine.prefs().save();
        Menu::levelnum = number;
        ok = boot(2) && click("Got_It");
        frames(2);
    }
    // Counts the objects of `tag` in the level root, and those whose renderer is drawn.
    std::pair<int, int> drawn(const std::string& root, const std::string& tag) {
        int all = 0, shown = 0;
        scene().forEachObject([&](Object& o) {
            // The trailing slash in the prefix keeps levels apart: "Levels/Level_1/" does not
            // match a path under "Levels/Level_12/". Inactive objects are skipped, so the count
            // covers what is live at the start.
            if (!o.compareTag(tag) || !o.activeInHierarchy() || o.path().rfind("Levels/" + root + "/", 0) != 0) return;
            ++all;
            // An object without a renderer counts towards the total but not as drawn.
            if (auto* r = o.getComponent<MeshRenderer>(); r && r->enabled()) ++shown;
        });
        return {all, shown};
    }
    bool ok = false;
};

}  // namespace

TEST(SandLevels, PilesShowOnlyWhereTheyAreDumpedOrRolled) {
    struct Case {
        int level;
        const char* tag;
        int count, drawnAtStart;
    };
    // Both numbers matter: the total shows that the content is there at all, so 0 drawn cannot
    // pass just because the tag is missing.
    const Case table[] = {
        {4, "SandDump", 8, 0},    // the dump spots: their piles appear with the dump
        {5, "SandDump", 12, 12},  // the piles to roll
        {5, "SandDump1", 12, 0},  // the flat layers under them
        {12, "stonefall", 4, 4},  // the drop spot markers
    };
    for (const Case& c : table) {
        Opened g(c.level);
        ASSERT_TRUE(g.ok) << c.level << ": " << g.engine.fatalError();
        const auto [all, shown] = g.drawn("Level_" + std::to_string(c.level), c.tag);
        EXPECT_EQ(all, c.count) << c.level << " " << c.tag;
        EXPECT_EQ(shown, c.drawnAtStart) << c.level << " " << c.tag;
    }
}

TEST(SandLevels, EachMachineParksInItsBayAndLeavesIt) {
    struct Case {
        int level;
        const char *machine, *bay, *elsewhere;
        bool (*parked)();
    };
    // Lambdas without captures convert to plain function pointers, so each flag is read when
    // parked() is called and not when the table is built.
    const Case table[] = {
        {4, "Dumper_Truck", "Finish_Bay", "Spot_1", [] { return parkingPoint1::parkOk; }},
        {5, "Roller", "Finish_Bay", "Pile_1", [] { return parkingPoint2::parkOk; }},
        {7, "Front_Loader", "Finish_Bay", "Gantry_Stop", [] { return parkingPoint3::parkOk; }},
        {12, "Dumper_Truck", "Parking", "Drop_1", [] { return parkingPoint::parkOk; }},
    };
    for (const Case& c : table) {
        Opened g(c.level);
        ASSERT_TRUE(g.ok) << c.level;
        const std::string root = "Levels/Level_" + std::to_string(c.level) + "/";
        Object& machine = g.object(root + c.machine);
        EXPECT_FALSE(c.parked()) << c.level;
        ASSERT_TRUE(placeOverlapping(machine, g.object(root + c.bay))) << c.level;
        // A few frames let the physics notice the new overlap before the flag is read.
        g.frames(3);
        EXPECT_TRUE(c.parked()) << c.level << ": the machine's body is the vehicle, under the level root";
        // Moving the machine onto another object takes it out of the bay, which must clear the
        // flag again. front() needs at least one object of that name in the scene.
        ASSERT_TRUE(placeOverlapping(machine, *g.scene().findAllNamed(c.elsewhere).front())) << c.level;
        g.frames(3);
        EXPECT_FALSE(c.parked()) << c.level;
    }
}
