#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/same_bits.h"
#include "test_world.h"

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Euler, ComposesAboutZThenXThenY) {
    // Roll 90 about z takes +x to +y; then pitch 90 about x takes +y to +z; then yaw 90
    // about y takes +z to +x. So +x ends where it began.
    const glm::quat q = quatFromEuler({90, 90, 90});
    expectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
    // Only yaw: forward (+z) turns toward +x.
    expectNear(quatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    // Only pitch: forward tips down (toward -y).
    expectNear(quatFromEuler({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(Euler, ReadsBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}}, {{0, 0, 370}, {0, 0, 10}},    {{30, 400, -45}, {30, 40, 315}},
        {{0, 180, 0}, {0, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
        const glm::vec3 e = eulerFromQuat(quatFromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        expectNear(e, c.out, 0.01f);
    }
}

TEST(TransformTest, WorldAndLocalFollowTheParent) {
    TestWorld world([](Scene& s) {
        Object& parent = s.createObject("Parent");
        parent.transform().localPosition = {10, 0, 0};
        parent.transform().setLocalEulerAngles({0, 90, 0});
        Object& child = s.createObject("Child", &parent);
        child.transform().localPosition = {0, 0, 5};
    });
    Object& child = *world.scene().find("Child");
    expectNear(child.transform().position(), {15, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});
    child.transform().setPosition({10, 3, 0});
    expectNear(child.transform().localPosition, {0, 3, 0});
    child.transform().setRotation(quatFromEuler({0, 0, 0}));
    expectNear(child.transform().localEulerAngles(), {0, 270, 0}, 0.01f);

    Object& parent = *world.scene().find("Parent");
    child.setParent(nullptr, true);  // keeps its world pose
    expectNear(child.transform().position(), {10, 3, 0});
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_TRUE(parent.children().empty());
}

TEST(TransformTest, MoveTowardsAndLookAt) {
    expectNear(moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    expectNear(moveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
    EXPECT_NEAR(angleBetween({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-4f);
    TestWorld world([](Scene& s) { s.createObject("A"); });
    Transform& t = world.scene().find("A")->transform();
    t.lookAt({-5, 0, 0});
    expectNear(t.forward(), {-1, 0, 0});
}

// A at the root, B under it, C under B: turned and placed at every level, A scaled unevenly.
static void turnedScaledChain(Scene& s) {
    Object& a = s.createObject("A");
    a.transform().localPosition = {1.5f, -2, 7};
    a.transform().setLocalEulerAngles({10, 33, -5});
    a.transform().localScale = {1, 2, 0.5f};
    Object& b = s.createObject("B", &a);
    b.transform().localPosition = {0.3f, 4, -1};
    b.transform().setLocalEulerAngles({-20, 80, 12});
    s.createObject("C", &b).transform().localPosition = {2, 0.25f, 9};
}

// The one-walk forms give what the separate calls give, bit for bit, at the root and under a
// turned, scaled chain; the world stamp moves exactly when the world pose may have.
TEST(TransformTest, OneWalkFormsMatchTheSeparateCallsExactly) {
    TestWorld world(turnedScaledChain);
    for (const char* name : {"A", "C"}) {
        SCOPED_TRACE(name);
        Transform& t = world.scene().find(name)->transform();
        glm::vec3 p;
        glm::quat r;
        t.worldPose(p, r);
        EXPECT_EQ(p, t.position());
        EXPECT_EQ(r, t.rotation());
        // The parent's pose read from the child's check alone.
        const Transform::WorldCache* above = t.above();
        if (Transform* parent = t.parent()) {
            ASSERT_EQ(Transform::aboveOf(above), parent->above());
            EXPECT_TRUE(sameBits(parent->positionFrom(Transform::aboveOf(above)), parent->position()));
            EXPECT_TRUE(sameBits(above->worldRotation, parent->rotation()));
        } else {
            EXPECT_EQ(above, nullptr);
        }

        Transform& twin = world.scene().createObject("Twin", t.object().parent()).transform();
        twin.localPosition = t.localPosition;  // the same local pose and parent
        twin.localRotation = t.localRotation;
        twin.localScale = t.localScale;
        const glm::vec3 to{4, -1, 20};
        const glm::quat turn = quatFromEuler({5, 200, 30});
        t.setPosition(to);
        t.setRotation(turn);
        twin.setWorldPose(to, turn);
        EXPECT_EQ(twin.localPosition, t.localPosition);
        EXPECT_EQ(twin.localRotation, t.localRotation);
        twin.localPosition = {};
        twin.localRotation = {};
        twin.setWorldPoseFrom(twin.above(), to, turn);
        EXPECT_TRUE(sameBits(twin.localPosition, t.localPosition));
        EXPECT_TRUE(sameBits(twin.localRotation, t.localRotation));
        t.lookAt({-3, 8, 1}, t.up());
        twin.lookAtKeepingUp({-3, 8, 1});
        EXPECT_EQ(twin.localRotation, t.localRotation);
        twin.object().destroy();
    }
    Transform& c = world.scene().find("C")->transform();
    Transform& b = *c.parent();
    const unsigned long stamp = c.worldStamp();
    EXPECT_EQ(c.worldStamp(), stamp) << "nothing moved";
    b.localScale.y = 3.0f;  // an ancestor changed
    EXPECT_NE(c.worldStamp(), stamp);
}

// A world position is glm's product of the parent's world matrix and the local position, and
// setPosition() writes glm's product of its inverse, bit for bit (a -0 stays a -0): the
// kept poses of trains and cameras are compared bit for bit against those products.
TEST(TransformTest, PlacingUnderAParentIsGlmsProductBitForBit) {
    TestWorld world(turnedScaledChain);
    Transform& c = world.scene().find("C")->transform();
    const glm::mat4 parent = c.parent()->worldMatrix();
    const glm::vec3 places[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {2, 0.25f, 9}, {-1e6f, 3e-7f, 12345.678f}, {1e-30f, -7, 0.1f}};
    for (const glm::vec3& p : places) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        c.localPosition = p;
        EXPECT_TRUE(sameBits(c.position(), glm::vec3(parent * glm::vec4(p, 1.0f))));
        glm::vec3 at;
        glm::quat turn;
        c.worldPose(at, turn);
        EXPECT_TRUE(sameBits(at, glm::vec3(parent * glm::vec4(p, 1.0f))));
        c.setPosition(p);
        EXPECT_TRUE(sameBits(c.localPosition, glm::vec3(glm::inverse(parent) * glm::vec4(p, 1.0f))));
    }
}

// A kept result is given back only for the same bits: a zero's sign or any one float of the
// key changed makes it worked out again (angles that look equal may not give equal turns).
TEST(KeptResult, IsWorkedOutAgainWhenAnyBitOfItsKeyChanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        std::array<float, 3> key;
        bool again;
    } asks[] = {
        {{1, 2, 3}, true},   {{1, 2, 3}, false}, {{1, 2, 4}, true},   {{0.0f, 2, 4}, true},
        {{-0.0f, 2, 4}, true}, {{-0.0f, 2, 4}, false}, {{nan, 2, 4}, true}, {{nan, 2, 4}, false},
        {{1, 2, 3}, true},
    };
    KeptResult<3, float> kept;
    int made = 0;
    for (const auto& a : asks) {
        SCOPED_TRACE(testing::Message() << a.key[0] << ", " << a.key[1] << ", " << a.key[2]);
        const int before = made;
        const float got = kept.get(a.key, [&] {
            ++made;
            return a.key[0] + a.key[1] + a.key[2];
        });
        EXPECT_EQ(made - before, a.again ? 1 : 0);
        EXPECT_TRUE(sameBits(got, a.key[0] + a.key[1] + a.key[2]));
    }
}

// lookAtFrom with a kept turn gives what the plain lookAtFrom gives, bit for bit, whichever of
// its inputs changed since the turn was kept, under a parent and at a root.
TEST(TransformTest, AKeptTurnIsOnlyReusedForTheSameFacingUpAndParent) {
    TestWorld world([](Scene& s) {
        s.createObject("Carriage");
        s.createObject("Rider", s.find("Carriage"));
        s.createObject("Walker");
    });
    Transform& carriage = world.scene().find("Carriage")->transform();
    const struct {
        const char* what;
        glm::vec3 target, up;
        std::function<void()> change;
    } cases[] = {
        {"first turn", {0, 0, 10}, {0, 1, 0}, [] {}},
        {"the same way", {0, 0, 25}, {0, 1, 0}, [] {}},
        // Half round about y: the world facing stays bit for bit, the turn in the parent does not.
        {"the parent turned", {0, 0, 25}, {0, 1, 0}, [&] { carriage.localRotation = glm::quat(0, 0, 1, 0); }},
        {"another up", {0, 0, 25}, {1, 1, 0}, [] {}},
        {"another way", {3, 1, 25}, {1, 1, 0}, [] {}},
        {"the parent moved", {3, 1, 25}, {1, 1, 0}, [&] { carriage.localPosition = {0, 4, 0}; }},
    };
    for (const char* who : {"Rider", "Walker"}) {
        Transform& t = world.scene().find(who)->transform();
        Transform& twin = world.scene().createObject("Twin", t.object().parent()).transform();
        Transform::KeptTurn kept;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << who << ": " << c.what);
            c.change();
            twin.localPosition = t.localPosition;
            t.lookAtFrom(t.above(), c.target, kept, c.up);
            twin.lookAtFrom(twin.above(), c.target, c.up);
            EXPECT_TRUE(sameBits(t.localRotation, twin.localRotation));
        }
        carriage.localRotation = glm::quat(1, 0, 0, 0);
        carriage.localPosition = glm::vec3(0.0f);
    }
    // A turn kept at a root is not the turn under a parent that has no turn of its own: there
    // it is worked out again (normalised in the parent), whatever the facing.
    Transform& walker = world.scene().find("Walker")->transform();
    Transform& twin = world.scene().createObject("RootTwin").transform();
    // Facings whose turn at a root is not bit for bit the turn normalised again.
    for (const glm::vec3 target : {glm::vec3(-0x1.1561b8p+3f, -0x1.cfe2d6p-3f, 0x1.411878p+0f),
                                   glm::vec3(-0x1.994084p+1f, -0x1.3b255p+0f, 0x1.c019b4p+2f),
                                   glm::vec3(0x1.f66a5p-4f, 0x1.55535ep+1f, 0x1.01859cp+1f)}) {
        SCOPED_TRACE(testing::Message() << "facing " << target.x << " " << target.y << " " << target.z);
        walker.object().setParent(nullptr);
        twin.object().setParent(nullptr);
        Transform::KeptTurn kept;
        walker.lookAtFrom(walker.above(), target, kept);
        walker.object().setParent(&carriage.object());
        twin.object().setParent(&carriage.object());
        walker.localPosition = glm::vec3(0.0f);
        twin.localPosition = glm::vec3(0.0f);
        walker.lookAtFrom(walker.above(), target, kept);
        twin.lookAtFrom(twin.above(), target);
        EXPECT_TRUE(sameBits(walker.localRotation, twin.localRotation));
    }
}

// Each whole write lists its transform with the scene once; a destroyed transform leaves the
// list and the others stay listed; a cleared list takes each again at its next write.
TEST(TransformTest, TheSceneListsEachWrittenTransformOnceUntilCleared) {
    TestWorld world([](Scene& s) {
        for (const char* name : {"A", "B", "C", "D"}) s.createObject(name);
    });
    Scene& s = world.scene();
    MovedTransforms& moved = s.movedTransforms();
    moved.clear();
    auto t = [&](const char* name) { return &s.find(name)->transform(); };
    auto listed = [&] {
        std::vector<std::string> names;
        for (const Transform* m : moved.list()) names.push_back(m->object().name);
        std::sort(names.begin(), names.end());
        return names;
    };
    Transform* a = t("A");
    Transform* b = t("B");
    Transform* c = t("C");
    glm::vec3 unseen = t("D")->localPosition;  // reads list nothing
    unseen += t("D")->localScale.value();
    a->localPosition = {1, 0, 0};
    b->localRotation = quatFromEuler({0, 90, 0});
    a->localScale *= 2.0f;
    c->localPosition += glm::vec3(1, 0, 0);
    b->setPosition({0, 2, 0});
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(t("D")->movedListed());

    for (const char* gone : {"A", "C"}) {  // the first listed, then the one that took its place
        s.find(gone)->destroy();
        SceneDriver::applyDestroys(s);
    }
    EXPECT_EQ(listed(), (std::vector<std::string>{"B"}));
    moved.clear();
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(b->movedListed());
    // The same bits written again are no move; a zero of the other sign is.
    b->localPosition = b->localPosition.value();
    b->localRotation = glm::quat(b->localRotation.value());
    EXPECT_TRUE(listed().empty());
    b->localScale /= 2.0f;
    EXPECT_EQ(listed(), (std::vector<std::string>{"B"}));
    b->localPosition = glm::vec3(0.0f);
    moved.clear();
    b->localPosition = glm::vec3(0.0f, -0.0f, 0.0f);  // equal, but not the same bits
    EXPECT_EQ(listed(), (std::vector<std::string>{"B"}));
}
