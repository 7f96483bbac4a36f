// The autopilot: its plans read cleanly, name only what the gameplay scene holds, and its
// hands steer a machine to a marker.
#include <gtest/gtest.h>

#include <set>

#include "drive/autopilot/hands.h"
#include "drive/autopilot/pilot.h"
#include "drive/autopilot/plan.h"
#include "drive_scene.h"
#include "game_fixture.h"
#include "level/my_path_manager.h"
#include "platform/ui/hold_button.h"

namespace fs = std::filesystem;

// A plan's faults name the file and the line the fault was written on: the step's own line
// for a step's fault, the key's line for a key's, the condition's for a condition's.
TEST(AutopilotPlan, FaultsNameTheFileTheLineAndWhatIsWrong) {
    struct Case {
        const char* what;
        std::string plan;
        const char* where;  // "plan.json:LINE: "; empty: the plan reads
        const char* error;  // part of the message
    };
    const Case cases[] = {
        {"a good plan", R"({"level": 3, "steps": [
            {"do": "click", "name": "Got_It"},
            {"do": "wait", "seconds": 2, "about": "let the dust settle"}]})",
         "", ""},
        {"not JSON", "{\"steps\": [\n{\"do\": \"click\",\n\"name\" \"Got_It\"}]}", "plan.json:3: ", "not valid JSON"},
        {"no steps", R"({"steps": {}})", "plan.json:1: ", "expected {\"level\", \"steps\": [...]}"},
        {"a key no plan has", R"({"steps": [],
            "winTimout": 10})",
         "plan.json:2: ", "a plan has no key \"winTimout\""},
        {"an unknown action", R"({"steps": [
            {"do": "wait", "seconds": 1},
            {"do": "fly"}]})",
         "plan.json:3: ", "step 2: unknown action \"fly\" (one of click, hold,"},
        {"a misspelt key", R"({"steps": [
            {"do": "click",
             "nmae": "Got_It"}]})",
         "plan.json:3: ", "step 1: click has no key \"nmae\""},
        {"a key of another action", R"({"steps": [
            {"do": "click", "name": "Got_It", "seconds": 2}]})",
         "plan.json:2: ", "click has no key \"seconds\""},
        {"a missing key", R"({"steps": [
            {"do": "wait", "seconds": 1},

            {"do": "hold"}]})",
         "plan.json:4: ", "step 2: hold needs \"name\""},
        {"no until", R"({"steps": [{"do": "drive", "to": "marker"}]})", "plan.json:1: ", "drive needs \"until\""},
        {"a key of the wrong type", R"({"steps": [
            {"do": "wait",
             "seconds": "two"}]})",
         "plan.json:3: ", "\"seconds\" expected a number"},
        {"an unknown condition in a list", R"({"steps": [
            {"do": "waitFor", "until": [
              {"active": "A"},
              {"colour": "red"}]}]})",
         "plan.json:4: ", "step 1: unknown condition {\"colour\":\"red\"}"},
        {"a condition with a key too many", R"({"steps": [
            {"do": "waitFor",
             "until": {"slider": "S", "atLeast": 1, "atMost": 2}}]})",
         "plan.json:3: ", "unknown condition"},
        {"an empty until", R"({"steps": [{"do": "waitFor", "until": []}]})", "plan.json:1: ", "at least one condition"},
        {"a fault past deep nesting",
         "{\"steps\": [\n{\"do\": \"wait\", \"seconds\": 1, \"about\": " + std::string(100000, '[') +
             std::string(100000, ']') + "},\n{\"do\": \"fly\"}]}",
         "plan.json:3: ", "step 2: unknown action"},
        {"a sweep with nowhere to go", R"({"steps": [
            {"do": "sweep", "plus": "A", "minus": "B", "slider": "S", "low": 5, "high": 5, "until": {"near": 1}}]})",
         "plan.json:2: ", "low < high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        autopilot::Plan plan;
        std::string error;
        const bool ok = autopilot::parsePlan(c.plan, "plan.json", plan, error);
        if (std::string(c.where).empty()) {
            EXPECT_TRUE(ok) << error;
            ASSERT_EQ(plan.steps.size(), 2u);
            EXPECT_EQ(plan.steps[1].actionName(), "wait");
            EXPECT_EQ(plan.steps[1].line, 3);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// Every plan in the content folder reads, and every control, slider and target it names is
// an object of the gameplay scene: a renamed button breaks this test, not a late e2e run.
TEST(AutopilotPlan, EveryPlanNamesOnlyObjectsOfTheGameplayScene) {
    GameFixture game;
    game.engine.prefs().setInt("Level_No", 1);
    ASSERT_TRUE(game.boot(2)) << game.engine.fatalError();
    int plans = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TRACKWORKS_TEST_CONTENT_DIR) / "autopilot")) {
        SCOPED_TRACE(entry.path().filename().string());
        autopilot::Plan plan;
        std::string error;
        ASSERT_TRUE(autopilot::loadPlan(entry.path(), plan, error)) << error;
        EXPECT_EQ(entry.path().filename().string(), "level_" + std::to_string(plan.level) + ".json");
        ++plans;
        std::set<std::string> names;
        for (const auto& s : plan.steps) {
            for (const std::string& n : {s.name, s.plus, s.minus, s.slider}) names.insert(n);
            if (s.to != "marker") names.insert(s.to);
            for (const auto& c : s.until)
                if (c.kind != autopilot::Condition::Kind::Logged) names.insert(c.name);
        }
        names.erase("");
        for (const std::string& n : names) {
            bool named = !game.scene().findAllNamed(n).empty();
            // A click may name the command a button sends instead of the button.
            for (Button* b : game.scene().componentsOfType<Button>(false)) named = named || b->onClick.text == n;
            EXPECT_TRUE(named) << "the plan names \"" << n << "\", which the gameplay scene does not hold";
        }
    }
    EXPECT_GE(plans, 1);
}

// The hands drive a machine through the drive buttons only, to the guide's marker.
TEST(AutopilotPilot, DrivesAMachineToTheMarkerWithTheDriveButtons) {
    Object *machine = nullptr, *marker = nullptr;
    TestWorld world([&](Scene& s) {
        drive::test::addGround(s);
        machine = &drive::test::addMachine(s, "Machine", {0, 0.02f, 0});
        Object& controls = s.createObject("Controls");
        controls.addComponent<DriveInput>();
        for (const char* name : {"Left", "Right", "Brake", "Accelerate"}) {
            auto& h = s.createObject(name, &controls).addComponent<HoldButton>();
            h.onDown.target.reset(&controls);
            h.onDown.component = "DriveInput";
            h.onDown.operation = std::string(name) + "_Down";
            h.onUp = h.onDown;
            h.onUp.operation = std::string(name) + "_Up";
        }
        Object& group = s.createObject("CheckPoints");
        marker = &s.createObject("Marker", &group);
        marker->transform().localPosition = {18, 0, 25};  // ahead and to the right
        auto& guide = s.createObject("Guide").addComponent<MyPathManager>();
        guide.CheckPointManage = {Ref<Object>(&group)};
    });
    world.engine.prefs().setInt("Level_No", 1);
    world.engine.scenes().loadScene(0);  // again, now that the guide can read its level
    world.frames(1);
    machine = world.scene().findAny("Machine");
    ASSERT_TRUE(machine);
    autopilot::Pilot pilot(world.engine, [&] { return world.engine.frame(1.0f / 60.0f); });
    autopilot::Plan plan;
    std::string error;
    ASSERT_TRUE(autopilot::parsePlan(R"({"steps": [
        {"do": "drive", "to": "marker", "arrive": 1.0, "until": {"near": 1.5}, "timeout": 30}]})",
                                     "t", plan, error));
    const auto r = pilot.play(plan);  // there is no win panel: only the drive counts here
    EXPECT_EQ(r.why, "the win panel never showed");
    const glm::vec3 at = machine->transform().position();
    EXPECT_LT(autopilot::flatDistance(at, {18, 0, 25}), 1.6f);
    EXPECT_LT(std::abs(machine->getComponent<VehicleController>()->speed()), 0.2f);  // stopped there
}
