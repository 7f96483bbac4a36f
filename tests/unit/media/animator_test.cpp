// Animator: parameters pose child parts, moving toward them in game time; scene files describe the states.
#include <gtest/gtest.h>

#include "platform/content/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "test_world.h"

namespace {

// A character whose "Sit" lowers its body by 3 m and bends its knee 90 degrees.
struct Character {
    Animator* anim = nullptr;
    Object* body = nullptr;
    Object* knee = nullptr;
    TestWorld world{[this](Scene& s) {
        Object& root = s.createObject("Character");
        body = &s.createObject("Body", &root);
        knee = &s.createObject("Knee", body);
        anim = &root.addComponent<Animator>();
        anim->moveSpeed = 2.0f;   // m/s
        anim->turnSpeed = 90.0f;  // deg/s
        AnimatorPose down{"Body", {0, -3, 0}, {}, true, false};
        AnimatorPose bend{"Body/Knee", {}, {90, 0, 0}, false, true};
        anim->states = {{"Sit", 0, 1, {down, bend}}};
    }};
    float bodyY() const { return body->transform().localPosition.y; }
    float kneeX() const { return knee->transform().localEulerAngles().x; }
};

}  // namespace

TEST(Animator, ABoolStateMovesItsPartsTowardThePoseAtTheRateAndBack) {
    Character c;
    c.anim->setBool("Sit", true);
    struct Step {
        int frames;
        float y;
        float kneeDeg;
    };
    // Cumulative frames at 60 fps: 2 m/s and 90 deg/s, then held at the pose.
    const Step table[] = {{30, -1.0f, 45.0f}, {60, -2.0f, 90.0f}, {90, -3.0f, 90.0f}, {150, -3.0f, 90.0f}};
    int done = 0;
    for (const Step& s : table) {
        c.world.frames(s.frames - done);
        done = s.frames;
        EXPECT_NEAR(c.bodyY(), s.y, 1e-3f) << "after " << s.frames << " frames";
        EXPECT_NEAR(c.kneeX(), s.kneeDeg, 0.05f) << "after " << s.frames << " frames";
    }
    c.anim->setBool("Sit", false);
    c.world.frames(90);
    EXPECT_NEAR(c.bodyY(), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::eulerAngles(c.knee->transform().localRotation)), 0.0f, 1e-3f);
}

TEST(Animator, StandsStillAtTimeScaleZeroAndWhileDisabled) {
    Character c;
    c.anim->setBool("Sit", true);
    c.world.engine.time().timeScale = 0.0f;
    c.world.frames(60);
    EXPECT_FLOAT_EQ(c.bodyY(), 0.0f);
    c.world.engine.time().timeScale = 1.0f;
    c.anim->setEnabled(false);
    c.world.frames(60);
    EXPECT_FLOAT_EQ(c.bodyY(), 0.0f);
    c.anim->setEnabled(true);
    c.world.frames(30);
    EXPECT_NEAR(c.bodyY(), -1.0f, 1e-3f);
}

TEST(Animator, AFloatParameterBlendsFromRestToThePose) {
    Animator* anim = nullptr;
    Object* hand = nullptr;
    TestWorld world([&](Scene& s) {
        Object& arm = s.createObject("Arm");
        hand = &s.createObject("Hand", &arm);
        anim = &arm.addComponent<Animator>();
        anim->states = {{"Hand", 0.0f, 2.0f, {{"Hand", {}, {0, 0, 80}, false, true}}}};
    });
    struct Case {
        float value;
        float expectedZ;
    };
    const Case table[] = {{0.0f, 0.0f}, {0.5f, 20.0f}, {1.0f, 40.0f}, {2.0f, 80.0f}, {5.0f, 80.0f}, {-1.0f, 0.0f}};
    for (const Case& c : table) {
        anim->setFloat("Hand", c.value);
        anim->snap();
        EXPECT_NEAR(hand->transform().localEulerAngles().z, c.expectedZ, 1e-2f) << "Hand = " << c.value;
    }
}

// A part at rest on its target is left alone frame after frame, but what moves it on must
// still reach it: a part pushed away by other code, new states, a changed speed.
TEST(Animator, APartAtRestStillFollowsEveryChangeToItsInputs) {
    Character c;
    c.anim->setBool("Sit", true);
    c.world.frames(120);
    ASSERT_NEAR(c.bodyY(), -3.0f, 1e-4f);
    c.body->transform().localPosition.y = -2.0f;  // pushed by something else
    c.world.frames(15);
    EXPECT_NEAR(c.bodyY(), -2.5f, 1e-3f);
    c.world.frames(60);
    c.anim->moveSpeed = 0.0f;  // from now on parts jump to their targets
    c.anim->states = {{"Sit", 0, 1, {{"Body", {0, -5, 0}, {}, true, false}}}};
    c.world.frames(1);
    EXPECT_NEAR(c.bodyY(), -5.0f, 1e-4f);
    c.anim->setBool("Sit", false);
    c.world.frames(1);
    EXPECT_NEAR(c.bodyY(), 0.0f, 1e-4f);
}

TEST(Animator, SceneFilesDescribeStatesAndAMissingPartIsNamedOnce) {
    Engine engine;
    engine.log().setEcho(false);
    engine.scenes().setBuildList({{"Test", ""}});
    engine.scenes().setBuilder([](Engine& e, const SceneEntry&, int index, std::string& err) {
        return SceneLoader(".").loadJson(e, "Test", index, nlohmann::json::parse(R"({"objects": [
            {"name": "Dumper", "components": [{"type": "Animator", "moveSpeed": 0, "turnSpeed": 0, "states": [
                {"parameter": "dumperup", "poses": [
                    {"path": "Bed", "rotation": [-40, 0, 0]},
                    {"path": "Gone", "position": [0, 1, 0]}]}]}],
             "children": [{"name": "Bed", "position": [0, 1, -2]}]}]})"),
                                         "test.json", err);
    });
    ASSERT_TRUE(engine.boot(0)) << engine.fatalError();
    Object* bed = engine.activeScene()->find("Dumper/Bed");
    auto* anim = engine.activeScene()->find("Dumper")->getComponent<Animator>();
    ASSERT_TRUE(bed && anim);
    EXPECT_EQ(engine.log().count("Animator: Dumper: no child \"Gone\" to pose"), 1);

    anim->setBool("dumperup", true);
    engine.frame(1.0f / 60.0f);  // speeds of 0 jump straight to the pose
    EXPECT_NEAR(bed->transform().localEulerAngles().x, 320.0f, 1e-2f);
    EXPECT_EQ(bed->transform().localPosition, glm::vec3(0, 1, -2)) << "a rotation-only pose keeps the rest position";
}
