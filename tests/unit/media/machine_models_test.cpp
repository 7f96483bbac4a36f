// The drawn machines of the model library stand on what they roll on: every wheel and track of
// a model reaches down to the same ground, each wheel rolls at the size its tyre is drawn, and
// no drawn part pokes below that ground (a bucket, blade, step or bumper through the road).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/content/scene_loader.h"
#include "platform/media/mesh_renderer.h"
#include "platform/media/model_parts.h"
#include "test_world.h"

namespace {

// Points on the surface of a primitive mesh of unit size (the renderer's meshes span -0.5..0.5),
// enough to find its lowest point once placed.
std::vector<glm::vec3> unitOutline(const std::string& mesh) {
    std::vector<glm::vec3> points;
    if (mesh == "box" || mesh == "bevel" || mesh == "wedge") {
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) points.push_back({x, y, z});
        return points;
    }
    // Round meshes: rings around y at the ends and the middle.
    for (int i = 0; i < 32; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 32.0f;
        for (float y : {-0.5f, 0.0f, 0.5f}) points.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a)});
    }
    return points;
}

float lowestPoint(const Object& o, const MeshRenderer& r) {
    const glm::mat4 world = o.transform().worldMatrix();
    float low = std::numeric_limits<float>::max();
    for (const glm::vec3& p : unitOutline(r.mesh)) low = std::min(low, glm::vec3(world * glm::vec4(p * r.size, 1.0f)).y);
    return low;
}

struct Contact {
    std::string part;
    float ground;  // the height the wheel or track rests on
};

// Visits the parts drawn where they are written; parts that ride on a joint of the machine
// (under a ModelPart) are drawn at that joint, which a model on its own does not have.
void walk(Object& o, const std::function<void(Object&)>& visit) {
    if (o.getComponent<ModelPart>()) return;
    visit(o);
    for (Object* child : o.children()) walk(*child, visit);
}

std::string partPath(Object& o, Object& root) {
    std::string path = o.name;
    for (Object* p = o.parent(); p && p != &root; p = p->parent()) path = p->name + "/" + path;
    return path;
}

}  // namespace

TEST(MachineModels, WheelsAndTracksReachOneGroundAndNoPartPokesThroughIt) {
    const std::filesystem::path models = std::filesystem::path(TRACKWORKS_TEST_CONTENT_DIR) / "prefabs" / "models";
    int standing = 0;
    for (const auto& entry : std::filesystem::directory_iterator(models)) {
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        TestWorld world;
        world.builders[1] = [](Scene&) {};
        std::string error;
        const nlohmann::json doc = {{"objects", {{{"name", "Model"}, {"prefab", "models/" + name}}}}};
        auto scene = SceneLoader(TRACKWORKS_TEST_CONTENT_DIR).loadJson(world.engine, "Test", 1, doc, "test.json", error);
        ASSERT_TRUE(scene) << error;
        Object* root = scene->findAny("Model");
        ASSERT_NE(root, nullptr);

        std::vector<Contact> contacts;
        walk(*root, [&](Object& o) {
            const float y = o.transform().position().y;
            if (const Wheel* w = o.getComponent<Wheel>()) {
                contacts.push_back({partPath(o, *root), y - w->radius});
                // The wheel rolls at its radius: the tyre drawn under it must be that size.
                if (Object* tyre = o.findChild("Tyre")) {
                    const MeshRenderer* r = tyre->getComponent<MeshRenderer>();
                    ASSERT_NE(r, nullptr);
                    EXPECT_NEAR(r->size.x * 0.5f, w->radius, 0.01f) << partPath(o, *root) << " rolls at another size than drawn";
                }
            }
            if (const TrackBelt* t = o.getComponent<TrackBelt>()) contacts.push_back({partPath(o, *root), y - t->height * 0.5f});
        });
        if (contacts.empty()) continue;  // parts drawn on a joint, hooks, people: nothing rolls
        ++standing;
        const auto lowest = std::min_element(contacts.begin(), contacts.end(), [](auto& a, auto& b) { return a.ground < b.ground; });
        for (const Contact& c : contacts) {
            EXPECT_NEAR(c.ground, lowest->ground, 0.03f) << c.part << " does not reach the ground " << lowest->part << " stands on";
        }
        walk(*root, [&](Object& o) {
            const MeshRenderer* r = o.getComponent<MeshRenderer>();
            if (!r || o.name == "Flange") return;  // a rail wheel's flange runs below the rail's top
            EXPECT_GE(lowestPoint(o, *r), lowest->ground - 0.03f) << partPath(o, *root) << " goes through the ground";
        });
    }
    EXPECT_GE(standing, 10) << "the machines of the library are found";
}
