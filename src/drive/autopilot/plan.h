// plan.h — a level's autopilot plan: the player's steps, kept with the level's content
// (content/autopilot/level_N.json), read into plain values.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace autopilot {

class Pilot;
struct Step;

// When a step is done. Scene form, one condition an object:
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

// One action of the plan language: its name, the keys a step of it must have and may have
// (besides "do", "timeout" and "about", which every step may have), and the pilot's handler
// that plays it. Reading a plan and playing it go by the same table, `Pilot::actions()`.
struct Action {
    std::string_view name;
    std::vector<std::string_view> required;
    std::vector<std::string_view> optional;
    bool (Pilot::*play)(const Step&, std::string& why);
    std::string (*check)(const Step&) = nullptr;  // what else is wrong with a step of it, or ""
};

// One thing the player does. Actions (see Pilot::actions()):
//   click NAME | hold NAME | release NAME | slide NAME VALUE | wait SECONDS
//   waitFor UNTIL | holdUntil NAME UNTIL
//   drive TO UNTIL [approach, arrive, stop] | walk TO UNTIL [approach, arrive]
//   sweep PLUS MINUS SLIDER LOW HIGH UNTIL  (hold PLUS up to HIGH, MINUS down to LOW, repeat)
// TO is "marker" (the checkpoint guide's current marker) or an object name or path.
struct Step {
    const Action* action = nullptr;
    int line = 0;  // where the step starts in its plan file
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

    std::string_view actionName() const { return action ? action->name : std::string_view("?"); }
};

struct Plan {
    int level = 0;
    std::string file;  // the label faults name (the plan file's name)
    std::vector<Step> steps;
    float winTimeout = 20.0f;  // real seconds after the last step for the win panel to show
};

// Reads a plan from its JSON text; on a fault returns false with "file:line: what is wrong"
// ("file:line: step N: ..." for a step's fault), the line being where the fault was written.
bool parsePlan(std::string_view text, const std::string& label, Plan& out, std::string& error);
bool loadPlan(const std::filesystem::path& file, Plan& out, std::string& error);
std::filesystem::path planFile(const std::filesystem::path& contentDir, int level);

}  // namespace autopilot
