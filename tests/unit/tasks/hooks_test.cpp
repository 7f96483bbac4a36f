// Hook tasks: each zone swaps a load's display copies and leads on; both loads placed end the task.
#include <gtest/gtest.h>

#include <string>

#include "task_scene.h"
#include "tasks/cranes/big_crane_slider.h"
#include "tasks/cranes/hooks.h"

using namespace tasktest;

namespace {

// A hook with its zones (one per tag), the mode Two controller and a route of eight markers.
struct HookSite {
    // The level goes to both the controller and the guide, so the markers belong to the level
    // being played. The default suits the shelf tests; the other hooks pass their own.
    explicit HookSite(int level = 17) : level_(level) {}
    int level_;
    Game_control* gc = nullptr;
    std::vector<Object*> markers;
    // Kept so that copy() and zone() can add objects after the world has been built. The builder
    // sets it, which is why it is declared before world.
    Scene* scene = nullptr;
    TestWorld world{[this](Scene& s) {
        scene = &s;
        gc = &modeTwo(s, level_);
        markers = guide(s, level_, 8);
    }};
    Object& copy(const std::string& name, bool on) { return object(*scene, name, "", nullptr, on); }
    // Each call makes a new collider, even for a tag used before. A test that enters the same zone
    // twice has to keep the returned reference, or it would be entering a second, fresh zone.
    Collider& zone(const std::string& tag) { return touch(*scene, tag + "_zone", tag); }
    // Returns the lowest active index, or -1 when no marker is shown. The route starts at marker
    // 0, so the result equals the number of steps taken: 4 after four zones that lead on.
    int shownMarker() const {
        for (size_t i = 0; i < markers.size(); ++i)
            if (markers[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
    bool on(const char* name) const { return active(scene->find(name)); }
};

// Sets the state before any lifting: the dummy copies are visible, the hook and final copies
// hidden. A pick-up then moves the visible copy from dummy to hook, and a placement from hook to
// final.
Hook_Crane_Pipe& shelves(HookSite& site) {
    auto& hook = object(*site.scene, "Hook").addComponent<Hook_Crane_Pipe>();
    hook.DummyShelf = &site.copy("DummyShelf", true);
    hook.Hook_Shelf = &site.copy("Hook_Shelf", false);
    hook.Org_Shelf = &site.copy("Org_Shelf", false);
    hook.DummyShelf2 = &site.copy("DummyShelf2", true);
    hook.Hook_Shelf2 = &site.copy("Hook_Shelf2", false);
    hook.Org_Shelf2 = &site.copy("Org_Shelf2", false);
    hook.Cam_pivot = &site.copy("Cam_pivot", false);
    return hook;
}

}  // namespace

TEST(HookCranePipe, TwoShelvesPickedAndPlacedWinThreeAndAHalfSecondsAfterTheSecond) {
    HookSite site;
    auto& hook = shelves(site);
    // Line1 and Line3 pick up and place the first shelf, Line2 and Line4 the second. No frame runs
    // between the entries, so each swap must be complete when the handler returns.
    hook.onTriggerEnter(site.zone("Line1"));
    EXPECT_TRUE(!site.on("DummyShelf") && site.on("Hook_Shelf"));
    hook.onTriggerEnter(site.zone("Line3"));
    EXPECT_TRUE(!site.on("Hook_Shelf") && site.on("Org_Shelf"));
    hook.onTriggerEnter(site.zone("Line2"));
    EXPECT_TRUE(!site.on("DummyShelf2") && site.on("Hook_Shelf2"));
    Collider& line4 = site.zone("Line4");
    hook.onTriggerEnter(line4);
    EXPECT_TRUE(!site.on("Hook_Shelf2") && site.on("Org_Shelf2"));
    EXPECT_EQ(site.shownMarker(), 4) << "four zones, four steps on";
    EXPECT_TRUE(line4.object().activeSelf()) << "the hook leaves its zones in place";
    // The camera pivot is due half a second after the last placement, about frame 30. Checking at
    // 29 and 31 leaves one frame of tolerance for rounding in the wait.
    site.world.frames(29);
    EXPECT_FALSE(site.on("Cam_pivot"));
    site.world.frames(2);
    EXPECT_TRUE(site.on("Cam_pivot"));
    // 31 frames plus 2.9 s is about 3.42 s, still short of 3.5; the further 0.15 s below brings it
    // to about 3.57.
    site.world.seconds(2.9f);
    EXPECT_FALSE(site.on("Loading_Ads_Wait"));
    site.world.seconds(0.15f);
    EXPECT_TRUE(site.on("Loading_Ads_Wait"));
}

TEST(HookCranePipe, TheSecondShelfAloneNeverWinsAndAZoneActsOnce) {
    HookSite site;
    auto& hook = shelves(site);
    hook.onTriggerEnter(site.zone("Line2"));
    Collider& line4 = site.zone("Line4");
    hook.onTriggerEnter(line4);
    hook.onTriggerEnter(line4);  // the hook swings back through the zone
    EXPECT_EQ(site.shownMarker(), 2) << "a zone worked once leads on once";
    // Well beyond the 3.5 s a finished job needs, so a win wrongly started by the second shelf
    // would have shown by now.
    site.world.seconds(5.0f);
    EXPECT_FALSE(site.on("Cam_pivot"));
    EXPECT_FALSE(site.on("Loading_Ads_Wait")) << "the first shelf was never placed";
    // Placing the first shelf afterwards completes the job.
    hook.onTriggerEnter(site.zone("Line1"));
    // This time Line3 is the last zone, so completion depends on both shelves being placed and not
    // on Line4 coming last.
    hook.onTriggerEnter(site.zone("Line3"));
    site.world.seconds(3.6f);
    EXPECT_TRUE(site.on("Loading_Ads_Wait"));
}

TEST(HookCranePipe, TheCraneCameraSequenceSkipsAMissingCrane) {
    HookSite site;
    auto& hook = shelves(site);
    hook.StartHook();
    site.world.seconds(1.0f);
    EXPECT_EQ(site.scene->engine().log().count(
                  "Hook_Crane_Pipe: no BigCraneSlider._ins here; showing the crane camera skipped"),
              1);
    // The crane joins after the first StartHook has already skipped it; the second call must find
    // it, so the earlier miss may not be remembered as final.
    auto& crane = object(*site.scene, "BigCrane").addComponent<BigCraneSlider>();
    crane.Cam = &site.copy("CraneCam", false);
    hook.StartHook();
    site.world.seconds(0.55f);
    EXPECT_TRUE(site.on("CraneCam"));
}

TEST(HookWaterPipe, ParkOpensTheViewAndBothPipesHandTheTruckBack) {
    HookSite site(16);
    auto& hook = object(*site.scene, "TowerHook").addComponent<Hook_WaterPipe>();
    hook.DummyP1 = &site.copy("DummyP1", true);
    hook.Tower_P1 = &site.copy("Tower_P1", false);
    hook.Org_Pipe1 = &site.copy("Org_Pipe1", false);
    hook.DummyP2 = &site.copy("DummyP2", true);
    hook.Tower_P2 = &site.copy("Tower_P2", false);
    hook.Org_Pipe2 = &site.copy("Org_Pipe2", false);
    hook.Tower_Cam = &site.copy("Tower_Cam", false);
    // Starts switched on, so that the park's lifting of the screen shows up as a change.
    site.gc->Black_Screen = &site.copy("Black_Screen", true);
    Collider& park = site.zone("Park");
    hook.onTriggerEnter(park);
    EXPECT_TRUE(site.on("Tower_Cam"));
    EXPECT_EQ(site.shownMarker(), 0) << "the park leads nowhere";
    site.world.seconds(0.85f);
    EXPECT_FALSE(site.on("Black_Screen"));
    // Switched back on by hand: if the second entry lifted the screen again, it would be off after
    // the next second.
    site.gc->Black_Screen->setActive(true);
    hook.onTriggerEnter(park);  // once only: no second lift of the screen
    site.world.seconds(1.0f);
    EXPECT_TRUE(site.on("Black_Screen"));
    site.gc->Black_Screen->setActive(false);

    hook.onTriggerEnter(site.zone("Line1"));
    hook.onTriggerEnter(site.zone("Line1_P"));
    EXPECT_TRUE(!site.on("Tower_P1") && site.on("Org_Pipe1") && !site.on("DummyP1"));
    site.gc->Player_Truck = &site.copy("Player_Truck", true);
    // Hides the player's truck. Without this step it would still be visible at frame 89 and its
    // return could not be observed.
    site.gc->Truck_Player_Pipe();  // the truck was handed over at its stop
    hook.onTriggerEnter(site.zone("Line2"));
    hook.onTriggerEnter(site.zone("Line2_P"));
    EXPECT_TRUE(!site.on("Tower_P2") && site.on("Org_Pipe2"));
    // The four pipe zones each lead on by one; the two park entries add nothing.
    EXPECT_EQ(site.shownMarker(), 4);
    site.world.frames(89);
    EXPECT_FALSE(site.on("Player_Truck"));
    site.world.frames(2);
    EXPECT_TRUE(site.on("Player_Truck")) << "the truck comes back 1.5 s after the second pipe";
}

TEST(Hanging, EachRodZoneActsOnceAndTheSecondRodWinsOneSecondLater) {
    HookSite site(18);
    auto& hook = object(*site.scene, "Hook").addComponent<Hanging>();
    hook.Rod1 = &site.copy("Rod1", false);
    hook.Rod1_Place = &site.copy("Rod1_Place", false);
    hook.Rod2 = &site.copy("Rod2", false);
    hook.Rod2_Place = &site.copy("Rod2_Place", false);
    // A null in the hidden column marks a pick-up, where no hook copy has to disappear. The
    // placing rows name the rod that must go as its placed copy appears.
    const struct {
        const char* tag;
        const char* shown;
        const char* hidden;
    } steps[] = {{"Line1", "Rod1", nullptr},
                 {"Line1_P", "Rod1_Place", "Rod1"},
                 {"Line2", "Rod2", nullptr},
                 {"Line2_P", "Rod2_Place", "Rod2"}};
    int n = 0;
    for (const auto& st : steps) {
        Collider& z = site.zone(st.tag);
        hook.onTriggerEnter(z);
        EXPECT_FALSE(z.object().activeSelf()) << st.tag << ": the resting copy goes with its zone";
        EXPECT_TRUE(site.on(st.shown)) << st.tag;
        if (st.hidden) {
            EXPECT_FALSE(site.on(st.hidden)) << st.tag;
        }
        // The increment comes first, so the first zone expects marker 1 and the fourth marker 4.
        // The rows must therefore stay in route order.
        EXPECT_EQ(site.shownMarker(), ++n) << st.tag;
    }
    // Frames 59 and 61 stand on either side of one second at 60 frames a second.
    site.world.frames(59);
    EXPECT_FALSE(site.on("Loading_Ads_Wait"));
    site.world.frames(2);
    EXPECT_TRUE(site.on("Loading_Ads_Wait"));
}
