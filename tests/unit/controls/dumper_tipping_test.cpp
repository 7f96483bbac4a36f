// Dumper tipping: the bed follows its slider; a tipped bed on a drop spot drops one load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/dumper_tipping.h"
#include "platform/media/mesh_renderer.h"
#include "platform/ui/slider.h"
#include "tasks/task_scene.h"

using namespace tasktest;

namespace {

// A dumper of class T with its slider (-130..0), bed, dust, button, three drop spots (each
// with its hidden load as first child), `stones` bed stones and a "finish" volume.
template <class T>
struct Truck {
    // Builds nothing itself until the last line: the lambda is stored as the builder of scene 0,
    // and boot(0) runs it, so the raw pointers below are filled once the constructor returns. The
    // stones and presetCount arguments are captured by value, the members through this. The number
    // of spots is fixed at three, while stones may be smaller, which leaves later drops without a
    // bed stone.
    explicit Truck(int stones = 3, int presetCount = 0) {
        world.builders[0] = [=, this](Scene& s) {
            // Only the level3 class gets a game control, because only its test reads the win
            // through it. For plain DumperSlider, gc stays null and must not be used.
            if constexpr (std::is_same_v<T, DumperSlider_level3>) gc = &modeTwo(s, 16);
            Object& ui = object(s, "SliderHolder");
            slider = &ui.addComponent<Slider>();
            slider->minValue = -130.0f;
            slider->maxValue = 0.0f;
            Object& body = object(s, "Dumper");
            bed = &object(s, "Bed", "", &body);
            dust = &object(s, "Dust", "", nullptr, false);
            btn = &object(s, "Btn", "", nullptr, false);
            d = &body.addComponent<T>();
            d->mySlider = slider;
            d->dumper = bed;
            d->slider = &ui;
            d->Btn = btn;
            d->parti = dust;
            for (int i = 0; i < 3; ++i) {
                Collider& c = touch(s, "Spot" + std::to_string(i), "stonefall");
                c.object().addComponent<MeshRenderer>();
                // The load must be the first child of its spot and start inactive, since dropped()
                // reads child(0) and takes active to mean a drop has happened.
                object(s, "Load" + std::to_string(i), "", &c.object(), false);
                spots.push_back(&c);
                d->arr_of_stones.emplace_back(&c.object());
            }
            for (int i = 0; i < stones; ++i) {
                bedStones.push_back(&object(s, "BedStone" + std::to_string(i), "", bed));
                d->arr_of_stones_Temp.emplace_back(bedStones.back());
            }
            finish = &touch(s, "Finish", "finish");
            if constexpr (std::is_same_v<T, DumperSlider_level3>) {
                // A preset count lets a test start just before the last drop: with 14, a single
                // drop reaches 15.
                d->count = presetCount;
                d->MainCam = &object(s, "MainCam");
                d->FinishCam = &object(s, "FinishCam", "", nullptr, false);
            }
        };
        world.engine.boot(0);
    }
    TestWorld world;
    T* d = nullptr;
    Game_control* gc = nullptr;
    Slider* slider = nullptr;
    Object *bed = nullptr, *dust = nullptr, *btn = nullptr;
    std::vector<Collider*> spots;
    std::vector<Object*> bedStones;
    Collider* finish = nullptr;

    // Sets the slider and lets one frame pass, which the bed's rotation needs. The drop check
    // reads the slider itself, so tests that look only at drops call setValue without a frame.
    void tilt(float v) {
        slider->setValue(v);
        world.frames(1);  // applied in the next frame
    }
    // Calls the trigger callback directly, so no physics contact is needed and each call is
    // exactly one report.
    void stay(int spot) { d->onTriggerStay(*spots[static_cast<size_t>(spot)]); }
    bool dropped(int spot) { return spots[static_cast<size_t>(spot)]->object().child(0)->activeSelf(); }
};

}  // namespace

TEST(DumperSlider, TheBedFollowsTheSliderAndTheSliderShowsOnRequest) {
    Truck<DumperSlider> t;
    EXPECT_FALSE(t.slider->object().activeSelf()) << "hidden until asked for";
    t.d->ShowDumperButton();
    EXPECT_TRUE(t.slider->object().activeSelf());
    t.tilt(-45.0f);
    EXPECT_FLOAT_EQ(t.d->temp, -45.0f);
    // A tilt of -45 degrees reads back as 315, because Euler angles are compared here in their
    // positive form: 360 - 45.
    EXPECT_NEAR(t.bed->transform().localEulerAngles().x, 315.0f, 1e-3f);
}

// Pins the inclusive limit: -99.9 on the spot shows the button but drops nothing, while exactly
// -100 drops. Each drop reveals the spot's load, switches off the spot's collider and mesh, and
// hides the next bed stone in list order.
TEST(DumperSlider, DropsAtMinus100OrLowerOncePerSpotWithTwoSecondsOfDust) {
    Truck<DumperSlider> t;
    t.tilt(-99.9f);
    t.stay(0);
    EXPECT_TRUE(t.btn->activeSelf()) << "the button shows on the spot";
    EXPECT_FALSE(t.dropped(0));
    t.slider->setValue(-100.0f);  // read at the report, before the frame applies it
    t.stay(0);
    EXPECT_TRUE(t.dropped(0));
    EXPECT_FALSE(t.spots[0]->enabled()) << "the spot never reports again";
    EXPECT_FALSE(t.spots[0]->object().getComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(t.bedStones[0]->activeSelf());
    EXPECT_TRUE(t.bedStones[1]->activeSelf());
    EXPECT_TRUE(t.dust->activeSelf());
    t.world.seconds(2.0f);
    EXPECT_FALSE(t.dust->activeSelf());
    // The slider still stands at -100, so a report from the second spot is enough for a second
    // drop, and it takes bed stone 1.
    t.stay(1);
    EXPECT_EQ(t.d->drops(), 2);
    EXPECT_FALSE(t.bedStones[1]->activeSelf());
}

// With one bed stone and two drops, the second drop still reveals its load and still counts. Only
// the hiding of a bed stone is left out, and one log line tells of it.
TEST(DumperSlider, ADropPastTheLastBedStoneIsLoggedNotARead) {
    Truck<DumperSlider> t(1);
    t.slider->setValue(-120.0f);
    t.stay(0);
    t.stay(1);  // no bed stone left for it
    EXPECT_TRUE(t.dropped(1));
    EXPECT_EQ(t.d->drops(), 2);
    EXPECT_EQ(t.world.engine.log().count("DumperSlider: no bed stone left for drop 2 (the scene lists 1)"), 1);
}

// Two of three spots served gives a failure at the finish volume, and three of three gives none.
// The second case uses its own truck, as the first has already recorded its failure.
TEST(DumperSlider, TheFinishVolumeRecordsUnservedSpots) {
    Truck<DumperSlider> t;
    t.slider->setValue(-110.0f);
    for (int i = 0; i < 2; ++i) t.stay(i);
    t.d->onTriggerStay(*t.finish);
    EXPECT_TRUE(t.d->failed());
    Truck<DumperSlider> all;
    all.slider->setValue(-110.0f);
    for (int i = 0; i < 3; ++i) all.stay(i);
    all.d->onTriggerStay(*all.finish);
    EXPECT_FALSE(all.d->failed());
}

// Both ends are exclusive here, unlike the inclusive -100 of DumperSlider: -91 and -120 drop, -90
// and -121 do not. Each row builds a fresh truck so that no drop carries over to the next.
TEST(DumperSlider_level3, TipsOnlyStrictlyBetweenMinus121AndMinus90) {
    const std::pair<float, bool> table[] = {{-90.0f, false}, {-91.0f, true}, {-120.0f, true}, {-121.0f, false}};
    for (auto [tilt, drops] : table) {
        Truck<DumperSlider_level3> t;
        t.tilt(tilt);
        t.stay(0);
        EXPECT_EQ(t.dropped(0), drops) << tilt;
        EXPECT_FALSE(t.btn->activeSelf()) << "this twin never shows the button";
    }
}

TEST(DumperSlider_level3, TheFifteenthDropSwitchesCamerasWhenItsDustEndsAndWins6Point5SLater) {
    Truck<DumperSlider_level3> t(3, 14);
    t.tilt(-100.0f);
    t.stay(0);
    // At 60 frames a second the two seconds of dust last 120 frames. Checks at 110 and 122 frames
    // bracket that moment, so the count must rise from 14 to 15 between them and not at the drop.
    t.world.frames(110);
    EXPECT_EQ(t.d->count, 14) << "counted when the dust ends";
    EXPECT_FALSE(t.d->finishing());
    t.world.frames(12);
    EXPECT_EQ(t.d->count, 15);
    EXPECT_TRUE(t.d->finishing());
    EXPECT_FALSE(t.d->MainCam->activeSelf());
    EXPECT_TRUE(t.d->FinishCam->activeSelf());
    // The wait runs from the end of the dust, not from the drop. Since the cameras switched at
    // most a few frames before this point, 6.4 s is still short of 6.5 s and a further 0.2 s is
    // past it.
    t.world.seconds(6.4f);
    EXPECT_FALSE(t.gc->Loading_Ads_Wait->activeSelf());
    t.world.seconds(0.2f);
    EXPECT_TRUE(t.gc->Loading_Ads_Wait->activeSelf()) << "the mode Two win has begun";
}
