// world_fixture.h — a tiny physics world with helpers for placing boxes and reading reports.
#pragma once
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace physics::test {

inline Pose at(float x, float y, float z) { return Pose{{x, y, z}, {1, 0, 0, 0}}; }

inline bool has(const std::vector<ColliderPair>& list, ColliderId a, ColliderId b) {
    return std::find(list.begin(), list.end(), makePair(a, b)) != list.end();
}

class WorldTest : public ::testing::Test {
protected:
    PhysicsWorld world;

    BodyId body(const Pose& pose, bool kinematic, bool gravity = true, float mass = 1.0f) {
        return world.createBody({mass, kinematic, gravity, pose});
    }
    ColliderId collider(BodyId b, const Shape& shape, const Pose& pose, bool trigger) {
        ColliderSettings s;
        s.shape = shape;
        s.body = b;
        s.pose = pose;
        s.isTrigger = trigger;
        return world.createCollider(s);
    }
    // A static trigger box without a body: a zone.
    ColliderId zone(const Pose& pose, glm::vec3 half = glm::vec3(1.0f)) {
        return collider({}, Shape::box(half), pose, true);
    }
    // A kinematic body with one solid unit box.
    std::pair<BodyId, ColliderId> kinematicBox(const Pose& pose) {
        BodyId b = body(pose, true);
        return {b, collider(b, Shape::box(glm::vec3(0.5f)), {}, false)};
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.step();
    }
};

}  // namespace physics::test
