#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/registry.h"
#include "platform/content/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "test_world.h"

namespace {

struct Gauge : Behaviour {
    int32_t count = 0;
    float level = 0.0f;
    bool on = false;
    std::string label;
    glm::vec3 offset{0.0f};
    Ref<Object> target;
    std::vector<Ref<Object>> list;
    Ref<Slider> slider;
    std::vector<std::string> heard;
    void Hear(const std::string& s) { heard.push_back(s); }
};

}  // namespace

REGISTER_COMPONENT(Gauge) {
    FIELDS(count, level, on, label, offset, target, list, slider);
    OPS(Hear);
}

struct Loader : ::testing::Test {
    TempDir content;
    Engine engine;
    Loader() { engine.log().setEcho(false); }

    void writePrefab(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((content.path / "prefabs" / name).parent_path());
        std::ofstream(content.path / "prefabs" / (name + ".json")) << text;
    }
    std::unique_ptr<Scene> load(const std::string& text, std::string& error) {
        SceneLoader loader(content.path);
        return loader.loadJson(engine, "Test", 0, nlohmann::json::parse(text), "test.json", error);
    }
};

TEST_F(Loader, BuildsObjectsComponentsAndReferences) {
    std::string error;
    auto scene = load(R"({"objects": [
        {"name": "Root", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
            {"name": "Hidden", "active": false},
            {"name": "Bar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4}]}
        ], "components": [{"type": "Gauge", "count": 3, "level": 0.5, "on": true, "label": "hi",
                           "offset": [1, 0, 0], "target": "Root/Hidden", "list": ["Root", "Root/Bar"],
                           "slider": "Root/Bar"}]}
    ]})", error);
    ASSERT_TRUE(scene) << error;
    Object* root = scene->findAny("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->tag, "Player");
    EXPECT_FLOAT_EQ(root->transform().localPosition.y, 2.0f);
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.0f, 1e-3f);
    auto* g = root->getComponent<Gauge>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->count, 3);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->label, "hi");
    EXPECT_EQ(g->target.get(), scene->findAny("Root/Hidden"));
    EXPECT_FALSE(g->target->activeSelf());
    ASSERT_EQ(g->list.size(), 2u);
    EXPECT_EQ(g->list[1].get(), scene->findAny("Root/Bar"));
    ASSERT_TRUE(g->slider);
    EXPECT_FLOAT_EQ(g->slider->value(), 4.0f);  // readable before the slider wakes
}

TEST_F(Loader, ReportsBadInputAsOneLineAndBuildsNothing) {
    struct Case {
        const char* scene;
        const char* error;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "test.json: A: Nope: unknown component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "cuont": 1}]}]})",
         "test.json: A: Gauge.cuont: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": "three"}]}]})",
         "test.json: A: Gauge.count: expected a whole number"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Gauge", "target": "A/C"}]}]}]})",
         "test.json: A/B: Gauge.target: no object at path \"A/C\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "slider": "A"}]}]})",
         "test.json: A: Gauge.slider: object A has no component of the referenced type"},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "test.json: A: positon: unknown key of an object"},
        {R"({"objects": [{"name": "A", "position": [0, 0]}]})", "test.json: A: position: expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "prefab": "missing"}]})", "test.json: A: prefab: no prefab \"missing\""},
        {R"({"objects": [{"name": "A", "prefab": "../../etc/passwd"}]})",
         "test.json: A: prefab: \"../../etc/passwd\" is not a name inside the prefab folder"},
        {R"({"things": []})", "test.json: (file): objects: expected {\"objects\": [...]}"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(load(c.scene, error)) << c.scene;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Loader, PrefabsAreOverriddenAndKeepTheirOwnPaths) {
    writePrefab("machines/truck", R"({"name": "Truck", "tag": "Vehicle", "children": [
        {"name": "Cab", "components": [{"type": "Gauge", "count": 1, "target": "~/Bed"}]},
        {"name": "Bed"}
    ], "components": [{"type": "Gauge", "count": 5, "label": "base"}]})");
    std::string error;
    auto scene = load(R"({"objects": [
        {"name": "Level", "children": [
            {"name": "TruckA", "prefab": "machines/truck", "position": [5, 0, 0],
             "components": [{"type": "Gauge", "count": 9}],
             "override": {"Cab": {"tag": "Cabin"}}},
            {"name": "TruckB", "prefab": "machines/truck"}
        ]}
    ]})", error);
    ASSERT_TRUE(scene) << error;
    Object* a = scene->findAny("Level/TruckA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tag, "Vehicle");
    EXPECT_EQ(a->getComponent<Gauge>()->count, 9);
    EXPECT_EQ(a->getComponent<Gauge>()->label, "base");
    EXPECT_EQ(scene->findAny("Level/TruckA/Cab")->tag, "Cabin");
    EXPECT_EQ(scene->findAny("Level/TruckB/Cab")->tag, "");
    // Each copy's "~/Bed" is its own bed.
    EXPECT_EQ(scene->findAny("Level/TruckA/Cab")->getComponent<Gauge>()->target.get(), scene->findAny("Level/TruckA/Bed"));
    EXPECT_EQ(scene->findAny("Level/TruckB/Cab")->getComponent<Gauge>()->target.get(), scene->findAny("Level/TruckB/Bed"));
}

TEST_F(Loader, ButtonBindingsCallOperationsWithTheirArgument) {
    std::string error;
    auto scene = load(R"({"objects": [
        {"name": "Ears", "components": [{"type": "Gauge"}]},
        {"name": "Play", "components": [{"type": "Button",
            "onClick": {"target": "Ears", "component": "Gauge", "operation": "Hear", "string": "Play"}}]}
    ]})", error);
    ASSERT_TRUE(scene) << error;
    scene->setUp();
    scene->findAny("Play")->getComponent<Button>()->click();
    EXPECT_EQ(scene->findAny("Ears")->getComponent<Gauge>()->heard, (std::vector<std::string>{"Play"}));

    EXPECT_FALSE(load(R"({"objects": [{"name": "Ears", "components": [{"type": "Gauge"}]},
        {"name": "B", "components": [{"type": "Button",
         "onClick": {"target": "Ears", "component": "Gauge", "operation": "Shout"}}]}]})", error));
    EXPECT_EQ(error, "test.json: B: Button.onClick: Gauge has no operation Shout");
}

// A level lays out machines and panels from prefabs; "^" reaches the level's root from any of
// them, while "~" stays each prefab's own root.
TEST_F(Loader, CaretStartsAtTheLevelRootFromInsideNestedPrefabs) {
    writePrefab("machines/truck", R"({"name": "Truck", "children": [
        {"name": "Cab", "components": [{"type": "Gauge", "target": "~/Bed", "list": ["^/Ramp", "^"]}]},
        {"name": "Bed"}
    ]})");
    writePrefab("levels/level_3", R"({"name": "Level_3", "children": [
        {"name": "Ramp"},
        {"name": "Truck", "prefab": "machines/truck",
         "override": {"Bed": {"components": [{"type": "Gauge", "target": "^/Truck/Cab"}]}}}
    ]})");
    std::string error;
    auto scene = load(R"({"objects": [{"name": "Levels", "children": [
        {"name": "Level_3", "prefab": "levels/level_3"},
        {"name": "Level_4", "prefab": "levels/level_3"}
    ]}]})", error);
    ASSERT_TRUE(scene) << error;
    for (const char* level : {"Levels/Level_3", "Levels/Level_4"}) {
        const std::string root = level;
        auto* cab = scene->findAny(root + "/Truck/Cab")->getComponent<Gauge>();
        EXPECT_EQ(cab->target.get(), scene->findAny(root + "/Truck/Bed"));
        ASSERT_EQ(cab->list.size(), 2u);
        EXPECT_EQ(cab->list[0].get(), scene->findAny(root + "/Ramp"));
        EXPECT_EQ(cab->list[1].get(), scene->findAny(root));
        EXPECT_EQ(scene->findAny(root + "/Truck/Bed")->getComponent<Gauge>()->target.get(), &cab->object());
    }
}

TEST_F(Loader, RejectsLevelScenePathsInPrefabsAndAmbiguousBareNames) {
    writePrefab("levels/level_5", R"({"name": "Level_5", "children": [
        {"name": "Dozer", "children": [{"name": "Blade"}]},
        {"name": "Panel", "components": [{"type": "Gauge", "target": "Levels/Level_5/Dozer/Blade"}]}
    ]})");
    writePrefab("levels/level_6", R"({"name": "Level_6", "children": [
        {"name": "Marker"},
        {"name": "Panel", "components": [{"type": "Gauge", "target": "Marker"}]}
    ]})");
    struct Case {
        const char* scene;
        const char* error;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "Levels", "children": [{"name": "Level_5", "prefab": "levels/level_5"}]}]})",
         "test.json: Level_5: prefab: prefabs/levels/level_5.json: Level_5/Panel: \"Levels/Level_5/Dozer/Blade\" "
         "names the level by its place in the scene; write \"^/...\" for this level's root"},
        {R"({"objects": [{"name": "Marker"}, {"name": "Levels", "children": [{"name": "Level_6", "prefab": "levels/level_6"}]}]})",
         "prefabs/levels/level_6.json: Levels/Level_6/Panel: Gauge.target: the name \"Marker\" matches Marker and "
         "Levels/Level_6/Marker; write a path (\"^/...\" in a level, \"~/...\" in a prefab)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "target": "^/B"}]}]})",
         "test.json: A: Gauge.target: \"^/B\" starts at the level's root, but this object is not inside a level"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(load(c.scene, error)) << c.scene;
        EXPECT_EQ(error, c.error);
    }
    // The same level on its own has one "Marker", so its bare name is fine there.
    std::string error;
    EXPECT_TRUE(load(R"({"objects": [{"name": "Level_6", "prefab": "levels/level_6"}]})", error)) << error;
}
