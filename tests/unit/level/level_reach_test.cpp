// Where a machine may stop, its tool reaches its work: a stop anywhere inside the marker
// leaves the drill over rock.
#include <gtest/gtest.h>

#include <cmath>

#include "drive/machine_change.h"
#include "game_fixture.h"
#include "level/my_path_manager.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/physics_system.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/slider.h"
#include "shell/menu.h"

namespace {

struct Play : GameFixture {
    explicit Play(int number) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", number);
        engine.prefs().save();
        Menu::levelnum = number;
        ok = boot(2);
    }
    HoldButton& hold(const std::string& name) {
        HoldButton* hit = nullptr;
        scene().forEachObject([&](Object& o) {
            if (!hit && o.name == name && o.activeInHierarchy()) hit = o.getComponent<HoldButton>();
        });
        if (!hit) throw std::runtime_error("no active hold button " + name);
        return *hit;
    }
    void holdFor(const std::string& name, float s) {
        hold(name).press();
        seconds(s);
        hold(name).release();
    }
    float slider(const std::string& name) { return object(name).getComponent<Slider>()->value(); }
    bool ok = false;
};

}  // namespace

// Level 2: the rig stops somewhere on the stop pad (the marker), however long the player held
// the throttle; from anywhere on it the bit finds rock group 1 straight ahead and groups 2 and 3
// at either end of the swing.
TEST(LevelReach, TheDrillRigReachesRockFromAnywhereOnItsStopPad) {
    const float throttles[] = {3.62f, 3.8f, 4.1f, 4.4f, 5.0f};  // near edge ... driven into the rock
    for (float throttle : throttles) {
        Play p(2);
        ASSERT_TRUE(p.ok);
        ASSERT_TRUE(p.click("Got_It"));
        p.frames(2);
        p.holdFor("Accelerate", throttle);
        p.holdFor("Brake", 0.5f);
        p.seconds(1.0f);
        const Object& pad = p.object("Levels/Level_2/CheckPoints/Drill_Stop");
        const float padHalf = pad.getComponent<MeshRenderer>()->size.z / 2.0f;
        const float z = p.object("Levels/Level_2/Drill_Rig").transform().position().z;
        EXPECT_LE(std::abs(z - pad.transform().position().z), padHalf) << throttle << " s: stopped at " << z;

        struct Swing {
            const char* button;  // nothing: straight ahead
            float seconds;       // 0.3 degrees a frame
        };
        const Swing swings[] = {{"", 0.0f}, {"Swing_Right", 2.0f}, {"Swing_Left", 4.0f}};  // 0, +36, -36 degrees
        int drilled = 0;
        for (const Swing& swing : swings) {
            if (*swing.button) p.holdFor(swing.button, swing.seconds);
            p.holdFor("Drill_Down", 1.0f);
            p.frames(2);
            EXPECT_GT(p.engine.log().count("Drilling"), drilled)
                << throttle << " s, stopped at " << z << ": no rock at swing " << p.slider("Swing_Slider");
            drilled = p.engine.log().count("Drilling");
            p.holdFor("Drill_Up", 1.0f);
        }
    }
}

// Level 15: the crane docks wherever its nose first meets the drill zone; the lane's kerbs keep
// it within half a metre of the middle, and from any such stop one sweep of the slew
// drills every footing target.
TEST(LevelReach, TheDrillCraneReachesEveryTargetFromWhereverItDocks) {
    struct Start {
        float x;    // across the lane, metres
        float yaw;  // degrees
    };
    const Start starts[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 6.0f}, {0.0f, -6.0f}, {0.4f, 10.0f}};
    for (const Start& s : starts) {
        Play p(15);
        ASSERT_TRUE(p.ok);
        p.frames(2);
        // The dumper's three fill spots come first; then the change zone hands over the crane.
        for (int spot = 0; spot < 3; ++spot) MyPathManager::_instance->GoToNextCheckPoint();
        ASSERT_TRUE(p.active("Change_Zone"));
        p.object("Levels/Level_15/CheckPoints/Change_Zone").getComponent<ChangeMachine>()->Change();
        ASSERT_TRUE(p.active("Drill_Zone"));
        Object& crane = p.object("Levels/Level_15/Drill_Crane");
        crane.transform().setPosition({s.x, 0.0f, -4.0f});
        crane.transform().setLocalEulerAngles({0.0f, s.yaw, 0.0f});
        PhysicsSystem::of(p.engine).teleport(crane);
        p.hold("Accelerate").press();
        for (int i = 0; i < 300 && p.active("Drill_Zone"); ++i) p.frames(1);
        p.hold("Accelerate").release();
        ASSERT_FALSE(p.active("Drill_Zone")) << "x " << s.x << ", yaw " << s.yaw << ": never docked";
        const glm::vec3 at = crane.transform().position();
        EXPECT_LE(std::abs(at.x), 0.55f) << "start x " << s.x << ", yaw " << s.yaw << ": the kerbs let it wander";
        p.seconds(0.7f);
        ASSERT_TRUE(p.click("Drill_Control_Btn"));
        p.holdFor("Arm_Down", 0.75f);
        p.holdFor("Slew_Left", 2.6f);
        p.holdFor("Slew_Right", 5.2f);
        for (int t = 1; t <= 7; ++t) {
            const std::string target = "Levels/Level_15/Footing_Targets/Target_" + std::to_string(t);
            EXPECT_TRUE(p.object(target + "/Drilled").activeSelf())
                << "docked at " << at.x << ", " << at.z << " (start x " << s.x << ", yaw " << s.yaw << "): Target_" << t
                << " out of reach";
        }
    }
}
