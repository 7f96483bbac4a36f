// The opening cutscene of level 1: its timeline, a skip that ends it, and a short clip list.
#include <gtest/gtest.h>

#include "../tasks/task_scene.h"
#include "level/camera_cut_scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/spline_follower.h"
#include "platform/ui/text.h"

using namespace tasktest;

namespace {

// The mode One controller on level 1 and its CutScene object holding the cutscene, as the
// gameplay scene lays them out; the controller shows CutScene when it starts.
struct Opening {
    // clips is how many of the six names below go into Collect, so it must not exceed six. A
    // smaller count leaves Collect short while everything else stays wired.
    explicit Opening(size_t clips = Camera_cutScene::kClips) {
        // The builder stores pointers through this. It runs inside the constructor body, after the
        // default member initialisers, so they do not reset what it stored to null.
        world = std::make_unique<TestWorld>([this, clips](Scene& s) {
            gm = &modeOne(s, 1);
            Object& ui = object(s, "Canvas");
            gm->Message = &object(s, "Message", "", &ui, false);
            gm->mes = &object(s, "mes", "", gm->Message.get()).addComponent<Text>();
            gm->message = {"Walk to the rock and plant the charges."};
            gm->Pause_btn = &object(s, "Pause_btn", "", &ui, false);
            gm->Skip_btn_overall = &object(s, "Skip_btn_overall", "", &ui);
            gm->CutScene_Skip_Btn = &object(s, "CutScene_Skip_Btn", "", &ui, false);
            panel = &object(s, "Instruction_Panel", "", &ui, false);
            label = &object(s, "Line", "", panel).addComponent<Text>();

            // CutScene starts hidden, so the Director beneath it starts only once the controller
            // shows the parent. Station_cam is active in itself and appears with the parent; C1 to
            // C4 are off on their own and need the timeline to switch them on.
            Object& cut = object(s, "CutScene", "", nullptr, false);
            gm->CutScene = &cut;
            cams[0] = &object(s, "Station_cam", "", &cut);
            for (int i = 1; i <= 4; ++i) cams[i] = &object(s, "C" + std::to_string(i), "", &cut, false);
            moveC1 = &cams[1]->addComponent<SplineFollower>();
            moveC2 = &cams[2]->addComponent<SplineFollower>();
            // C2's follower and the train's start disabled so that the frame in which the timeline
            // enables them can be seen. C1's follower stays enabled, and the first steps of the
            // timeline expect it so.
            moveC2->setEnabled(false);
            train = &object(s, "Train", "", &cut);
            trainPath = &train->addComponent<SplineFollower>();
            trainPath->setEnabled(false);
            stones = &object(s, "Stones", "", &cut, false);
            Object& speaker = object(s, "Speaker", "", &cut);
            aud = &speaker.addComponent<AudioSource>();
            // With playOnAwake off, a clip that is playing after the first frame was started by
            // the cutscene and not by the source.
            aud->playOnAwake = false;

            cutscene = &object(s, "Director", "", &cut).addComponent<Camera_cutScene>();
            cutscene->Station_cam = cams[0];
            cutscene->C1 = cams[1];
            cutscene->C2 = cams[2];
            cutscene->C3 = cams[3];
            cutscene->C4 = cams[4];
            cutscene->Instruction_Panel = panel;
            cutscene->textchange = label;
            cutscene->Train = train;
            cutscene->Stones = stones;
            cutscene->aud = aud;
            const char* names[] = {"call", "run", "horn", "brakes", "line1", "line2"};
            for (size_t i = 0; i < clips; ++i) cutscene->Collect.push_back(names[i]);
            s.engine().services().audio.paused = true;  // the cutscene switches it off
        });
        world->frames(1);  // the cutscene, shown by the controller's start, starts in this frame
    }
    // Advances to `t` game seconds after the cutscene started.
    void at(float t) {
        // Adding 0.5 rounds to the nearest frame, so a time 0.01 s before a change lands one frame
        // early: 2.49 s gives 149.4 and frame 149, while 2.5 s gives frame 150.
        const int frame = static_cast<int>(t * 60.0f + 0.5f);
        // Steps only the difference from the last call, so times must not decrease within one
        // Opening. Frames stepped directly on world are not counted in done and would shift each
        // later time.
        world->frames(frame - done);
        done = frame;
    }
    // Which of Station_cam, C1 … C4 is shown, as "S1234" letters.
    std::string cameras() const {
        // Letters are added in a fixed order, so comparing with one letter also proves that the
        // other four cameras are hidden. Two visible cameras would give two letters, and none an
        // empty string.
        std::string out;
        const char* letters = "S1234";
        for (int i = 0; i < 5; ++i)
            if (active(cams[i])) out += letters[i];
        return out;
    }

    std::unique_ptr<TestWorld> world;
    int done = 0;
    GameManager* gm = nullptr;
    Camera_cutScene* cutscene = nullptr;
    Object* cams[5] = {};
    SplineFollower *moveC1 = nullptr, *moveC2 = nullptr, *trainPath = nullptr;
    Object *train = nullptr, *stones = nullptr, *panel = nullptr;
    Text* label = nullptr;
    AudioSource* aud = nullptr;
};

}  // namespace

TEST(Camera_cutScene, PlaysTheJourneyToTheBrokenBridgeThenHandsOverToLevelOnesMessage) {
    Opening o;
    EXPECT_EQ(Camera_cutScene::_ins.get(), o.cutscene);
    // The builder left audio paused, so false here shows that the cutscene's start cleared it.
    EXPECT_FALSE(o.world->engine.services().audio.paused);
    EXPECT_EQ(o.aud->clip, "call");
    EXPECT_TRUE(o.aud->isPlaying());

    struct Step {
        float t;
        const char* cameras;  // shown at t
        const char* clip;
        bool loop;
        bool trainMoving, c1Moving, c2Moving;
    };
    // Rows must stay in rising time order because at() only moves forward. Several pairs sit one
    // frame apart around a change, such as 3.49 and 3.5 for the train. C1 is shown twice, first
    // with its follower running and then, from 13 s, with it stopped.
    const Step steps[] = {
        {2.49f, "S", "call", false, false, true, false},   {2.5f, "1", "run", true, false, true, false},
        {3.49f, "1", "run", true, false, true, false},     {3.5f, "1", "run", true, true, true, false},
        {6.0f, "2", "run", true, true, true, false},       {12.99f, "2", "run", true, true, true, false},
        {13.0f, "1", "run", true, true, false, false},     {19.0f, "3", "run", true, true, false, false},
        {25.0f, "4", "horn", false, true, false, false},   {28.5f, "3", "brakes", false, true, false, false},
        {33.5f, "2", "brakes", false, true, false, false}, {37.49f, "2", "brakes", false, true, false, false},
        {37.5f, "2", "brakes", false, true, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.t);
        o.at(s.t);
        EXPECT_EQ(o.cameras(), s.cameras);
        EXPECT_EQ(o.aud->clip, s.clip);
        EXPECT_EQ(o.aud->loop, s.loop);
        EXPECT_EQ(o.trainPath->enabled(), s.trainMoving);
        EXPECT_EQ(o.moveC1->enabled(), s.c1Moving);
        EXPECT_EQ(o.moveC2->enabled(), s.c2Moving);
        EXPECT_FALSE(active(o.panel));
    }
    // Taken after the last journey step, so the check at 39 s proves that the first spoken line
    // adds exactly one play.
    const int runPlays = o.aud->plays();

    o.at(38.99f);
    EXPECT_FALSE(active(o.stones));
    o.at(39.0f);
    EXPECT_TRUE(active(o.stones));
    // The builder made this button visible, so the timeline itself hides it when the stones and
    // the panel appear.
    EXPECT_FALSE(active(o.gm->Skip_btn_overall.get()));
    EXPECT_TRUE(active(o.panel));
    EXPECT_EQ(o.label->text, Camera_cutScene::kBrokenLine);
    EXPECT_EQ(o.aud->clip, "line1");
    EXPECT_EQ(o.aud->plays(), runPlays + 1);
    o.at(41.0f);
    EXPECT_EQ(o.label->text, "") << "blank between the two lines";
    o.at(41.54f);
    EXPECT_EQ(o.label->text, "");
    o.at(41.55f);
    EXPECT_EQ(o.label->text, Camera_cutScene::kContactLine);
    EXPECT_EQ(o.aud->clip, "line2");

    // One frame before the end: 45.54 s is frame 2732 and 45.55 s is frame 2733, four seconds
    // after the second line began.
    o.at(45.54f);
    EXPECT_FALSE(active(o.gm->Message.get()));
    EXPECT_FALSE(active(o.gm->Pause_btn.get()));
    o.at(45.55f);
    EXPECT_FALSE(active(o.gm->CutScene.get()));
    EXPECT_TRUE(active(o.gm->Message.get()));
    EXPECT_EQ(o.gm->mes->text, o.gm->message[0]);
    EXPECT_FALSE(active(o.panel));
    EXPECT_TRUE(active(o.gm->Pause_btn.get()));
}

TEST(Camera_cutScene, SkippingEndsItWhereItIsAndNothingLaterRuns) {
    for (const char* how : {"Skip", "Skip_CutScene"}) {
        SCOPED_TRACE(how);
        Opening o;
        // At 20 s the journey is on C3, well before the stones and the panel are due at 39 s.
        o.at(20.0f);
        o.gm->GM_Function(how);
        EXPECT_TRUE(active(o.gm->Message.get())) << "the skip shows the message at once";
        EXPECT_EQ(o.gm->mes->text, o.gm->message[0]);
        // 60 s is past the normal end at 45.55 s, so a step still scheduled after the skip would
        // have shown its effect by now.
        o.at(60.0f);
        EXPECT_FALSE(active(o.stones));
        EXPECT_FALSE(active(o.panel));
        EXPECT_EQ(o.label->text, "");
        EXPECT_FALSE(active(o.gm->Pause_btn.get())) << "a skipped cutscene leaves the pause button to Got_It";
        // Still visible because the step at 39 s that hides it never ran.
        EXPECT_TRUE(active(o.gm->Skip_btn_overall.get()));
        EXPECT_EQ(o.world->scene().sequences().running(), 0u);
    }
}

TEST(Camera_cutScene, AShortClipListIsLoggedAndTheJourneyStillEnds) {
    Opening o(/*clips=*/2);
    o.at(46.0f);
    // Collect holds only "call" and "run", so index 2, the horn at 25 s, is the first one missing.
    EXPECT_EQ(o.world->engine.log().count("Camera_cutScene: no clip 2 in Collect (it needs 6); skipped"), 1);
    // A missing clip leaves the source's clip as it was, and the later steps still run through to
    // the message and the pause button.
    EXPECT_EQ(o.aud->clip, "run");
    EXPECT_TRUE(active(o.gm->Message.get()));
    EXPECT_TRUE(active(o.gm->Pause_btn.get()));
}
