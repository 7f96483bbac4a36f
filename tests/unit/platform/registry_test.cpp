/*
 * Checks that what a component declares at registration can be reached under the declared names. A
 * Winch is loaded from JSON to prove its fields, then the same object is driven through
 * Registry::invoke to prove its operations and hold pairs.
 */
#include <gtest/gtest.h>

#include "platform/content/registry.h"
#include "platform/content/scene_loader.h"
#include "test_world.h"

namespace {

struct Pair {
    float value = 0.0f;
    bool up = false, down = false;
};

struct Winch : Behaviour {
    int32_t turns = 0;
    std::string label;
    Pair rope;
    bool held = false;
    int pulls = 0;
    void Pull() { ++pulls; }
};

}  // namespace

REGISTER_COMPONENT(Winch) {
    FIELDS(turns, label);
    OPS(Pull);
    // Two member pointers lead into the nested struct, so the scene's "rope_value": 2.5 lands in
    // rope.value.
    c.field("rope_value", &Self::rope, &Pair::value);
    c.hold("Pointer_Down", "Pointer_Up", &Self::held);
    c.hold("Pointer_Down_Rope", "Pointer_Up_Rope", &Self::rope, &Pair::up);
}

// Each member is named once; the scene names are the member names, and the hold pairs set
// and clear their flags.
TEST(Registry, DeclaredMembersBindByTheirOwnNames) {
    Engine engine;
    std::string error;
    auto scene = SceneLoader(".").loadJson(engine, "Test", 0, nlohmann::json::parse(R"({"objects": [
        {"name": "W", "components": [{"type": "Winch", "turns": 3, "label": "w", "rope_value": 2.5}]}]})"),
                                           "test.json", error);
    ASSERT_TRUE(scene) << error;
    auto& w = *scene->findAny("W")->getComponent<Winch>();
    EXPECT_EQ(w.turns, 3);
    EXPECT_EQ(w.label, "w");
    EXPECT_FLOAT_EQ(w.rope.value, 2.5f);

    const Registry& r = Registry::instance();
    struct Step {
        const char* op;
        bool held, ropeUp;
    };
    // The rows run in order on one object and build on each other. In row two held is still true
    // from row one, and in row three releasing it must leave rope.up set.
    const Step steps[] = {{"Pointer_Down", true, false},
                          {"Pointer_Down_Rope", true, true},
                          {"Pointer_Up", false, true},
                          {"Pointer_Up_Rope", false, false}};
    for (const Step& s : steps) {
        ASSERT_TRUE(r.invoke(w, s.op, {})) << s.op;
        EXPECT_EQ(w.held, s.held) << s.op;
        EXPECT_EQ(w.rope.up, s.ropeUp) << s.op;
    }
    EXPECT_TRUE(r.invoke(w, "Pull", {}));
    EXPECT_EQ(w.pulls, 1);
    // Names match by exact case: an unknown operation is reported as false.
    EXPECT_FALSE(r.invoke(w, "pull", {}));
}
