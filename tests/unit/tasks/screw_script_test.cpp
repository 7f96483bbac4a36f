// Screw_Script: three track sections, a screw each from the screw button, the win after the third.
#include <gtest/gtest.h>

#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "task_scene.h"
#include "tasks/groundwork/screw_script.h"

using namespace tasktest;

namespace {

// The track machine with its Tool animator, button, screws, close-up camera and stand spots;
// the three sections are the guide's markers of level 10; the mode One controller.
struct Track {
    Screw_Script* ss = nullptr;
    GameManager* gm = nullptr;
    Animator* anim = nullptr;
    Object* machine = nullptr;
    std::vector<Object*> sections;
    // Initialised last, because the builder assigns the pointers and sections declared above it.
    TestWorld world{[this](Scene& s) {
        gm = &modeOne(s, 10);
        sections = guide(s, 10, 3);
        const char* tags[] = {"buildTrack", "buildTrack2", "buildTrack3"};
        for (size_t i = 0; i < 3; ++i) {
            // The tag is what tells the script which section it is touching; the guide's own order
            // of markers gives the section shown next.
            sections[i]->tag = tags[i];
            sections[i]->addComponent<BoxCollider>().isTrigger = true;
        }
        machine = &object(s, "TrackMachine");
        machine->addComponent<BoxCollider>().isTrigger = true;
        ss = &machine->addComponent<Screw_Script>();
        anim = &object(s, "Model", "", machine).addComponent<Animator>();
        ss->Player = machine;
        ss->screw_btn = &object(s, "Screw_btn", "", nullptr, false);
        ss->Screw_Obj1 = &object(s, "Screw1", "", nullptr, false);
        ss->Screw_Obj2 = &object(s, "Screw2", "", nullptr, false);
        ss->Screw_Obj3 = &object(s, "Screw3", "", nullptr, false);
        ss->Camera_on = &object(s, "CloseUp", "", nullptr, false);
        Ref<Object>* spots[] = {&ss->Position1, &ss->Position2, &ss->Position3};
        for (int i = 0; i < 3; ++i) {
            Object& spot = object(s, "Spot" + std::to_string(i + 1));
            // The spots stand at z 10, 20 and 30, so the machine's position alone shows which
            // screw is being fitted.
            spot.transform().localPosition = {0, 0, 10.0f * static_cast<float>(i + 1)};
            spot.transform().setLocalEulerAngles({0, 90, 0});
            *spots[i] = &spot;
        }
    }};
    // The machine reaches section `n` (1..3): stay reports until the section goes.
    void reach(int n) {
        Object* sec = sections[static_cast<size_t>(n - 1)];
        sec->setActive(true);  // a section reached out of the guide's order
        // Two reports, because a trigger stay repeats while the machine stands there. The first
        // one hides the section, and the second must not register it again.
        ss->onTriggerStay(*sec->getComponent<BoxCollider>());
        ss->onTriggerStay(*sec->getComponent<BoxCollider>());
    }
    bool won() const { return gm->Win_Panel->activeSelf(); }
    bool screw(int n) const {
        const Ref<Object>* objs[] = {&ss->Screw_Obj1, &ss->Screw_Obj2, &ss->Screw_Obj3};
        return (*objs[n - 1])->activeSelf();
    }
    // Gives the lowest numbered active section, or 0 when none is active, which is how the tests
    // see that the guide has run out.
    int shownSection() const {
        for (size_t i = 0; i < 3; ++i)
            if (sections[i]->activeSelf()) return static_cast<int>(i) + 1;
        return 0;
    }
};

}  // namespace

TEST(ScrewScript, ASectionShowsTheButtonOnceAndAPressFitsItsScrewWithTheToolAndCloseUp) {
    Track t;
    t.ss->onTriggerStay(*t.sections[0]->getComponent<BoxCollider>());
    EXPECT_TRUE(t.ss->screw_btn->activeSelf());
    EXPECT_TRUE(t.ss->s1);
    EXPECT_FALSE(t.sections[0]->activeSelf());
    // count is still 0 after the first section; it reads 1 after the second and 2 after the third.
    EXPECT_EQ(t.ss->count, 0);

    t.ss->Processing_screw();
    EXPECT_TRUE(t.ss->Camera_on->activeSelf());
    // The move to the stand spot and the camera switch happen within the press, before any frame
    // has run.
    EXPECT_EQ(t.machine->transform().position(), glm::vec3(0, 0, 10));
    EXPECT_NEAR(t.machine->transform().eulerAngles().y, 90.0f, 1e-3f);
    struct Step {
        int frame;
        bool tool;
        bool fitted;
    };
    // The tool starts after 6 frames (0.1 s) and stops at 96 (1.6 s), when the screw appears and
    // the close-up ends. Frames 5 and 95 guard against either change coming early.
    const Step table[] = {{5, false, false}, {6, true, false}, {95, true, false}, {96, false, true}};
    int done = 0;
    for (const Step& s : table) {
        t.world.frames(s.frame - done);
        done = s.frame;
        EXPECT_EQ(t.anim->getBool("Tool"), s.tool) << "frame " << s.frame;
        EXPECT_EQ(t.screw(1), s.fitted) << "frame " << s.frame;
        EXPECT_EQ(t.ss->Camera_on->activeSelf(), !s.fitted) << "frame " << s.frame;
    }
    EXPECT_FALSE(t.ss->s1);
    EXPECT_EQ(t.shownSection(), 2) << "the guide points at the next section";
    // The button stays visible with nothing to fit, so the press that follows must be ignored by
    // the script itself.
    EXPECT_TRUE(t.ss->screw_btn->activeSelf()) << "the button stays";

    t.ss->Processing_screw();  // nothing pending: nothing happens
    t.world.seconds(3.0f);
    EXPECT_EQ(t.shownSection(), 2);
    EXPECT_FALSE(t.screw(2));
}

TEST(ScrewScript, SectionTwoReachedBeforeThePressFitsBothScrewsInTurn) {
    Track t;
    t.reach(1);
    // Section 2 is registered while screw 1 is still waiting, so two screws are pending when the
    // only press comes.
    t.reach(2);
    EXPECT_EQ(t.ss->count, 1);
    t.ss->Processing_screw();
    t.world.frames(96);
    EXPECT_TRUE(t.screw(1));
    EXPECT_FALSE(t.screw(2));
    // The second fitting begins by itself in the frame in which the first ends, so the machine
    // already stands at z 20.
    EXPECT_EQ(t.machine->transform().position(), glm::vec3(0, 0, 20)) << "on to the second spot";
    t.world.frames(96);
    EXPECT_TRUE(t.screw(2));
    // Starting from section 1, two screws bring the guide to 3. A guide moved on by the reach as
    // well would have run past it.
    EXPECT_EQ(t.shownSection(), 3) << "advanced once per screw";
}

TEST(ScrewScript, APressWhileAScrewIsFittedFitsNothingMore) {
    Track t;
    t.reach(1);
    t.ss->Processing_screw();
    // Frame 30 is well inside the 96 frames of a fitting, so both extra presses land while the
    // tool is working.
    t.world.frames(30);
    t.ss->Processing_screw();
    t.ss->Processing_screw();
    // One running sequence means the extra presses started nothing. A second one would fit and
    // advance the guide again.
    EXPECT_EQ(t.world.scene().sequences().running(), 1u);
    // 30 + 66 = 96 frames since the first press, so the fitting ends on its usual frame and was
    // not restarted.
    t.world.frames(66);
    EXPECT_TRUE(t.screw(1));
    EXPECT_EQ(t.shownSection(), 2) << "the guide moved on once";
    EXPECT_FALSE(t.ss->fitting());
    t.reach(2);
    t.ss->Processing_screw();  // the next press after the fitting works again
    t.world.frames(96);
    EXPECT_TRUE(t.screw(2));
}

TEST(ScrewScript, TheThirdScrewWinsTwoPointOneSecondsAfterItsPressThenTheCloseUpGoes) {
    Track t;
    // Brings the first two screws through their full 96 frames each, so only the third is left
    // when section 3 is reached.
    for (int n = 1; n <= 2; ++n) {
        t.reach(n);
        t.ss->Processing_screw();
        t.world.frames(96);
    }
    t.reach(3);
    EXPECT_EQ(t.ss->count, 2);
    t.ss->Processing_screw();
    EXPECT_EQ(t.machine->transform().position(), glm::vec3(0, 0, 30));
    t.world.frames(66);  // 1.1 s: fitted, no win yet
    EXPECT_TRUE(t.screw(3));
    EXPECT_FALSE(t.anim->getBool("Tool"));
    EXPECT_FALSE(t.won());
    EXPECT_TRUE(t.ss->Camera_on->activeSelf());
    // 66 + 59 = 125 frames, one short of 2.1 s; the next makes 126 and brings the win. The
    // close-up lasts until then, unlike for screws 1 and 2, where it goes as the screw is fitted.
    t.world.frames(59);
    EXPECT_FALSE(t.won());
    t.world.frames(1);
    EXPECT_TRUE(t.won());
    EXPECT_FALSE(t.ss->Camera_on->activeSelf());
    EXPECT_EQ(t.shownSection(), 0) << "screw 3 does not advance the guide";
}

TEST(ScrewScript, TheThirdSectionReachedWithScrewsPendingFitsThemFirstAndWinsOnlyWithAllThree) {
    struct Case {
        bool reachTwo;
        bool wins;
    };
    // With section 2 reached, one press fits all three screws. Without it, screw 1 is fitted but
    // screw 3 is held back, since winning there would skip the second.
    const Case table[] = {{true, true}, {false, false}};
    for (const Case& c : table) {
        Track t;
        t.reach(1);
        if (c.reachTwo) t.reach(2);
        t.reach(3);
        t.ss->Processing_screw();
        // Enough for the longest case: 1.6 s for each of the first two screws and 2.1 s for the
        // third make 5.3 s.
        t.world.seconds(6.0f);
        EXPECT_TRUE(t.screw(1)) << c.reachTwo;
        EXPECT_EQ(t.screw(2), c.reachTwo);
        EXPECT_EQ(t.screw(3), c.wins);
        EXPECT_EQ(t.won(), c.wins) << "no win with work undone";
        if (c.reachTwo) continue;
        // The third section is still remembered from before, so it need not be reached again: one
        // press fits screws 2 and 3.
        t.reach(2);  // the second section after all: the next press finishes the job
        t.ss->Processing_screw();
        t.world.seconds(6.0f);
        EXPECT_TRUE(t.screw(2));
        EXPECT_TRUE(t.screw(3));
        EXPECT_TRUE(t.won());
    }
}
