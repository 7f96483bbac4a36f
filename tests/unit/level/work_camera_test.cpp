// Working views: while the player works, the camera on show frames the tool and the thing it
// works on, each inside the picture with nothing solid between the camera and it (the level 9
// blast is watched from the firing point down the tunnel, not through its wall).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "drive/machine_change.h"
#include "drive/work_camera.h"
#include "game_fixture.h"
#include "level/my_path_manager.h"
#include "platform/media/camera.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/hold_button.h"
#include "shell/menu.h"

namespace {

struct Level : GameFixture {
    explicit Level(int number) {
        engine.prefs().open(data.path / "progress.json");
        engine.prefs().setInt("Level_No", number);
        engine.prefs().save();
        Menu::levelnum = number;
        ok = boot(2);
    }
    void holdFor(const std::string& name, float s) {
        HoldButton* hit = nullptr;
        scene().forEachObject([&](Object& o) {
            if (!hit && o.name == name && o.activeInHierarchy()) hit = o.getComponent<HoldButton>();
        });
        if (!hit) throw std::runtime_error("no active hold button " + name);
        hit->press();
        seconds(s);
        hit->release();
    }
    // The camera the window draws from: the active, enabled one of the highest depth.
    const Camera* live() {
        const Camera* best = nullptr;
        for (Camera* c : scene().componentsOfType<Camera>())
            if (c->isActiveAndEnabled() && (!best || c->depth >= best->depth)) best = c;
        return best;
    }
    bool ok = false;
};

// Why `point` cannot be seen from `camera` in a 16:9 picture ("" when it can). The last
// `ownSize` metres before it may be the thing itself (a rock piece is solid).
std::string blocked(Engine& engine, const Camera& camera, glm::vec3 point, float ownSize) {
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 local = glm::inverse(camera.transform().rotation()) * (point - eye);
    if (local.z <= 0.1f) return "behind the camera";
    const float tanV = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    if (std::abs(local.y / local.z) > tanV * 0.95f) return "above or below the picture";
    if (std::abs(local.x / local.z) > tanV * (16.0f / 9.0f) * 0.95f) return "beside the picture";
    const float length = glm::distance(eye, point);
    const float clear = PhysicsSystem::of(engine).world().sphereCast(eye, point, 0.05f) * length;
    if (clear < length - ownSize)
        return "hidden " + std::to_string(clear) + " m from the camera of " + std::to_string(length);
    return "";
}

}  // namespace

TEST(WorkCameras, FrameTheToolAndItsWorkInSight) {
    struct Case {
        int level;
        const char* camera;  // the view that must be on show at work
        std::function<void(Level&)> toWork;
        std::vector<const char*> sights;  // objects it must show
        float ownSize;
    };
    const Case cases[] = {
        {2,
         "Levels/Level_2/Drill_Rig/Work_Cam",
         [](Level& l) {
             ASSERT_TRUE(l.click("Got_It"));
             l.frames(2);
             EXPECT_EQ(l.live()->object().name, "Drive_Cam");  // driving: the chase view
             l.holdFor("Accelerate", 4.1f);
             l.holdFor("Brake", 0.5f);
             l.seconds(1.0f);  // stood still at the rock: the working view takes over
         },
         {"Levels/Level_2/Drill_Rig/SwingMount/Swing/Upper/BoomPivot/Bit", "Levels/Level_2/Rock_Group_1/Piece_1",
          "Levels/Level_2/Rock_Group_1/Piece_4"},
         1.2f},
        {15,
         "Levels/Level_15/Drill_Crane/Work_Cam",
         [](Level& l) {
             l.frames(2);
             // Past the dumper's three fill spots, the change zone hands over the crane.
             for (int spot = 0; spot < 3; ++spot) MyPathManager::_instance->GoToNextCheckPoint();
             l.object("Levels/Level_15/CheckPoints/Change_Zone").getComponent<ChangeMachine>()->Change();
             Object& crane = l.object("Levels/Level_15/Drill_Crane");
             crane.transform().setPosition({0.0f, 0.0f, -4.0f});  // a little way before the drill zone
             PhysicsSystem::of(l.engine).teleport(crane);
             l.holdFor("Accelerate", 2.5f);  // into the zone, where it docks
             ASSERT_FALSE(l.active("Drill_Zone"));
             l.seconds(0.7f);
             ASSERT_TRUE(l.click("Drill_Control_Btn"));
             l.holdFor("Arm_Down", 0.75f);
         },
         {"Levels/Level_15/Drill_Crane/MainBody/WholeArmBody/Bit", "Levels/Level_15/Footing_Targets/Target_1",
          "Levels/Level_15/Footing_Targets/Target_4", "Levels/Level_15/Footing_Targets/Target_7"},
         1.0f},
        {9,
         "Levels/Level_9/Blast_Site/Ex_Cam",
         [](Level& l) {
             ASSERT_TRUE(l.click("Got_It"));
             l.frames(2);
             l.object("Levels/Level_9/Blast_Site/Ex_Cam").setActive(true);  // as the blast button does
             l.frames(1);
         },
         {"Levels/Level_9/Blast_Site/Bomb1", "Levels/Level_9/Blast_Site/Bomb2"},
         0.3f},
        {1,
         "Levels/Level_1/Blast_Site/Ex_Cam",
         [](Level& l) {
             ASSERT_TRUE(l.click("CutScene_Skip_Btn"));
             ASSERT_TRUE(l.click("Got_It"));
             l.frames(2);
             l.object("Levels/Level_1/Blast_Site/Ex_Cam").setActive(true);
             l.frames(1);
         },
         {"Levels/Level_1/Blast_Site/Bomb1", "Levels/Level_1/Blast_Site/Bomb2"},
         0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Level l(c.level);
        ASSERT_TRUE(l.ok);
        c.toWork(l);
        const Camera* cam = l.live();
        ASSERT_NE(cam, nullptr);
        ASSERT_EQ(cam->object().path(), c.camera);
        for (const char* sight : c.sights) {
            const glm::vec3 at = l.object(sight).transform().position();
            EXPECT_EQ(blocked(l.engine, *cam, at, c.ownSize), "") << sight;
        }
    }
}

// The rig's working view takes over by itself and gives way again: standing still at the
// rock brings it, backing away hands the picture back to the chase camera.
TEST(WorkCameras, TheDrillRigsWorkingViewComesAtTheRockAndGoesWhenItBacksOff) {
    Level l(2);
    ASSERT_TRUE(l.ok);
    ASSERT_TRUE(l.click("Got_It"));
    l.holdFor("Accelerate", 2.0f);  // on the way: still the chase view
    EXPECT_EQ(l.live()->object().name, "Drive_Cam");
    l.holdFor("Accelerate", 2.1f);
    l.holdFor("Brake", 0.5f);
    EXPECT_EQ(l.live()->object().name, "Drive_Cam");  // not before it has stood a moment
    l.seconds(1.0f);
    EXPECT_EQ(l.live()->object().name, "Work_Cam");
    l.holdFor("Brake", 3.0f);  // reversing away from the rock
    EXPECT_EQ(l.live()->object().name, "Drive_Cam");
}
