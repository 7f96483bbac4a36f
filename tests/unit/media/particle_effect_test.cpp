// ParticleEffect: a play lasts its duration in game time; switching the effect object on plays it.
#include <gtest/gtest.h>

#include "platform/media/particle_effect.h"
#include "test_world.h"

namespace {

struct Blast {
    Object* obj = nullptr;
    ParticleEffect* fx = nullptr;
    // Declared after the pointers because members initialise in order: the lambda fills them while
    // world is constructed, and a nullptr initialiser running later would wipe them.
    TestWorld world{[this](Scene& s) {
        obj = &s.createObject("Exp1");
        obj->setActive(false);  // explosion effects wait switched off
        fx = &obj->addComponent<ParticleEffect>();
        fx->duration = 0.5f;
    }};
};

}  // namespace

TEST(ParticleEffect, SwitchingTheObjectOnPlaysForTheDurationInGameTime) {
    Blast b;
    EXPECT_FALSE(b.fx->isPlaying());
    b.obj->setActive(true);
    EXPECT_TRUE(b.fx->isPlaying());
    EXPECT_EQ(b.fx->plays(), 1);

    // At 60 frames a second 15 frames are 0.25 s, half of the 0.5 s duration.
    b.world.frames(15);
    EXPECT_NEAR(b.fx->progress(), 0.5f, 1e-3f);
    b.world.engine.time().timeScale = 0.0f;
    b.world.frames(100);
    EXPECT_NEAR(b.fx->progress(), 0.5f, 1e-3f) << "a frozen game holds the effect";
    b.world.engine.time().timeScale = 1.0f;
    // 29 counted frames so far, 0.483 s: the 100 frozen ones added nothing, and the 30th ends the
    // play.
    b.world.frames(14);
    EXPECT_TRUE(b.fx->isPlaying());
    b.world.frames(1);
    EXPECT_FALSE(b.fx->isPlaying());
}

TEST(ParticleEffect, LoopingStartsOverAndSwitchingOffStops) {
    Blast b;
    b.fx->loop = true;
    b.obj->setActive(true);
    b.world.frames(45);  // 1.5 plays
    EXPECT_TRUE(b.fx->isPlaying());
    // 45 frames are 0.75 s; less one whole play of 0.5 that leaves 0.25.
    EXPECT_NEAR(b.fx->elapsed(), 0.25f, 1e-3f);
    b.obj->setActive(false);
    EXPECT_FALSE(b.fx->isPlaying());
    b.obj->setActive(true);
    // The two switch-ons count as plays; the loop's own restart does not.
    EXPECT_EQ(b.fx->plays(), 2);
    EXPECT_FLOAT_EQ(b.fx->elapsed(), 0.0f);
}
