/*
 * Checks that blasts and knocks change only what the view draws, not the scene objects themselves.
 * A small level is built, then each step runs the world one frame and lets the view collect a
 * snapshot. The tests flip an object's active flag between steps and compare drawn items, debris
 * or particle counts before and after.
 */
#include <gtest/gtest.h>

#include "../test_world.h"
#include "platform/core/object.h"
#include "platform/media/mesh_renderer.h"
#include "platform/media/model_parts.h"
#include "platform/media/particle_effect.h"
#include "scene_view.h"

using namespace tw::render;

namespace {

// Debris pieces are drawn with the same kind as the pile's own rocks, so this total covers both.
size_t rocksDrawn(const SceneSnapshot& s) {
    size_t n = 0;
    for (const DrawItem& d : s.items) n += d.kind == PrimitiveKind::Rock;
    return n;
}

// A level with a pile of two rocks under a Debris that listens to a blast effect, and an
// obstacle that puffs when knocked away.
struct Site {
    // Declared ahead of world so that their null initialisers run before the scene lambda can fill
    // them in; the other order would wipe the pointers.
    Object* level = nullptr;
    Object* blast = nullptr;
    Object* obstacle = nullptr;
    TestWorld world{[this](Scene& s) {
        level = &s.createObject("Level");
        Object& pile = s.createObject("Rockfall", level);
        auto& debris = pile.addComponent<Debris>();
        debris.blast = "Exp1";
        debris.pieces = 3;
        for (float x : {-1.0f, 1.0f}) {
            Object& rock = s.createObject("Rock", &pile);
            rock.transform().localPosition = {x, 0.6f, 14.0f};
            rock.addComponent<MeshRenderer>().mesh = "rock";
        }
        blast = &s.createObject("Exp1", level);
        blast->transform().localPosition = {0, 1, 11};
        blast->addComponent<ParticleEffect>().style = "blast";
        // Starts switched off, so a test can first collect the pile whole and then set off the
        // blast by activating it.
        blast->setActive(false);
        obstacle = &s.createObject("Barrier", level);
        obstacle->transform().localPosition = {0, 0.5f, 30};
        obstacle->addComponent<MeshRenderer>();
        obstacle->addComponent<KnockPuff>().count = 6;
    }};
    SceneView view;
    SceneSnapshot shot;
    void step() {
        world.frames(1);
        // Collects after the world's frame, so a flag set before step() already shows in this
        // snapshot.
        view.collect(&world.scene(), 16.0f / 9.0f, 1.0f / 60.0f, 0.0, shot);
    }
};

}  // namespace

TEST(SceneViewEffects, TheBlastBreaksThePileIntoPiecesThatPlayNeverSees) {
    Site s;
    s.step();
    EXPECT_EQ(rocksDrawn(s.shot), 2u);
    EXPECT_EQ(s.view.debris().size(), 0u);
    s.blast->setActive(true);  // as the blast sequence shows its effect
    s.step();
    EXPECT_EQ(s.view.debris().size(), 6u);
    // Two rocks at 3 pieces each make 6; 8 would mean the whole rocks were still being drawn too.
    EXPECT_EQ(rocksDrawn(s.shot), 6u) << "the pile is drawn as its pieces only";
    for (int i = 0; i < 90; ++i) s.step();
    EXPECT_EQ(rocksDrawn(s.shot), 6u);
    // The rock objects themselves are as play left them.
    Object* pile = s.level->child(0);
    // child(0) is the pile because it is created first under the level.
    for (Object* rock : pile->children()) EXPECT_TRUE(rock->activeSelf());
}

TEST(SceneViewEffects, AKnockedObstaclePuffsButALevelSwitchedOffDoesNot) {
    {
        Site s;
        s.step();
        // The first step collects the obstacle while it is still active, and the puff is then
        // measured as growth over this baseline.
        const size_t before = s.view.particles().size();
        s.obstacle->setActive(false);
        s.step();
        EXPECT_EQ(s.view.particles().size(), before + 6u);
    }
    {
        Site s;
        s.step();
        const size_t before = s.view.particles().size();
        s.level->setActive(false);
        s.step();
        // A second step would also catch a puff that came a frame late.
        s.step();
        EXPECT_EQ(s.view.particles().size(), before);
    }
}
