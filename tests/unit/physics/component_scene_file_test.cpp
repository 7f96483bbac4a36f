// The physics components as scene files write them.
#include <gtest/gtest.h>

#include "platform/content/scene_loader.h"
#include "report_recorder.h"

using namespace physics::test;

namespace {

// An engine whose one scene is the given JSON text.
struct SceneFromJson {
    Engine engine;
    std::string error;
    explicit SceneFromJson(const std::string& text) {
        engine.log().setEcho(false);
        engine.scenes().setBuildList({{"Test", ""}});
        // The lambda keeps its own copy of text, since the parameter is only a reference, but it
        // holds this as a bare pointer. The fixture therefore has to stay at one address for as
        // long as the engine may call the builder.
        engine.scenes().setBuilder([this, text](Engine& e, const SceneEntry&, int index, std::string& err) {
            return SceneLoader(".").loadJson(e, "Test", index, nlohmann::json::parse(text), "test.json", err);
        });
        // A failed boot is stored, not asserted, so a test can either demand an empty error or
        // look into its wording.
        if (!engine.boot(0)) error = engine.fatalError();
    }
    // Dereferences the active scene without a check, so a test confirms that error is empty before
    // calling this.
    Scene& scene() { return *engine.activeScene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
};

}  // namespace

TEST(PhysicsSceneFiles, FieldsBindAndTheSceneRuns) {
    // The ground is 1 high and centred at y = -0.5, which puts its top at y = 0. The zone spans y
    // 0.25 to 1.25 (0.5 + 0.25, half a unit each way), right in the crate's path.
    SceneFromJson s(R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"name": "Crate", "position": [0, 4, 0], "components": [
            {"type": "RigidBody", "mass": 2.5, "useGravity": true, "isKinematic": false, "freezeRotation": true},
            {"type": "MeshCollider", "points": [[-0.5, -0.5, -0.5], [0.5, -0.5, -0.5], [0, 0.5, 0], [0, -0.5, 0.5]]}]},
        {"name": "Zone", "position": [0, 0.5, 0], "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2], "center": [0, 0.25, 0]}]},
        {"name": "Off", "components": [{"type": "SphereCollider", "radius": 3, "enabled": false}]},
        {"name": "Pole", "position": [8, 0, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 2}]}
    ]})");
    ASSERT_EQ(s.error, "");
    auto* rb = s.scene().find("Crate")->getComponent<RigidBody>();
    EXPECT_EQ(rb->mass, 2.5f);
    EXPECT_TRUE(rb->freezeRotation);
    auto* zone = s.scene().find("Zone")->getComponent<BoxCollider>();
    EXPECT_TRUE(zone->isTrigger);
    EXPECT_EQ(zone->center, glm::vec3(0, 0.25f, 0));
    auto* pole = s.scene().find("Pole")->getComponent<CapsuleCollider>();
    EXPECT_EQ(pole->direction, 2);
    EXPECT_EQ(pole->height, 3.0f);
    EXPECT_FALSE(s.scene().find("Off")->getComponent<SphereCollider>()->enabled());

    // The recorder joins after boot but before the first frame, while the crate is still above the
    // zone, so the enter cannot be missed.
    std::vector<std::string> log;
    s.scene().find("Zone")->addComponent<ReportRecorder>(log);
    s.frames(120);
    // 120 frames are 2 seconds. The crate's lowest points lie 0.5 below its origin, so at rest on
    // y = 0 its origin is at 0.5.
    EXPECT_NEAR(s.scene().find("Crate")->transform().position().y, 0.5f, 0.05f);  // landed
    EXPECT_EQ(count(log, "Zone enter Crate"), 1u);
    EXPECT_EQ(count(log, "Zone enter Off"), 0u);
}

TEST(PhysicsSceneFiles, WrongFieldTypesFailTheLoad) {
    // size is a single number here, where the scene above gives three.
    SceneFromJson s(R"({"objects": [{"name": "Zone", "components": [{"type": "BoxCollider", "size": 3}]}]})");
    EXPECT_NE(s.error.find("test.json: Zone: BoxCollider.size:"), std::string::npos) << s.error;
}
