#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "view_cull.h"

using namespace tw::render;

// A part is left out only when it is wholly outside the view: one on an edge, or one whose
// centre is off screen but whose body reaches in, must still be drawn.
TEST(ViewCull, OnlyPartsWhollyOutsideTheViewAreLeftOut) {
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3{0, 0, 0}, glm::vec3{0, 0, -1}, glm::vec3{0, 1, 0});
    const Frustum f = frustumOf(proj * view);
    struct Case {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool visible;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, -20}, 1.0f, true},
        {"behind the eye", {0, 0, 20}, 1.0f, false},
        {"far to the right", {200, 0, -20}, 1.0f, false},
        {"centre off the right edge, body reaching in", {13.5f, 0, -20}, 3.0f, true},
        {"above the top edge", {0, 40, -20}, 1.0f, false},
        {"past the far plane", {0, 0, -520}, 5.0f, false},
        {"straddling the far plane", {0, 0, -502}, 5.0f, true},
        {"round the eye itself", {0, 0, 0}, 0.5f, true},
    };
    for (const Case& c : cases) EXPECT_EQ(sphereVisible(f, c.centre, c.radius), c.visible) << c.what;
}

// The sun's box is an orthographic one: its sides are flat, not a cone.
TEST(ViewCull, AnOrthographicBoxKeepsWhatIsInsideItsSides) {
    const glm::mat4 box = glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -50.0f, 50.0f);
    const Frustum f = frustumOf(box);
    EXPECT_TRUE(sphereVisible(f, {9.5f, 0, 0}, 0.1f));
    EXPECT_TRUE(sphereVisible(f, {10.5f, 0, 0}, 1.0f));
    EXPECT_FALSE(sphereVisible(f, {11.5f, 0, 0}, 1.0f));
    EXPECT_FALSE(sphereVisible(f, {0, -12, 0}, 1.0f));
}

TEST(ViewCull, TheBoundingSphereHoldsTheStretchedShape) {
    // A 1 x 2 x 1 capsule stretched 3 times along y and turned: its ends are 3 m from the origin.
    glm::mat4 world = glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3{1, 0, 0});
    world = glm::scale(world, {1, 3, 1});
    EXPECT_GE(boundingRadius(world, PrimitiveKind::Capsule), 3.0f);
    EXPECT_NEAR(boundingRadius(glm::mat4(1.0f), PrimitiveKind::Box), 0.866f, 1e-3f);
}
