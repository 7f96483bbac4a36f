// The mode Two truck hand-overs: the water-truck finale and the pipe truck's swap to the tower crane and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/media/animation.h"
#include "tasks/task_scene.h"

using namespace tasktest;

namespace {

// The mode Two controller on `level` with the overlay, both rigs and the win panel.
struct Rigs {
    // The level number has to be set before world is built, because the scene builder passes it to
    // modeTwo.
    explicit Rigs(int level) : level_(level) {}
    int level_;
    Game_control* gc = nullptr;
    Animation* water = nullptr;
    // Keep world as the last member. Members initialise in declaration order, and its builder
    // fills gc and water; initialisers placed after it would set them back to null.
    TestWorld world{[this](Scene& s) {
        gc = &modeTwo(s, level_);
        Object& ui = gc->object();
        gc->Black_Screen = &object(s, "Black_Screen", "", &ui, false);
        gc->WaterTruck_Lev13 = &object(s, "WaterTruck_Lev13");
        gc->WaterTruck_Lev13->addComponent<RigidBody>();
        gc->DummyWater_Truck = &object(s, "DummyWater_Truck", "", nullptr, false);
        gc->Water_Level = &object(s, "Water_Level");
        water = &gc->Water_Level->addComponent<Animation>();
        // The path "." animates the object that carries the clip. The three flags say whether a
        // key holds position, rotation and scale, so only the scale is driven here: the height
        // grows from 0.1 to 1 over 4 s.
        water->tracks = {
            {".", {{0.0f, {}, {}, {1, 0.1f, 1}, false, false, true}, {4.0f, {}, {}, {1, 1, 1}, false, false, true}}}};
        // Enabling a clip is what plays it, so it starts disabled and the finale has to switch it
        // on.
        water->setEnabled(false);
        gc->Player_Truck = &object(s, "Player_Truck");
        gc->Player_Truck->addComponent<RigidBody>();
        gc->Dummy_Pipe_Truck = &object(s, "Dummy_Pipe_Truck", "", nullptr, false);
        gc->Player_Truck_Pipes_Org = &object(s, "Player_Truck_Pipes_Org", "", nullptr, false);
        gc->Rc_Canvas = &object(s, "Rc_Canvas", "", &ui);
        gc->Tower_Camera = &object(s, "Tower_Camera", "", nullptr, false);
        gc->Tower_Crane_Controll = &object(s, "Tower_Crane_Controll", "", &ui, false);
    }};
    // Reads the object's own switch and ignores its parents, so the result shows only what the
    // controller did to that object.
    bool on(const Ref<Object>& o) const { return o->activeSelf(); }
};

}  // namespace

TEST(TruckSequences, TheWaterTruckFinaleRunsOnItsTimetableToTheWinOnce) {
    Rigs r(13);
    r.world.seconds(13.0f);  // past the level's opening cutscene
    r.gc->Water_Truck_Fun();
    EXPECT_TRUE(tasktest::kinematic(*r.gc->WaterTruck_Lev13)) << "the truck holds still under the overlay";
    // Rows come in pairs, the last frame before a change and the first frame with it, which pins
    // each change to one frame. The overlay, for example, is down at 17 and up at 18, or 0.3 s.
    struct Step {
        int frame;
        bool overlay, truck, dummy, waterPlays, won, panel;
    };
    // Frames at 60 fps after the call.
    const Step table[] = {
        {17, false, true, false, false, false, false},  {18, true, true, false, false, false, false},
        {23, true, true, false, false, false, false},   {24, true, false, false, false, false, false},
        {53, true, false, false, false, false, false},  {54, false, false, true, false, false, false},
        {563, false, false, true, false, false, false}, {564, false, false, true, true, false, false},
        {803, false, false, true, true, false, false},  {804, false, false, true, true, true, false},
        {983, false, false, true, true, true, false},   {984, false, false, true, true, true, true},
    };
    int done = 0;
    for (const Step& s : table) {
        // A restart would show as a late row: if the call made at frame 17 began the sequence
        // again, the overlay would come at 35 instead of 18.
        r.gc->Water_Truck_Fun();  // a second entry of the hand-over point starts nothing new
        // Table frames are cumulative, so only the difference is run: 18 - 17 = 1 frame for the
        // second row.
        r.world.frames(s.frame - done);
        done = s.frame;
        EXPECT_EQ(r.on(r.gc->Black_Screen), s.overlay) << "frame " << s.frame;
        EXPECT_EQ(r.on(r.gc->WaterTruck_Lev13), s.truck) << "frame " << s.frame;
        EXPECT_EQ(r.on(r.gc->DummyWater_Truck), s.dummy) << "frame " << s.frame;
        // This is the component's switch, not whether the clip is moving. The 4 s clip started at
        // 564 is over by 804, yet the later rows still expect true.
        EXPECT_EQ(r.water->enabled(), s.waterPlays) << "frame " << s.frame;
        EXPECT_EQ(r.gc->winDone, s.won) << "frame " << s.frame;
        EXPECT_EQ(r.on(r.gc->Win_Panel), s.panel) << "frame " << s.frame;
    }
    // Each enable counts as a play, so 1 also proves that none of the repeated calls enabled the
    // clip again.
    EXPECT_EQ(r.water->plays(), 1);
}

TEST(TruckSequences, ThePipeTruckHandsOverToTheTowerCraneAndBackOnceEach) {
    Rigs r(16);
    r.gc->Truck_Player_Pipe_After();  // no hand-over yet: nothing to return from
    EXPECT_FALSE(r.on(r.gc->Black_Screen));
    EXPECT_FALSE(r.on(r.gc->Player_Truck_Pipes_Org));

    // The truck and its canvas go off and the overlay comes up within the call itself; the crane's
    // objects follow 18 frames (0.3 s) later.
    r.gc->Truck_Player_Pipe();
    EXPECT_FALSE(r.on(r.gc->Player_Truck));
    EXPECT_FALSE(r.on(r.gc->Rc_Canvas));
    EXPECT_TRUE(r.on(r.gc->Black_Screen));
    r.world.frames(17);
    EXPECT_FALSE(r.on(r.gc->Tower_Camera));
    r.world.frames(1);
    // The loop holds pointers to the controller's own references, so each one is read as it stands
    // at this moment.
    for (const Ref<Object>* o : {&r.gc->Dummy_Pipe_Truck, &r.gc->Tower_Camera, &r.gc->Tower_Crane_Controll})
        EXPECT_TRUE(r.on(*o)) << (*o)->name;
    EXPECT_FALSE(r.on(r.gc->Black_Screen));

    // A new start would raise the overlay within the call, so no frames need to pass before
    // checking.
    r.gc->Truck_Player_Pipe();  // the hand-over point entered again: nothing starts over
    EXPECT_FALSE(r.on(r.gc->Black_Screen));
    EXPECT_TRUE(r.on(r.gc->Tower_Camera));

    r.gc->Truck_Player_Pipe_After();
    EXPECT_TRUE(r.on(r.gc->Player_Truck));
    EXPECT_FALSE(r.on(r.gc->Dummy_Pipe_Truck));
    EXPECT_TRUE(r.on(r.gc->Black_Screen));
    // The way back takes 42 frames, 0.7 s: 41 here must leave the truck held and its pipes hidden,
    // and the next one releases everything together.
    r.world.frames(41);
    EXPECT_TRUE(tasktest::kinematic(*r.gc->Player_Truck)) << "held still while the overlay is up";
    EXPECT_FALSE(r.on(r.gc->Player_Truck_Pipes_Org));
    r.world.frames(1);
    EXPECT_FALSE(tasktest::kinematic(*r.gc->Player_Truck));
    for (const Ref<Object>* o : {&r.gc->Player_Truck_Pipes_Org, &r.gc->Rc_Canvas}) EXPECT_TRUE(r.on(*o)) << (*o)->name;
    for (const Ref<Object>* o : {&r.gc->Tower_Camera, &r.gc->Tower_Crane_Controll, &r.gc->Black_Screen})
        EXPECT_FALSE(r.on(*o)) << (*o)->name;

    // A third hand-over would switch the truck and canvas off at once, so checking straight after
    // the call is enough.
    r.gc->Truck_Player_Pipe();  // loaded: the hand-over is done for this level
    EXPECT_TRUE(r.on(r.gc->Player_Truck));
    EXPECT_TRUE(r.on(r.gc->Rc_Canvas));
}
