/*
 * Checks the guide that shows one route marker at a time for the stored level. Most tests build a
 * small scene through Route, step the guide with GoToNextCheckPoint and compare the active markers
 * with its Target and counters. The level number has to be in the prefs before the guide wakes,
 * since that is when it picks its marker group. The last test runs the real gameplay scene
 * instead, on a level without markers.
 */
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "level/my_path_manager.h"
#include "test_world.h"

namespace {

// Leaves the level's entry in CheckPointManage as an empty reference, whereas a count of 0 gives
// it a real Path object with no children.
constexpr int kNoGroup = -1;

// A gameplay scene in miniature: one marker group per level ("Level_N/Path" with markers
// M0, M1, …, all active as a scene author leaves them) and the guide, for one stored level.
struct Route {
    // Entry i of markersPerLevel describes level i + 1, so {2, 3, 2} with level 2 puts the guide
    // on the group of three. storedCount1 stands for a count saved with the scene, set before the
    // guide wakes.
    Route(int level, std::vector<int> markersPerLevel, int32_t storedCount1 = 0)
        : world([=, this](Scene& s) {
              s.engine().prefs().setInt("Level_No", level);
              Object& g = s.createObject("MyPathManager");
              guide = &g.addComponent<MyPathManager>();
              guide->count1 = storedCount1;
              for (size_t i = 0; i < markersPerLevel.size(); ++i) {
                  // Added even when the group is missing, so that markers[i] keeps belonging to
                  // level i + 1.
                  markers.emplace_back();
                  if (markersPerLevel[i] == kNoGroup) {
                      guide->CheckPointManage.emplace_back();
                      continue;
                  }
                  Object& root = s.createObject("Level_" + std::to_string(i + 1));
                  Object& path = s.createObject("Path", &root);
                  guide->CheckPointManage.emplace_back(&path);
                  for (int m = 0; m < markersPerLevel[i]; ++m)
                      markers.back().push_back(&s.createObject("M" + std::to_string(m), &path));
              }
          }) {}

    // Indices of the active markers of `level`.
    std::vector<int> shown(int level) const {
        // The level counts from 1 and must be one the constructor was given; level 0 would wrap to
        // a huge index.
        std::vector<int> out;
        const auto& list = markers[static_cast<size_t>(level - 1)];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
    Object* marker(int level, int index) const {
        return markers[static_cast<size_t>(level - 1)][static_cast<size_t>(index)];
    }
    int logged(const std::string& line) { return world.engine.log().count(line); }

    MyPathManager* guide = nullptr;
    std::vector<std::vector<Object*>> markers;  // by level index
    TestWorld world;                            // last: its constructor builds the scene
};

}  // namespace

TEST(CheckpointGuide, LeadsStrictlyForwardAndStaysOnTheLastMarker) {
    struct Case {
        int markers;
        int calls;
        int shown;  // the one marker active after the calls, also Target and the last result
    };
    // In {3, 7, 2} the first two calls move from M0 to M2 and the other five stay there. The route
    // neither wraps round nor runs off its end.
    const Case cases[] = {{3, 0, 0}, {3, 1, 1}, {3, 2, 2}, {3, 3, 2}, {3, 7, 2}, {1, 0, 0}, {1, 4, 0}, {5, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.markers << " markers, " << c.calls << " calls");
        Route r(2, {2, c.markers, 2});
        // Starts from Target so that the cases with no calls also have a marker to compare.
        Object* last = r.guide->Target.get();
        for (int i = 0; i < c.calls; ++i) last = r.guide->GoToNextCheckPoint();
        EXPECT_EQ(r.shown(2), std::vector<int>{c.shown});
        EXPECT_EQ(r.guide->Target.get(), r.marker(2, c.shown));
        EXPECT_EQ(last, r.marker(2, c.shown));
        EXPECT_EQ(r.guide->count, c.shown);
        EXPECT_EQ(r.guide->count1, c.markers);
        // count2 is the level's index from zero, so level 2 gives 1.
        EXPECT_EQ(r.guide->count2, 1);
        // Other levels' markers are left as the scene has them.
        EXPECT_EQ(r.shown(1), (std::vector<int>{0, 1}));
        EXPECT_EQ(r.shown(3), (std::vector<int>{0, 1}));
    }
}

TEST(CheckpointGuide, MarkersAreInPlaceBeforeAnythingStarts) {
    // A component that reads the guide in its own start sees the first marker already shown.
    struct Reader : Behaviour {
        MyPathManager* guide = nullptr;
        std::vector<bool> seen;
        Object* target = nullptr;
        void start() override {
            guide = MyPathManager::_instance.get();
            for (auto& m : guide->CkManagerChilds) seen.push_back(m->activeSelf());
            target = guide->Target.get();
        }
    };
    // The reader's object is created first, so the test doesn't pass merely because the guide
    // happened to start earlier. Both the instance and the marker states must be ready before the
    // first start runs.
    Reader* reader = nullptr;
    TestWorld w([&](Scene& s) {
        s.engine().prefs().setInt("Level_No", 1);
        reader = &s.createObject("Reader").addComponent<Reader>();  // ahead of the guide
        Object& path = s.createObject("Path");
        for (const char* n : {"A", "B", "C"}) s.createObject(n, &path);
        // The group list is assigned after addComponent returns, so the guide can't read it while
        // it is being added; it has to do so later, but still ahead of the first start.
        s.createObject("MyPathManager").addComponent<MyPathManager>().CheckPointManage = {Ref<Object>(&path)};
    });
    EXPECT_EQ(reader->seen, (std::vector<bool>{true, false, false}));
    ASSERT_NE(reader->target, nullptr);
    EXPECT_EQ(reader->target->name, "A");
}

TEST(CheckpointGuide, LevelsWithoutMarkersNeverFault) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> groups;
        const char* startLine;  // logged once at start-up, or null
    };
    const std::string noMarkers = " has no route markers; GoToNextCheckPoint changes nothing";
    // The first two cases have an entry for level 2 that yields no markers, which is accepted
    // quietly at start-up. The last two fall outside the three entries and log a line at once. All
    // four then answer GoToNextCheckPoint the same way.
    const Case cases[] = {
        {"no group yet", 2, {3, kNoGroup, 3}, nullptr},
        {"an empty group", 2, {3, 0, 3}, nullptr},
        {"past the list", 4, {3, 3, 3}, "MyPathManager: no marker group for level 4 in CheckPointManage (3 groups)"},
        {"below level 1", 0, {3, 3, 3}, "MyPathManager: no marker group for level 0 in CheckPointManage (3 groups)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Route r(c.level, c.groups);
        if (c.startLine) {
            EXPECT_EQ(r.logged(c.startLine), 1);
        }
        EXPECT_FALSE(r.guide->Target);
        EXPECT_EQ(r.guide->count1, 0);
        // A task component that touches a marker every physics step: no crash, one line.
        for (int i = 0; i < 50; ++i) EXPECT_EQ(r.guide->GoToNextCheckPoint(), nullptr);
        // Fifty calls leave one line, so a task that calls on every physics step can't flood the
        // log.
        EXPECT_EQ(r.logged("MyPathManager: level " + std::to_string(c.level) + noMarkers), 1);
        EXPECT_EQ(r.shown(1), (std::vector<int>{0, 1, 2}));  // other levels untouched
    }
}

TEST(CheckpointGuide, AStoredMarkerCountDoesNotLengthenTheRoute) {
    // The guide recounts the markers in the group: two exist, so the stored 4 is replaced by 2.
    // Had the 4 been kept, the five calls below would have stepped past M1, the last real marker.
    Route r(1, {2}, /*storedCount1=*/4);
    EXPECT_EQ(r.guide->count1, 2);
    for (int i = 0; i < 5; ++i) r.guide->GoToNextCheckPoint();
    EXPECT_EQ(r.shown(1), std::vector<int>{1});
    EXPECT_EQ(r.guide->count, 1);
}

TEST(CheckpointGuide, TheInstanceIsTheLiveGuideAndIsRebuiltOnReload) {
    {
        // The inner scope destroys this route, scene included, before the instance is checked
        // again.
        Route r(1, {3});
        EXPECT_EQ(MyPathManager::_instance.get(), r.guide);
        MyPathManager::_instance->GoToNextCheckPoint();
        EXPECT_EQ(r.shown(1), std::vector<int>{1});
    }
    EXPECT_FALSE(MyPathManager::_instance);  // its scene is gone

    Route again(1, {3});
    EXPECT_EQ(MyPathManager::_instance.get(), again.guide);
    // The first route had moved on to M1, but the new one begins at M0: progress isn't carried
    // from one scene to the next.
    EXPECT_EQ(again.shown(1), std::vector<int>{0});
}

TEST(CheckpointGuide, TheGameplaySceneRunsLevelsThatHaveNoRouteYet) {
    // The final check expects the line about missing markers, so a level belongs in this list just
    // as long as its group is absent or empty.
    for (int level : {11}) {
        SCOPED_TRACE(level);
        GameFixture g;
        g.engine.prefs().open(g.data.path / "progress.json");
        g.engine.prefs().setInt("Level_No", level);
        g.engine.prefs().save();  // the game opens the store from disk
        ASSERT_TRUE(g.boot(2)) << g.engine.fatalError();
        ASSERT_TRUE(MyPathManager::_instance);
        MyPathManager& guide = *MyPathManager::_instance;
        EXPECT_EQ(guide.count2, level - 1);
        // The scene keeps one entry per level, so level 11 lies inside the list even without a
        // route.
        EXPECT_EQ(guide.CheckPointManage.size(), 18u);
        g.frames(2);
        guide.GoToNextCheckPoint();
        EXPECT_EQ(g.engine.log().count("MyPathManager: level " + std::to_string(level) +
                                       " has no route markers; GoToNextCheckPoint changes nothing"),
                  1);
    }
}
