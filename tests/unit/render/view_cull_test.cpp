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

// A box is left out only when wholly outside: the land's chunks rely on it, and one whose
// corner pokes into the view must still be drawn.
TEST(ViewCull, ABoxIsLeftOutOnlyWhenWhollyOutside) {
    const glm::mat4 proj = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    const glm::mat4 view = glm::lookAt(glm::vec3{0, 2, 0}, glm::vec3{0, 2, -1}, glm::vec3{0, 1, 0});
    const Frustum f = frustumOf(proj * view);
    struct Case {
        const char* what;
        glm::vec3 lo, hi;
        bool visible;
    };
    const Case cases[] = {
        {"ground ahead", {-20, -1, -60}, {20, 0, -20}, true},
        {"ground behind", {-20, -1, 5}, {20, 0, 60}, false},
        {"the eye inside the box", {-32, -1, -32}, {32, 3, 32}, true},
        {"far off to the left", {-400, -1, -60}, {-300, 0, -20}, false},
        {"a corner reaching into the view", {-60, -1, -60}, {-30, 0, -50}, true},
        {"beyond the far plane", {-20, -1, -900}, {20, 0, -600}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(boxVisible(f, c.lo, c.hi), c.visible) << c.what;
}

// Facets show round a cylinder's axis: a long thin rail is a thin part, however long; a ball
// is as big as its widest side. Detail drops only as a part gets smaller on screen.
TEST(ViewCull, DetailFollowsTheRoundSizeOnScreen) {
    const glm::mat4 rail = glm::scale(glm::mat4(1.0f), {0.1f, 40.0f, 0.1f});
    EXPECT_NEAR(detailRadius(rail, PrimitiveKind::Cylinder), 0.05f, 1e-5f);
    EXPECT_NEAR(detailRadius(rail, PrimitiveKind::Sphere), 20.0f, 1e-4f);
    const glm::mat4 disc = glm::scale(glm::mat4(1.0f), {3.0f, 0.2f, 2.0f});
    EXPECT_NEAR(detailRadius(disc, PrimitiveKind::Cone), 1.5f, 1e-5f);

    int last = 0;
    for (float pixels : {500.0f, 60.0f, 40.0f, 39.0f, 20.0f, 12.0f, 11.0f, 3.0f, 0.2f, 0.0f}) {
        const int d = detailForPixels(pixels);
        EXPECT_GE(d, last) << pixels << " px";
        EXPECT_GE(d, 0);
        EXPECT_LT(d, kDetailLevels);
        last = d;
    }
    EXPECT_EQ(detailForPixels(400.0f), 0);
    EXPECT_EQ(detailForPixels(1.0f), kDetailLevels - 1);
}
