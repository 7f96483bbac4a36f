#include <gtest/gtest.h>

#include "platform/content/registry.h"
#include "test_world.h"

namespace {

// A component whose sequence and delayed call write down when they ran (in frames).
struct Timed : Behaviour {
    std::vector<std::string> steps;
    int ring = 0;
    Sequence threeSteps() {
        steps.push_back("begin");
        co_await wait(1.0f);
        steps.push_back("one second");
        co_await wait(2.0f);
        steps.push_back("three seconds");
    }
    Sequence hideSelf() {
        steps.push_back("hiding");
        object().setActive(false);
        co_await wait(0.5f);
        steps.push_back("never");
    }
    void Ring() { ++ring; }
};

}  // namespace

REGISTER_COMPONENT(Timed) { OPS(Ring); }

struct Sequences : ::testing::Test {
    Timed* timed = nullptr;
    TestWorld world{[this](Scene& s) { timed = &s.createObject("Timed").addComponent<Timed>(); }};
};

TEST_F(Sequences, RunAtOnceUpToTheFirstWaitThenResumeInGameTime) {
    timed->startSequence(timed->threeSteps());
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"begin"}));
    world.frames(59);
    EXPECT_EQ(timed->steps.size(), 1u);
    world.frames(1);
    EXPECT_EQ(timed->steps.back(), "one second");
    world.frames(120);
    EXPECT_EQ(timed->steps.back(), "three seconds");
    EXPECT_EQ(world.scene().sequences().running(), 0u);
}

// Ended sequences are let go of, whichever way they end: a level that starts short sequences
// all the time holds only the running ones.
TEST_F(Sequences, EndedOnesAreLetGoOf) {
    Object& other = world.scene().createObject("Other");
    Timed& second = other.addComponent<Timed>();
    for (int round = 0; round < 50; ++round) {
        timed->startSequence(timed->threeSteps());  // ends by itself
        second.startSequence(second.threeSteps());  // ended by its object going inactive
        world.frames(1);
        other.setActive(false);
        other.setActive(true);
    }
    world.frames(200);
    EXPECT_EQ(world.scene().sequences().running(), 0u);
    EXPECT_EQ(world.scene().sequences().held(), 0u);
    timed->startSequence(timed->threeSteps());
    world.frames(1);
    EXPECT_EQ(world.scene().sequences().held(), 1u);
}

// Frames of 0.03 s never land on a wait of 0.1 s; each wait is counted from the previous due
// time, not from the late frame that noticed it, so ten of them end at the first frame past 1 s.
TEST(SequenceChains, ChainedWaitsKeepToTheirScheduleWhateverTheFrameTime) {
    struct Ticker : Behaviour {
        int ticks = 0;
        Sequence tenTenths() {
            for (int i = 0; i < 10; ++i) {
                co_await wait(0.1f);
                ++ticks;
            }
        }
    };
    Ticker* t = nullptr;
    TestWorld world{[&](Scene& s) { t = &s.createObject("Ticker").addComponent<Ticker>(); }};
    t->startSequence(t->tenTenths());
    world.frames(33, 0.03f);  // 0.99 s
    EXPECT_EQ(t->ticks, 9);
    world.frames(1, 0.03f);  // 1.02 s: the tenth wait was due at 1.0
    EXPECT_EQ(t->ticks, 10);
}

TEST_F(Sequences, StandStillAtTimeScaleZeroWhileUpdatesGoOn) {
    struct Counter : Behaviour {
        int updates = 0;
        void update() override { ++updates; }
    };
    auto& counter = world.scene().createObject("Counter").addComponent<Counter>();
    timed->startSequence(timed->threeSteps());
    timed->invokeLater("Ring", 0.5f);
    world.engine.time().timeScale = 0.0f;
    world.frames(600);
    EXPECT_EQ(timed->steps.size(), 1u);
    EXPECT_EQ(timed->ring, 0);
    EXPECT_EQ(counter.updates, 600);
    world.engine.time().timeScale = 1.0f;
    world.frames(60);
    EXPECT_EQ(timed->steps.back(), "one second");
    EXPECT_EQ(timed->ring, 1);
}

TEST_F(Sequences, EndForGoodWhenTheirObjectIsDeactivated) {
    timed->startSequence(timed->threeSteps());
    timed->object().setActive(false);
    world.frames(10);
    timed->object().setActive(true);
    world.frames(300);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"begin"}));
}

TEST_F(Sequences, ASequenceThatHidesItsOwnObjectEndsSafely) {
    timed->startSequence(timed->hideSelf());
    timed->object().setActive(true);
    world.frames(120);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"hiding"}));
    EXPECT_EQ(world.scene().sequences().running(), 0u);
}

TEST_F(Sequences, DelayedCallsSurviveDeactivationButNotDestroy) {
    timed->invokeLater("Ring", 1.0f);
    timed->object().setActive(false);
    world.frames(60);
    EXPECT_EQ(timed->ring, 1);

    timed->object().setActive(true);
    timed->invokeLater("Ring", 1.0f);
    EXPECT_TRUE(timed->isInvoking("Ring"));
    timed->object().destroy();
    world.frames(120);
    EXPECT_EQ(world.scene().pendingCalls(), 0u);
}

TEST_F(Sequences, AnUnknownDelayedOperationIsLoggedNotCrashed) {
    timed->invokeLater("NoSuchThing", 0.1f);
    world.frames(10);
    EXPECT_EQ(world.engine.log().count("Timed: no operation \"NoSuchThing\" to call later"), 1);
}

namespace {
struct Holder : Behaviour {
    static Ref<Holder> instance;  // class-wide: outlives the scene, reads empty after it
    static int survived;
    int ticks = 0;
    Sequence forever() {
        for (;;) {
            co_await wait(0.1f);
            ++ticks;
        }
    }
    void update() override {
        if (ticks == 3) scene().engine().scenes().loadScene("Scene1");
    }
};
Ref<Holder> Holder::instance;
int Holder::survived = 0;
}  // namespace

TEST(SceneLoads, HappenAtTheEndOfTheFrameAndEndEverythingOfTheOldScene) {
    Holder* holder = nullptr;
    TestWorld world(
        [&](Scene& s) {
            holder = &s.createObject("Holder").addComponent<Holder>();
            Holder::instance.reset(holder);
        },
        2);
    Holder::survived = 7;
    holder->startSequence(holder->forever());
    world.frames(18);
    EXPECT_EQ(world.scene().name(), "Scene0");
    world.frames(1);  // the frame whose update asks for the load
    EXPECT_EQ(world.scene().name(), "Scene1");
    EXPECT_FALSE(Holder::instance);
    EXPECT_EQ(Holder::survived, 7);
    EXPECT_EQ(world.scene().sequences().running(), 0u);
}
