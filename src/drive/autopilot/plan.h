// plan.h — a level's autopilot plan: the player's steps, kept with the level's content
// (content/autopilot/level_N.json), read into plain values.
#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace autopilot {

// When a step is done. Scene form, one key per condition:
//   {"markerChanges": true}            the checkpoint guide shows another marker
//   {"active": "Exp_Btn"} / {"inactive": "X"}
//   {"slider": "S", "atLeast": 85} / {"slider": "S", "atMost": 3}
//   {"near": 1.5}                      within 1.5 m of the step's target (x, z)
//   {"logged": "B1"}                   the log has a line "B1" it did not have when the step began
struct Condition {
    enum class Kind { None, MarkerChanges, Active, Inactive, SliderAtLeast, SliderAtMost, Near, Logged };
    Kind kind = Kind::None;
    std::string name;
    float value = 0.0f;
};

// One thing the player does. Actions:
//   click NAME | hold NAME | release NAME | slide NAME VALUE | wait SECONDS
//   waitFor UNTIL | holdUntil NAME UNTIL
//   drive TO UNTIL [approach, arrive, stop] | walk TO UNTIL [approach, arrive]
//   sweep PLUS MINUS SLIDER LOW HIGH UNTIL  (hold PLUS up to HIGH, MINUS down to LOW, repeat)
// TO is "marker" (the checkpoint guide's current marker) or an object name or path.
struct Step {
    std::string action;
    std::string name;
    std::string to = "marker";
    float approach = 0.0f;  // metres: first reach the point this far behind the target along its forward
    float arrive = 1.0f;    // metres: close enough to stop pushing toward the target
    bool stop = true;       // drive: brake to a standstill once done
    float seconds = 0.0f;
    float value = 0.0f;
    std::string plus, minus, slider;
    float low = 0.0f, high = 0.0f;
    std::vector<Condition> until;  // done when any holds
    float timeout = 60.0f;         // real seconds before the step counts as failed
};

struct Plan {
    int level = 0;
    std::vector<Step> steps;
    float winTimeout = 20.0f;  // real seconds after the last step for the win panel to show
};

// Reads a plan; on a fault returns false with "file: step N: what is wrong".
bool parsePlan(const nlohmann::json& doc, const std::string& label, Plan& out, std::string& error);
bool loadPlan(const std::filesystem::path& file, Plan& out, std::string& error);
std::filesystem::path planFile(const std::filesystem::path& contentDir, int level);

}  // namespace autopilot
