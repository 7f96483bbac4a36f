#include <gtest/gtest.h>

#include <cmath>

#include "drive/chase_camera.h"
#include "drive/drive_input.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/ui/joystick.h"
#include "platform/ui/ui_input.h"
#include "test_world.h"

namespace {

struct ChaseScene {
    Object* machine = nullptr;
    Object* camera = nullptr;
    bool wall = false;

    TestWorld world{[this](Scene& s) {
        machine = &s.createObject("Machine");
        camera = &s.createObject("Drive_Cam", machine);
        camera->transform().localPosition = {0, 6, -11};
        camera->transform().setLocalEulerAngles({20, 0, 0});
        camera->addComponent<ChaseCamera>();
        if (wall) {  // a rock face 6 m behind the machine
            Object& rock = s.createObject("Rock");
            rock.transform().localPosition = {0, 5, -6.5f};
            rock.addComponent<BoxCollider>().size = {30, 10, 1};
        }
    }};

    explicit ChaseScene(bool withWall = false) : wall(withWall) {}
    float heading() const {
        glm::vec3 f = camera->transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

}  // namespace

// A tap of turning on foot must not swing the whole view; a held turn brings it round.
TEST(ChaseCamera, FollowsTheHeadingSmoothly) {
    ChaseScene s;
    s.world.frames(2);
    EXPECT_NEAR(s.heading(), 0.0f, 0.01f);
    EXPECT_NEAR(s.camera->transform().position().z, -11.0f, 0.01f) << "at rest it keeps its laid-out pose";
    s.machine->transform().setLocalEulerAngles({0, 15, 0});  // a tap at 150°/s
    s.world.frames(1);
    EXPECT_LT(s.heading(), 2.0f);
    s.world.seconds(3.0f);
    EXPECT_NEAR(s.heading(), 15.0f, 0.2f);
    EXPECT_NEAR(glm::length(s.camera->transform().position() - glm::vec3(0, 1.5f, 0)),
                glm::length(glm::vec3(0, 4.5f, -11)), 0.01f)
        << "it swings at its distance";
}

TEST(ChaseCamera, ComesInFrontOfRockBehindTheMachine) {
    ChaseScene s(true);
    s.world.frames(2);
    EXPECT_GT(s.camera->transform().position().z, -6.0f + 0.25f) << "the eye stays out of the rock";
    EXPECT_LT(s.camera->getComponent<ChaseCamera>()->reach(), 0.6f);
}

// A camera at rest asks the same of the world frame after frame; rock that comes into its
// way, rock taken away and the machine moving on must each reach it as if it had never rested.
TEST(ChaseCamera, AtRestItStillMeetsNewRockAndFollowsTheMachine) {
    ChaseScene s;
    s.world.seconds(2.0f);
    ASSERT_NEAR(s.camera->transform().position().z, -11.0f, 0.01f);
    Object& rock = s.world.scene().createObject("Rock");
    rock.transform().localPosition = {0, 5, -6.5f};
    rock.addComponent<BoxCollider>().size = {30, 10, 1};
    s.world.frames(2);  // the next step puts the rock in the world
    EXPECT_GT(s.camera->transform().position().z, -6.0f + 0.25f) << "in front of the new rock at once";
    rock.transform().localPosition = {0, 5, -40};
    s.world.seconds(3.0f);
    EXPECT_NEAR(s.camera->transform().position().z, -11.0f, 0.05f) << "back out once the rock moved away";
    s.machine->transform().localPosition = {0, 0, 20};
    s.world.frames(1);
    EXPECT_NEAR(s.camera->transform().position().z, 9.0f, 0.05f) << "with the machine in the same frame";
}

TEST(ChaseCamera, DragOnEmptyScreenLooksAroundAndEasesBack) {
    ChaseScene s;
    s.world.frames(2);
    UiInput& ui = s.world.engine.ui();
    ui.pointerDown(1, {960, 540});
    ui.pointerMove(1, {1160, 540});
    s.world.frames(1);
    EXPECT_NEAR(std::fabs(s.heading()), 30.0f, 1.0f);
    s.world.frames(30);
    EXPECT_NEAR(std::fabs(s.heading()), 30.0f, 1.0f) << "held, the view stays turned";
    ui.pointerUp(1, {1160, 540});
    s.world.seconds(4.0f);
    EXPECT_LT(std::fabs(s.heading()), 0.5f);
}

// On foot the right stick's up and down tilts the view (its sideways turns the walker); the
// tilt eases back once the thumb lifts, and a level without the stick is not bothered.
TEST(ChaseCamera, TheRightStickTiltsTheViewAndItEasesBack) {
    Object* worker = nullptr;
    Object* camera = nullptr;
    Joystick* stick = nullptr;
    TestWorld world([&](Scene& s) {
        worker = &s.createObject("Worker");
        camera = &s.createObject("Follow_Cam", worker);
        camera->transform().localPosition = {0, 3, -6};
        camera->transform().setLocalEulerAngles({15, 0, 0});
        camera->addComponent<ChaseCamera>();
        Object& controls = s.createObject("Controls");
        stick = &s.createObject("Right_Joy", &controls).addComponent<Joystick>();
        stick->rect = {1600, 700, 300, 300};
        controls.addComponent<DriveInput>().Right_Joy.reset(stick);
    });
    auto pitch = [&] { return glm::degrees(std::asin(-camera->transform().forward().y)); };  // + looks down
    world.frames(2);
    const float rest = pitch();
    EXPECT_NEAR(rest, 15.0f, 0.5f);
    UiInput& ui = world.engine.ui();
    ui.pointerDown(1, stick->centre());
    ui.pointerMove(1, stick->centre() + glm::vec2(0, -stick->radius));  // full up
    world.seconds(0.25f);
    EXPECT_LT(pitch(), rest - 12.0f) << "pushed up, the view looks up";
    world.seconds(1.0f);
    EXPECT_GT(pitch(), rest - 26.0f) << "no further than the tilt's limit";
    EXPECT_NEAR(std::fabs(glm::degrees(std::atan2(camera->transform().forward().x, camera->transform().forward().z))),
                0.0f, 0.5f)
        << "up and down only: the heading is the walker's";
    ui.pointerUp(1, stick->centre() + glm::vec2(0, -stick->radius));
    world.seconds(4.0f);
    EXPECT_NEAR(pitch(), rest, 0.5f);
}
