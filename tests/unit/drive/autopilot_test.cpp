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

TEST(AutopilotPlan, FaultsNameTheStepAndWhatIsWrong) {
    struct Case {
        const char* json;
        const char* error;  // part of the message; empty: parses
    };
    const Case cases[] = {
        {R"({"level": 3, "steps": [{"do": "click", "name": "Got_It"}, {"do": "wait", "seconds": 2}]})", ""},
        {R"({"steps": {}})", "expected {\"level\", \"steps\": [...]}"},
        {R"({"steps": [{"do": "fly"}]})", "step 1: unknown action \"fly\""},
        {R"({"steps": [{"do": "wait", "seconds": 1}, {"do": "hold"}]})", "step 2: hold needs \"name\""},
        {R"({"steps": [{"do": "drive", "to": "marker"}]})", "step 1: drive needs \"until\""},
        {R"({"steps": [{"do": "waitFor", "until": {"colour": "red"}}]})", "step 1: unknown condition"},
        {R"({"steps": [{"do": "wait", "seconds": "two"}]})", "step 1: \"seconds\" has the wrong type"},
        {R"({"steps": [{"do": "sweep", "plus": "A", "minus": "B", "slider": "S", "low": 5, "high": 5, "until": {"near": 1}}]})",
         "low < high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        autopilot::Plan plan;
        std::string error;
        const bool ok = autopilot::parsePlan(nlohmann::json::parse(c.json), "plan.json", plan, error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(plan.steps.size(), 2u);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_EQ(error.rfind("plan.json: ", 0), 0u) << error;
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
    ASSERT_TRUE(autopilot::parsePlan(nlohmann::json::parse(R"({"steps": [
        {"do": "drive", "to": "marker", "arrive": 1.0, "until": {"near": 1.5}, "timeout": 30}]})"),
                                     "t", plan, error));
    const auto r = pilot.play(plan);  // there is no win panel: only the drive counts here
    EXPECT_EQ(r.why, "the win panel never showed");
    const glm::vec3 at = machine->transform().position();
    EXPECT_LT(autopilot::flatDistance(at, {18, 0, 25}), 1.6f);
    EXPECT_LT(std::abs(machine->getComponent<VehicleController>()->speed()), 0.2f);  // stopped there
}
