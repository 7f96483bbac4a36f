/*
 * Feeds JSON scenes and prefab files to SceneLoader and checks either the objects that come out or
 * the exact error text. Prefabs are written to a temporary content folder first, then a scene
 * naming them is loaded, and references are compared with what findAny returns for the expected
 * path. Much of this concerns how paths resolve: "~" from a prefab's root, "^" from a level's
 * root, "$name" from a param. The rest pins down the error format and the limits on nesting.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/registry.h"
#include "platform/content/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "test_world.h"

namespace {

// Offers the loader one field of each kind under test: numbers, a flag, text, a vector, an object
// reference, a list of them and a reference to a component. heard is not registered as a field; it
// records the calls made to Hear.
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

// Holds the content folder and the engine for one test. Scenes are local to the test bodies, so
// they end before the engine they were loaded into.
struct Loader : ::testing::Test {
    TempDir content;
    Engine engine;
    Loader() { engine.log().setEcho(false); }

    // The name may contain folders: "machines/truck" becomes prefabs/machines/truck.json, and the
    // parent folders are created first. The text is written unchecked, which lets tests store
    // broken prefabs.
    void writePrefab(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((content.path / "prefabs" / name).parent_path());
        std::ofstream(content.path / "prefabs" / (name + ".json")) << text;
    }
    // Returns an empty pointer and fills error when the load fails. The text itself must be valid
    // JSON, since parse throws otherwise. "test.json" is just the label that error messages start
    // with; no such file is read. A new loader is made for each call, so a prefab written between
    // two calls is read by a loader that has not seen it before.
    std::unique_ptr<Scene> load(const std::string& text, std::string& error) {
        SceneLoader loader(content.path);
        return loader.loadJson(engine, "Test", 0, nlohmann::json::parse(text), "test.json", error);
    }
};

TEST_F(Loader, BuildsObjectsComponentsAndReferences) {
    std::string error;
    // Root's Gauge points at Root's own children, and its list even names Root itself, so
    // references have to be resolved against the finished tree. "slider" is written as an object
    // path too, and the loader picks the Slider component on that object.
    auto scene = load(R"({"objects": [
        {"name": "Root", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
            {"name": "Hidden", "active": false},
            {"name": "Bar", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 4}]}
        ], "components": [{"type": "Gauge", "count": 3, "level": 0.5, "on": true, "label": "hi",
                           "offset": [1, 0, 0], "target": "Root/Hidden", "list": ["Root", "Root/Bar"],
                           "slider": "Root/Bar"}]}
    ]})",
                      error);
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
    // The target is inactive, which shows that both the loader's path search and findAny reach
    // inactive objects.
    EXPECT_FALSE(g->target->activeSelf());
    // Stops the test on a wrong size, because indexing a shorter list below would be undefined
    // behaviour.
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
    // The messages share one shape: file, object path, then the key or Component.field, then the
    // fault. The misspelt "cuont" on object A gives "test.json: A: Gauge.cuont: unknown field". A
    // fault on a nested object carries its full path, as A/B does.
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
        {R"({"objects": [{"name": "A", "position": [0, 0]}]})",
         "test.json: A: position: expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "prefab": "missing"}]})", "test.json: A: prefab: no prefab \"missing\""},
        {R"({"objects": [{"name": "A", "prefab": "../../etc/passwd"}]})",
         "test.json: A: prefab: \"../../etc/passwd\" is not a name inside the prefab folder"},
        {R"({"things": []})", "test.json: (file): objects: expected {\"objects\": [...]}"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(load(c.scene, error)) << c.scene;
        // Comparing the whole string also proves that nothing is added after the first fault.
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Loader, PrefabsAreOverriddenAndKeepTheirOwnPaths) {
    // The root and Cab both carry a Gauge, so an override that reached the wrong object would show
    // up in the counts or labels.
    writePrefab("machines/truck", R"({"name": "Truck", "tag": "Vehicle", "children": [
        {"name": "Cab", "components": [{"type": "Gauge", "count": 1, "target": "~/Bed"}]},
        {"name": "Bed"}
    ], "components": [{"type": "Gauge", "count": 5, "label": "base"}]})");
    std::string error;
    // TruckA changes its root's Gauge and, through "override", the tag of its Cab; TruckB changes
    // nothing but the name. Paths use the name given by the entry, so the prefab's own name
    // "Truck" does not appear in them.
    auto scene = load(R"({"objects": [
        {"name": "Level", "children": [
            {"name": "TruckA", "prefab": "machines/truck", "position": [5, 0, 0],
             "components": [{"type": "Gauge", "count": 9}],
             "override": {"Cab": {"tag": "Cabin"}}},
            {"name": "TruckB", "prefab": "machines/truck"}
        ]}
    ]})",
                      error);
    ASSERT_TRUE(scene) << error;
    Object* a = scene->findAny("Level/TruckA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tag, "Vehicle");
    // Components of the same type are merged field by field: count goes from 5 to the entry's 9,
    // while label keeps the prefab's "base".
    EXPECT_EQ(a->getComponent<Gauge>()->count, 9);
    EXPECT_EQ(a->getComponent<Gauge>()->label, "base");
    EXPECT_EQ(scene->findAny("Level/TruckA/Cab")->tag, "Cabin");
    // TruckB's Cab has no tag, so TruckA's override did not leak into the prefab both are made
    // from.
    EXPECT_EQ(scene->findAny("Level/TruckB/Cab")->tag, "");
    // Each copy's "~/Bed" is its own bed.
    EXPECT_EQ(scene->findAny("Level/TruckA/Cab")->getComponent<Gauge>()->target.get(),
              scene->findAny("Level/TruckA/Bed"));
    EXPECT_EQ(scene->findAny("Level/TruckB/Cab")->getComponent<Gauge>()->target.get(),
              scene->findAny("Level/TruckB/Bed"));
}

TEST_F(Loader, ButtonBindingsCallOperationsWithTheirArgument) {
    std::string error;
    auto scene = load(R"({"objects": [
        {"name": "Ears", "components": [{"type": "Gauge"}]},
        {"name": "Play", "components": [{"type": "Button",
            "onClick": {"target": "Ears", "component": "Gauge", "operation": "Hear", "string": "Play"}}]}
    ]})",
                      error);
    ASSERT_TRUE(scene) << error;
    // Loading alone does not wake the components, so the scene is set up before the click.
    SceneDriver::setUp(*scene);
    scene->findAny("Play")->getComponent<Button>()->click();
    EXPECT_EQ(scene->findAny("Ears")->getComponent<Gauge>()->heard, (std::vector<std::string>{"Play"}));

    // A binding to an operation that Gauge does not have is refused while loading, not when the
    // button is first clicked.
    EXPECT_FALSE(load(R"({"objects": [{"name": "Ears", "components": [{"type": "Gauge"}]},
        {"name": "B", "components": [{"type": "Button",
         "onClick": {"target": "Ears", "component": "Gauge", "operation": "Shout"}}]}]})",
                      error));
    EXPECT_EQ(error, "test.json: B: Button.onClick: Gauge has no operation Shout");
}

// A level lays out machines and panels from prefabs; "^" reaches the level's root from any of
// them, while "~" stays each prefab's own root.
TEST_F(Loader, CaretStartsAtTheLevelRootFromInsideNestedPrefabs) {
    // Cab mixes both kinds of path: "~/Bed" must stay inside the truck, while "^/Ramp" must leave
    // it for the level that contains the truck.
    writePrefab("machines/truck", R"({"name": "Truck", "children": [
        {"name": "Cab", "components": [{"type": "Gauge", "target": "~/Bed", "list": ["^/Ramp", "^"]}]},
        {"name": "Bed"}
    ]})");
    // The override gives Bed a Gauge that the truck prefab does not have. Its "^/Truck/Cab" leads
    // back down from the level root into the nested prefab.
    writePrefab("levels/level_3", R"({"name": "Level_3", "children": [
        {"name": "Ramp"},
        {"name": "Truck", "prefab": "machines/truck",
         "override": {"Bed": {"components": [{"type": "Gauge", "target": "^/Truck/Cab"}]}}}
    ]})");
    std::string error;
    // One prefab is placed twice, the second time as Level_4, so "^" has to follow the placed
    // object and not the name written in the prefab file.
    auto scene = load(R"({"objects": [{"name": "Levels", "children": [
        {"name": "Level_3", "prefab": "levels/level_3"},
        {"name": "Level_4", "prefab": "levels/level_3"}
    ]}]})",
                      error);
    ASSERT_TRUE(scene) << error;
    for (const char* level : {"Levels/Level_3", "Levels/Level_4"}) {
        const std::string root = level;
        auto* cab = scene->findAny(root + "/Truck/Cab")->getComponent<Gauge>();
        EXPECT_EQ(cab->target.get(), scene->findAny(root + "/Truck/Bed"));
        ASSERT_EQ(cab->list.size(), 2u);
        EXPECT_EQ(cab->list[0].get(), scene->findAny(root + "/Ramp"));
        // "^" with nothing after it is the level's root object itself.
        EXPECT_EQ(cab->list[1].get(), scene->findAny(root));
        EXPECT_EQ(scene->findAny(root + "/Truck/Bed")->getComponent<Gauge>()->target.get(), &cab->object());
    }
}

// A panel prefab names the machine it drives through a param, so two levels whose cranes
// have different names share one panel; a param may be handed on to a nested prefab.
TEST_F(Loader, ParamsFillAPrefabsDollarStringsAndEveryFaultIsNamed) {
    // "$crane" stands both alone and as the start of a longer path. With crane set to "^/Grab",
    // "$crane/Arm" becomes "^/Grab/Arm" and ends at Level_7/Grab/Arm. The Row entry passes the
    // same value on under another name.
    writePrefab("ui/panel", R"({"name": "Panel", "children": [
        {"name": "Up", "components": [{"type": "Gauge", "target": "$crane", "list": ["$crane/Arm", "~/Up"]}]},
        {"name": "Row", "prefab": "ui/row", "params": {"who": "$crane"}}
    ]})");
    // This file knows only "who". Its value arrives in two steps: the level gives crane as
    // "^/Grab", the panel gives who as "$crane", and so "$who/Arm" ends at Grab's Arm.
    writePrefab("ui/row", R"({"name": "Row", "components": [{"type": "Gauge", "target": "$who/Arm"}]})");
    // Both cranes have a child named Arm, so a param that went to the wrong panel would still
    // resolve, but to the other crane's arm. The checks therefore compare objects, not just
    // whether a target was found.
    writePrefab("levels/level_7", R"({"name": "Level_7", "children": [
        {"name": "Grab", "children": [{"name": "Arm"}]},
        {"name": "Drill", "children": [{"name": "Arm"}]},
        {"name": "Grab_Panel", "prefab": "ui/panel", "params": {"crane": "^/Grab"}},
        {"name": "Drill_Panel", "prefab": "ui/panel", "params": {"crane": "^/Drill"}}
    ]})");
    std::string error;
    auto scene = load(R"({"objects": [{"name": "Level_7", "prefab": "levels/level_7"}]})", error);
    ASSERT_TRUE(scene) << error;
    for (const char* crane : {"Grab", "Drill"}) {
        const std::string level = "Level_7/", panel = level + crane + "_Panel";
        auto* up = scene->findAny(panel + "/Up")->getComponent<Gauge>();
        EXPECT_EQ(up->target.get(), scene->findAny(level + crane)) << crane;
        ASSERT_EQ(up->list.size(), 2u);
        EXPECT_EQ(up->list[0].get(), scene->findAny(level + crane + "/Arm")) << crane;
        // "~/Up" uses no param and still means the panel's own child, here the object that holds
        // the Gauge.
        EXPECT_EQ(up->list[1].get(), &up->object()) << crane;
        EXPECT_EQ(scene->findAny(panel + "/Row")->getComponent<Gauge>()->target.get(),
                  scene->findAny(level + crane + "/Arm"))
            << crane;
    }

    struct Case {
        const char* scene;
        const char* error;
    };
    // These cover a param that is needed but not given, one that is given but not used, one that
    // is not a string, and params on an entry without a prefab. The unused "crame" is an error so
    // that a misspelt name does not pass silently.
    const Case cases[] = {
        {R"({"objects": [{"name": "P", "prefab": "ui/panel"}]})",
         "test.json: P: prefab: prefabs/ui/panel.json: Panel/Up: \"$crane"},  // "$crane" or "$crane/Arm", then:
        {R"({"objects": [{"name": "P", "prefab": "ui/panel"}]})",
         "\" needs the param \"crane\", which the entry does not give (\"params\": {...})"},
        {R"({"objects": [{"name": "P", "prefab": "ui/panel", "params": {"crane": "A", "crame": "B"}}, {"name": "A"}]})",
         "test.json: P: params: prefabs/ui/panel.json uses no \"$crame\""},
        {R"({"objects": [{"name": "P", "prefab": "ui/panel", "params": {"crane": 3}}]})",
         "P: params/crane: expected a string"},
        {R"({"objects": [{"name": "P", "params": {"crane": "A"}}]})",
         "P: params: only an entry that places a prefab gives it params"},
    };
    // The expected texts are fragments, because the first two rows check the beginning and the end
    // of one message. So this searches within the error and does not compare it whole.
    for (const Case& c : cases) {
        EXPECT_FALSE(load(c.scene, error)) << c.scene;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(Loader, RejectsLevelScenePathsInPrefabsAndAmbiguousBareNames) {
    // The target spells out where the level sits in the scene. In the first case below that path
    // does exist, yet it is refused, because it would break as soon as the level were placed under
    // another name or parent.
    writePrefab("levels/level_5", R"({"name": "Level_5", "children": [
        {"name": "Dozer", "children": [{"name": "Blade"}]},
        {"name": "Panel", "components": [{"type": "Gauge", "target": "Levels/Level_5/Dozer/Blade"}]}
    ]})");
    // "Marker" is a bare name, looked up across the whole scene. It is accepted as long as one
    // object has that name.
    writePrefab("levels/level_6", R"({"name": "Level_6", "children": [
        {"name": "Marker"},
        {"name": "Panel", "components": [{"type": "Gauge", "target": "Marker"}]}
    ]})");
    struct Case {
        const char* scene;
        const char* error;
    };
    // The second scene adds its own Marker beside the level's, so the bare name has two matches
    // and the message lists both. The third uses "^" on an object that no level contains.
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

TEST_F(Loader, WrongTypesAndBadValuesFailTheLoadNamingTheirFile) {
    // Most of these prefabs hold a single fault, so the message has one thing to name.
    // bad/numbered_child is the exception: it is well formed, and the faults lie in the overrides
    // that the scenes apply to it.
    writePrefab("bad/child_not_object", R"({"name": "Rig", "children": [{"name": "Arm"}, 7]})");
    writePrefab("bad/name_number", R"({"name": "Rig", "children": [{"name": 12}]})");
    writePrefab("bad/component_not_object", R"({"name": "Rig", "components": ["Gauge"]})");
    writePrefab("bad/numbered_child", R"({"name": "Rig", "children": [{"name": "Arm"}]})");
    // __prefab_root is refused as an unknown key when a file supplies it, just as __level_root is
    // in a scene entry below.
    writePrefab("bad/mark", R"({"name": "Rig", "__prefab_root": 3})");
    // The mass has the right type but not a permitted value, so this fault appears once the
    // component's fields are set. By then the object has its placed name, and the error says A
    // where the other prefab faults say Rig.
    writePrefab("bad/body", R"({"name": "Rig", "components": [{"type": "RigidBody", "mass": -1}]})");
    writePrefab("bad/not_json", R"({"name": )");
    struct Case {
        const char* scene;
        const char* error;
    };
    // A "?" in a path stands for an entry whose name could not be read. Of the large numbers, 1e39
    // is a valid double but beyond the float range, so it would turn into infinity. 4294967296 is
    // 2^32 and would wrap to 0 in 32 bits, and 18446744073709551615 would become -1. Hence these
    // are errors and not silent conversions.
    const Case cases[] = {
        // Wrong types in the scene's own entries.
        {R"({"objects": [3]})", "test.json: ?: (object): expected an object entry, not number"},
        {R"({"objects": [{"name": "A", "children": ["B"]}]})",
         "test.json: A/?: (object): expected an object entry, not string"},
        {R"({"objects": [{"name": 5}]})", "test.json: ?: name: expected a string"},
        {R"({"objects": [{"name": "A", "children": {"name": "B"}}]})", "test.json: A: children: expected an array"},
        {R"({"objects": [{"name": "A", "components": [1]}]})",
         "test.json: A: components: element 0: each component is an object with a \"type\""},
        {R"({"objects": [{"name": "A", "tag": 1}]})", "test.json: A: tag: expected a string"},
        {R"({"objects": [{"name": "A", "__level_root": "x"}]})",
         "test.json: A: __level_root: unknown key of an object"},
        {R"({"objects": [{"name": "A", "prefab": "bad/numbered_child", "override": {"Arm": 4}}]})",
         "test.json: A/override/Arm/?: (object): expected an object entry, not number"},
        {R"({"objects": [{"name": "A", "prefab": "bad/numbered_child", "override": {"Arm": {"name": 9}}}]})",
         "test.json: A/override/Arm/?: name: expected a string"},
        // A fault inside a prefab names the prefab's file and the path inside it.
        {R"({"objects": [{"name": "A", "prefab": "bad/child_not_object"}]})",
         "prefabs/bad/child_not_object.json: Rig/?: (object): expected an object entry, not number"},
        {R"({"objects": [{"name": "A", "prefab": "bad/name_number"}]})",
         "prefabs/bad/name_number.json: Rig/?: name: expected a string"},
        {R"({"objects": [{"name": "A", "prefab": "bad/component_not_object"}]})",
         "prefabs/bad/component_not_object.json: Rig: components: element 0: each component is an object with a "
         "\"type\""},
        {R"({"objects": [{"name": "A", "prefab": "bad/mark"}]})",
         "prefabs/bad/mark.json: Rig: __prefab_root: unknown key of an object"},
        {R"({"objects": [{"name": "A", "prefab": "bad/not_json"}]})",
         "prefabs/bad/not_json.json: (file): (parse): not valid JSON"},
        {R"({"objects": [{"name": "A", "prefab": "bad/body"}]})",
         "prefabs/bad/body.json: A: RigidBody.mass: must not be negative"},
        // Values that would break the physics or the transforms.
        {R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": [1, -1, 1]}]}]})",
         "test.json: A: BoxCollider.size: must not be negative"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SphereCollider", "radius": -0.5}]}]})",
         "test.json: A: SphereCollider.radius: must not be negative"},
        {R"({"objects": [{"name": "A", "components": [{"type": "CapsuleCollider", "height": -2}]}]})",
         "test.json: A: CapsuleCollider.height: must not be negative"},
        {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
         "test.json: A: position: expected an array of 3 finite numbers"},
        {R"({"objects": [{"name": "A", "scale": [1, 1, -1e300]}]})",
         "test.json: A: scale: expected an array of 3 finite numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "level": 1e39}]}]})",
         "test.json: A: Gauge.level: expected a finite number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "offset": [0, 1e40, 0]}]}]})",
         "test.json: A: Gauge.offset: expected an array of 3 finite numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": 4294967296}]}]})",
         "test.json: A: Gauge.count: expected a whole number that fits in 32 bits"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": 18446744073709551615}]}]})",
         "test.json: A: Gauge.count: expected a whole number that fits in 32 bits"},
    };
    for (const Case& c : cases) {
        // The scene text is added to any failure message, since the loop runs many rows through
        // the same two checks.
        SCOPED_TRACE(c.scene);
        std::string error;
        EXPECT_FALSE(load(c.scene, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Loader, ObjectsNestedTenThousandDeepAreANamedError) {
    // Through children (the object limit) and through plain arrays (the nesting limit),
    // in the scene file and in a prefab.
    std::string chain = R"({"name": "N"})";
    // Each round wraps the text in one more object, giving 10001 nested objects. An object and its
    // children array are two JSON levels, so the limit of 256 is passed after roughly 128 objects.
    for (int i = 0; i < 10000; ++i) chain = R"({"name": "N", "children": [)" + chain + "]}";
    // The brackets balance, so this is valid JSON and parses; the loader's own nesting check has
    // to refuse it.
    const std::string arrays = std::string(10000, '[') + std::string(10000, ']');
    writePrefab("deep", chain);
    struct Case {
        std::string scene;
        // The start and the end are checked separately, leaving the wording between them open. The
        // path in the message is shortened to "N/N/N/N/..." and does not list thousands of names.
        std::string start;  // the error begins so
        std::string end;    // and ends so
    };
    const Case cases[] = {
        {R"({"objects": [)" + chain + "]}", "test.json: N/N/N/N/...: (nesting): ", "nests deeper than 256 levels"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "list": )" + arrays + "}]}]}",
         "test.json: A: (nesting): ", "nests deeper than 256 levels"},
        {R"({"objects": [{"name": "A", "prefab": "deep"}]})",
         "prefabs/deep.json: N/N/N/N/...: (nesting): ", "nests deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(load(c.scene, error));
        // rfind with position 0 can match only at the very beginning. Only the first 200
        // characters are printed, in case the error is huge.
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error.substr(0, 200);
        EXPECT_TRUE(error.size() >= c.end.size() &&
                    error.compare(error.size() - c.end.size(), c.end.size(), c.end) == 0)
            << error.substr(0, 200);
    }
    // The same from a scene file on disk (parsed once and kept, then checked before any copy).
    std::ofstream(content.path / "deep.json") << R"({"objects": [)" + chain + "]}";
    std::string fromFile;
    // loadFile labels the error with the file's own name, where loadJson uses the label passed to
    // it.
    EXPECT_FALSE(SceneLoader(content.path).loadFile(engine, "Test", 0, content.path / "deep.json", fromFile));
    EXPECT_EQ(fromFile.rfind("deep.json: N/N/N/N/...: (nesting): ", 0), 0u) << fromFile.substr(0, 200);
    // A prefab that includes itself through another stops at once, whatever its fan-out.
    writePrefab("loop/a", R"({"name": "A", "children": [{"prefab": "loop/b"}, {"prefab": "loop/b"}]})");
    // The two prefabs place each other twice, so following them without a check would double the
    // work at each step.
    writePrefab("loop/b", R"({"name": "B", "children": [{"prefab": "loop/a"}, {"prefab": "loop/a"}]})");
    std::string loop;
    EXPECT_FALSE(load(R"({"objects": [{"name": "L", "prefab": "loop/a"}]})", loop));
    // The chain goes from L to loop/a, then loop/b, whose first child asks for loop/a again. The
    // fault is therefore reported in loop/b.json, and the "?" is there because that child entry
    // has no name.
    EXPECT_EQ(loop, "prefabs/loop/b.json: ?: prefab: \"loop/a\" includes itself (loop/a -> loop/b -> loop/a)");
    // Within the JSON limit, children still stop at a hundred objects deep.
    std::string hundredAndOne = R"({"name": "N"})";
    // 101 wraps make 102 nested objects, whose deepest one sits about 205 JSON levels down. That
    // stays under 256, so the limit of 100 objects is the one that must answer.
    for (int i = 0; i < 101; ++i) hundredAndOne = R"({"name": "N", "children": [)" + hundredAndOne + "]}";
    std::string error;
    nlohmann::json doc = nlohmann::json::parse(R"({"objects": [)" + hundredAndOne + "]}");
    EXPECT_FALSE(SceneLoader(content.path).loadJson(engine, "Test", 0, doc, "test.json", error));
    // The message is searched for its last part, as the long object path stands before it.
    EXPECT_NE(error.find(": children: objects nest deeper than 100 levels"), std::string::npos) << error.substr(0, 200);
}

namespace {
// A second component type, so that what the site gives the walker stays apart from the walker's
// own Gauge. Two components of one type would be merged.
struct Rope : Behaviour {
    Ref<Object> rope;
};
}  // namespace

REGISTER_COMPONENT(Rope) { FIELDS(rope); }

// "~" is the root of the prefab whose file declared the component: a site that places a worker
// prefab and gives it a component means the site's own objects, while the worker's own
// components keep meaning the worker.
TEST_F(Loader, TildeMeansTheRootOfTheFileThatDeclaredTheComponent) {
    // This "~/Hand" is declared in the walker's file, so it must mean the walker's Hand wherever
    // the walker is placed.
    writePrefab("machines/walker", R"({"name": "Walker", "children": [{"name": "Hand"}],
        "components": [{"type": "Gauge", "target": "~/Hand"}]})");
    // Both Rope components sit on objects of the walker prefab but are declared in this file. With
    // the yard placed as Site, "~/Flag" becomes Site/Flag and "~/Walker" becomes Site/Walker. Were
    // "~" taken from the object that holds the component, both would be looked for inside the
    // walker, which has neither.
    writePrefab("sites/yard", R"({"name": "Yard", "children": [
        {"name": "Flag"},
        {"name": "Walker", "prefab": "machines/walker", "components": [{"type": "Rope", "rope": "~/Flag"}],
         "override": {"Hand": {"components": [{"type": "Rope", "rope": "~/Walker"}]}}}
    ]})");
    std::string error;
    auto scene = load(R"({"objects": [{"name": "Site", "prefab": "sites/yard"}]})", error);
    ASSERT_TRUE(scene) << error;
    Object* walker = scene->findAny("Site/Walker");
    EXPECT_EQ(walker->getComponent<Gauge>()->target.get(), scene->findAny("Site/Walker/Hand"));
    EXPECT_EQ(walker->getComponent<Rope>()->rope.get(), scene->findAny("Site/Flag"));
    // The override reaches down to Hand, yet its "~" still starts at the yard, so the reference
    // leads back up to the walker.
    EXPECT_EQ(scene->findAny("Site/Walker/Hand")->getComponent<Rope>()->rope.get(), walker);
}
