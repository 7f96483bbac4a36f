// Level 16 played through by the autopilot: the crane parks only by swinging its jib over the
// waiting truck, and the truck's bedding gravel reaches the trench behind it when, and only
// when, its bed is tipped.
#include <gtest/gtest.h>

#include <string>

#include "drive/autopilot/autoplay.h"
#include "game_fixture.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/cranes/crane_loading.h"

// Every step of the run goes through the callback below, which advances the game one frame and
// then records what it sees. Each recording is taken once, at the first frame its cue appears, and
// judged after the run.
TEST(PipeSite, TheJibParksTheCraneAndTheTippedBedLaysEveryStoneInTheTrench) {
    GameFixture g;
    ASSERT_TRUE(g.boot(0));
    StoneCollectRoad* trench = nullptr;
    bool swapped = false, tipShown = false;
    float jibAtSwap = 0.0f;
    int countedBeforeTip = -1, stonesAtTip = 0;
    const int result = autopilot::autoplay(g.engine, TRACKWORKS_TEST_CONTENT_DIR, "16", [&] {
        g.engine.frame(1.0f / 60.0f);
        Scene* scene = g.engine.activeScene();
        // Returning true lets the run go on, so frames before the play scene are simply skipped.
        if (!scene || scene->name() != "GamePlay") return true;
        if (!trench)
            if (Object* o = scene->findAny("Trench_Bed")) trench = o->getComponent<StoneCollectRoad>();
        // The truck becoming active marks the swap. Without a Jib_Slew slider the angle stays 0
        // and fails the check below.
        if (!swapped && g.active("Player_Truck")) {
            swapped = true;
            if (auto* s = scene->findNamed<Slider>("Jib_Slew", [](const Slider&) { return true; }))
                jibAtSwap = s->value();
        }
        // countedBeforeTip starts at -1, so a run where the tip panel never came up cannot pass
        // for an honest count of 0.
        if (!tipShown && g.active("Dump_Btn") && trench) {
            tipShown = true;
            countedBeforeTip = trench->temp;
            stonesAtTip = static_cast<int>(trench->stone.size());
        }
        return true;
    });
    ASSERT_EQ(result, 0) << "level 16 was not won";
    EXPECT_TRUE(swapped);
    EXPECT_GT(jibAtSwap, 45.0f) << "the crane parked before its jib swung over the truck";
    ASSERT_NE(trench, nullptr);
    ASSERT_TRUE(tipShown);
    EXPECT_EQ(stonesAtTip, 6) << "the gravel is in the bed when the tip panel comes up";
    EXPECT_EQ(countedBeforeTip, 0) << "no stone reached the trench before the bed was tipped";
    // The pointer found during the run is read again here, so the play scene must still be loaded.
    EXPECT_EQ(trench->temp, 6) << "each stone tipped into the trench counts once";
    EXPECT_TRUE(StoneCollectRoad::stoneCount);
}
