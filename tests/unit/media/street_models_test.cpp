// The street's walkers from the model library: the walk swings each leg from its hip and each
// arm from its shoulder, so feet stay under the body and on the ground, and every walker keeps
// the shirt its street gave it.
#include <gtest/gtest.h>

#include "platform/content/scene_loader.h"
#include "platform/media/animator.h"
#include "platform/media/mesh_renderer.h"
#include "test_world.h"

// Loads the level through the scene loader and compares each walker's pose before and after Walk
// is set, with snap putting him in the pose at once instead of playing frames. Limb movement is
// measured as the difference from the resting pose, so it does not matter where in the street he
// stands.
TEST(StreetModels, AWalkerSwingsHisLegsFromTheHipsAndKeepsHisShirt) {
    TestWorld world;
    world.builders[1] = [](Scene&) {};
    std::string error;
    const nlohmann::json doc = {{"objects", {{{"name", "Level_3"}, {"prefab", "levels/level_3"}}}}};
    auto scene = SceneLoader(TRACKWORKS_TEST_CONTENT_DIR).loadJson(world.engine, "Test", 1, doc, "test.json", error);
    ASSERT_TRUE(scene) << error;
    // Alpha 0 means no shirt seen yet, so the first walker has nothing to be compared with.
    glm::vec4 firstShirt{0};
    for (const char* name : {"Walker_1", "Walker_2"}) {
        SCOPED_TRACE(name);
        Object* walker = scene->findAny(name);
        ASSERT_NE(walker, nullptr);
        Object* model = walker->findChild("Model");
        ASSERT_NE(model, nullptr);
        Object* shoe = model->findChild("Leg_L/Shoe");
        Object* hand = model->findChild("Arm_R/Hand");
        Object* head = model->findChild("Head");
        Object* torso = model->findChild("Body/Torso");
        ASSERT_TRUE(shoe && hand && head && torso);
        Animator* animator = model->getComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // No frame is run in this test, so the animator is woken and posed by hand before the
        // resting positions are read.
        animator->awake();
        animator->snap();
        const glm::vec3 shoeAt = shoe->transform().position();
        const glm::vec3 handAt = hand->transform().position(), headAt = head->transform().position();
        EXPECT_NEAR(headAt.y - walker->transform().position().y, 1.64f, 0.1f) << "a grown-up's height";
        animator->setBool("Walk", true);
        animator->snap();
        const glm::vec3 stride = shoe->transform().position() - shoeAt;
        // Only x and z count, so the step is measured whichever way the walker faces, and a mere
        // lift of the foot does not pass.
        EXPECT_GT(glm::length(glm::vec2(stride.x, stride.z)), 0.25f) << "the foot steps out";
        EXPECT_LT(shoe->transform().position().y - shoeAt.y, 0.12f) << "and stays near the ground";
        EXPECT_GT(glm::distance(hand->transform().position(), handAt), 0.15f) << "the arms swing";
        // The head must stay within a millimetre, which shows the limbs swing without carrying it
        // along.
        EXPECT_LT(glm::distance(head->transform().position(), headAt), 1e-3f);
        const glm::vec4 shirt = torso->getComponent<MeshRenderer>()->color;
        if (firstShirt.a > 0) {
            EXPECT_NE(shirt, firstShirt) << "each walker in his own shirt";
        }
        firstShirt = shirt;
    }
}
