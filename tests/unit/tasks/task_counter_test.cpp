// TaskCounter: the label follows the count it reads on the very frame it changes, however the
// tiles change (sprayed, hidden, retagged, added).
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/text.h"
#include "task_scene.h"
#include "tasks/task_counter.h"

using namespace tasktest;

namespace {

// Four rock tiles and one untagged slab under Tiles; the label counts the sprayed tiles.
struct Tunnel {
    // Declared ahead of world because the scene builder runs inside world's constructor and fills
    // these three. Declared after it, their nullptr initialisers would run last and wipe what the
    // builder stored.
    Object* tiles = nullptr;
    Object* slab = nullptr;
    Text* label = nullptr;
    TestWorld world{[this](Scene& s) {
        tiles = &object(s, "Tiles");
        for (int i = 1; i <= 4; ++i) touch(s, "Tile_" + std::to_string(i), "Tile", false, tiles);
        slab = &touch(s, "Slab", "Rock", false, tiles).object();
        Object& o = object(s, "Counter");
        label = &o.addComponent<Text>();
        auto& counter = o.addComponent<TaskCounter>();
        counter.what = "sprayed";
        counter.Task = tiles;
    }};
    // Tiles are numbered from 1 as in their names, so tile(1) is child 0 of Tiles.
    Object& tile(int n) const { return *tiles->child(static_cast<size_t>(n - 1)); }
    // Spraying is stood for by a disabled collider; the object itself stays active.
    static void spray(Object& o) { o.getComponent<Collider>()->setEnabled(false); }
};

TEST(TaskCounter, TheSprayedCountFollowsEveryChangeOfTheTilesOnTheFrameItHappens) {
    Tunnel t;
    t.world.frames(1);
    EXPECT_EQ(t.label->text, "0 of 4 tiles sprayed");
    struct Step {
        const char* what;
        std::function<void(Tunnel&)> change;
        const char* shown;
    };
    // Each step starts from what the one before left, so the order fixes the numbers. At 3 of 4,
    // the retagged slab raises only the total (3 of 5), retagging sprayed tile 1 lowers both (2 of
    // 4), and Tile_5, added with its collider off, raises both (3 of 5).
    const Step steps[] = {
        {"a tile sprayed", [](Tunnel& u) { Tunnel::spray(u.tile(1)); }, "1 of 4 tiles sprayed"},
        {"nothing changed", [](Tunnel&) {}, "1 of 4 tiles sprayed"},
        {"a hidden tile sprayed",
         [](Tunnel& u) {
             // The frame in between lets the counter run with the tile already hidden, so the
             // spray is a change to an inactive object.
             u.tile(2).setActive(false);
             u.world.frames(1);
             Tunnel::spray(u.tile(2));
         },
         "2 of 4 tiles sprayed"},
        {"a tile sprayed while the whole tunnel is hidden",
         [](Tunnel& u) {
             // Tiles is not shown again, so the remaining steps also run under an inactive parent.
             u.tiles->setActive(false);
             u.world.frames(1);
             Tunnel::spray(u.tile(3));
         },
         "3 of 4 tiles sprayed"},
        {"the slab tagged as a tile", [](Tunnel& u) { u.slab->tag = "Tile"; }, "3 of 5 tiles sprayed"},
        {"a sprayed tile tagged as rock", [](Tunnel& u) { u.tile(1).tag = "Rock"; }, "2 of 4 tiles sprayed"},
        {"a tile added",
         [](Tunnel& u) { touch(u.world.scene(), "Tile_5", "Tile", false, u.tiles).setEnabled(false); },
         "3 of 5 tiles sprayed"},
    };
    for (const Step& step : steps) {
        step.change(t);
        t.world.frames(1);
        EXPECT_EQ(t.label->text, step.shown) << step.what;
    }
}

}  // namespace
