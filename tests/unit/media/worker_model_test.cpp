// The worker's drawn body from the model library: crouching bends him and his hard hat
// stays on his head.
#include <gtest/gtest.h>

#include "platform/content/scene_loader.h"
#include "platform/media/animator.h"
#include "test_world.h"

// Poses the worker standing, then with Sit set, and compares the world positions of hat, head and
// boot; snap makes each pose readable without running frames.
TEST(WorkerModel, CrouchingLowersTheBodyAndKeepsTheHatOnTheHead) {
    TestWorld world;
    world.builders[1] = [](Scene&) {};
    std::string error;
    const nlohmann::json doc = {{"objects", {{{"name", "Worker"}, {"prefab", "machines/worker"}}}}};
    auto scene = SceneLoader(TRACKWORKS_TEST_CONTENT_DIR).loadJson(world.engine, "Test", 1, doc, "test.json", error);
    ASSERT_TRUE(scene) << error;
    Object* model = scene->findAny("Model");
    Object* hat = scene->findAny("Hat");
    Object* head = scene->findAny("Head");
    Object* boot = scene->findAny("Boot");
    ASSERT_TRUE(model && hat && head && boot);
    Animator* animator = model->getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    animator->awake();
    animator->snap();
    // Copies, taken before Sit is set, since the transforms give other places afterwards.
    const glm::vec3 standingHat = hat->transform().position(), standingHead = head->transform().position();
    animator->setBool("Sit", true);
    animator->snap();
    const glm::vec3 hatAt = hat->transform().position(), headAt = head->transform().position();
    EXPECT_LT(headAt.y, standingHead.y - 0.35f) << "he crouches";
    // Distance rather than offset, so the head may tilt as he bends; a hat hanging below would
    // pass too, hence the height check after it.
    EXPECT_NEAR(glm::distance(hatAt, headAt), glm::distance(standingHat, standingHead), 1e-3f)
        << "the hat rides on the head";
    EXPECT_GT(hatAt.y, headAt.y) << "and sits on top of it";
    // Allows the boot from -0.07 to 0.17 in world height.
    EXPECT_NEAR(boot->transform().position().y, 0.05f, 0.12f) << "the feet stay on the ground";
}
