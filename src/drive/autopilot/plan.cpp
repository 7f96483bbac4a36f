#include "drive/autopilot/plan.h"

#include <fstream>

namespace autopilot {
namespace {

using nlohmann::json;

std::string readCondition(const json& j, Condition& c) {
    if (!j.is_object()) return "a condition is an object";
    using K = Condition::Kind;
    if (j.contains("markerChanges")) c.kind = K::MarkerChanges;
    else if (j.contains("active") && j["active"].is_string()) c = {K::Active, j["active"], 0};
    else if (j.contains("inactive") && j["inactive"].is_string()) c = {K::Inactive, j["inactive"], 0};
    else if (j.contains("near") && j["near"].is_number()) c = {K::Near, "", j["near"].get<float>()};
    else if (j.contains("logged") && j["logged"].is_string()) c = {K::Logged, j["logged"], 0};
    else if (j.contains("slider") && j["slider"].is_string() && j.contains("atLeast") && j["atLeast"].is_number())
        c = {K::SliderAtLeast, j["slider"], j["atLeast"].get<float>()};
    else if (j.contains("slider") && j["slider"].is_string() && j.contains("atMost") && j["atMost"].is_number())
        c = {K::SliderAtMost, j["slider"], j["atMost"].get<float>()};
    else return "unknown condition " + j.dump();
    return {};
}

template <class T>
std::string take(const json& j, const char* key, T& out) {
    if (!j.contains(key)) return {};
    try {
        out = j[key].get<T>();
    } catch (const json::exception&) {
        return std::string("\"") + key + "\" has the wrong type";
    }
    return {};
}

std::string readStep(const json& j, Step& s) {
    if (!j.is_object() || !j.contains("do") || !j["do"].is_string()) return "each step needs \"do\"";
    s.action = j["do"];
    static const char* kActions[] = {"click", "hold", "release", "slide", "wait", "waitFor", "holdUntil", "drive", "walk", "sweep"};
    bool known = false;
    for (const char* a : kActions) known = known || s.action == a;
    if (!known) return "unknown action \"" + s.action + "\"";
    for (std::string e : {take(j, "name", s.name), take(j, "to", s.to), take(j, "approach", s.approach),
                          take(j, "arrive", s.arrive), take(j, "stop", s.stop), take(j, "seconds", s.seconds),
                          take(j, "value", s.value), take(j, "plus", s.plus), take(j, "minus", s.minus),
                          take(j, "slider", s.slider), take(j, "low", s.low), take(j, "high", s.high),
                          take(j, "timeout", s.timeout)})
        if (!e.empty()) return e;
    if (j.contains("until")) {
        const json& u = j["until"];
        for (const json& one : u.is_array() ? u : json::array({u})) {
            Condition c;
            if (std::string e = readCondition(one, c); !e.empty()) return e;
            s.until.push_back(c);
        }
    }
    const bool needsName = s.action == "click" || s.action == "hold" || s.action == "release" ||
                           s.action == "slide" || s.action == "holdUntil";
    if (needsName && s.name.empty()) return s.action + " needs \"name\"";
    const bool needsUntil = s.action == "waitFor" || s.action == "holdUntil" || s.action == "drive" ||
                            s.action == "walk" || s.action == "sweep";
    if (needsUntil && s.until.empty()) return s.action + " needs \"until\"";
    if (s.action == "sweep" && (s.plus.empty() || s.minus.empty() || s.slider.empty() || s.low >= s.high))
        return "sweep needs plus, minus, slider and low < high";
    return {};
}

}  // namespace

bool parsePlan(const json& doc, const std::string& label, Plan& out, std::string& error) {
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array()) {
        error = label + ": expected {\"level\", \"steps\": [...]}";
        return false;
    }
    Plan plan;
    if (std::string e = take(doc, "level", plan.level) + take(doc, "winTimeout", plan.winTimeout); !e.empty()) {
        error = label + ": " + e;
        return false;
    }
    for (size_t i = 0; i < doc["steps"].size(); ++i) {
        Step s;
        if (std::string e = readStep(doc["steps"][i], s); !e.empty()) {
            error = label + ": step " + std::to_string(i + 1) + ": " + e;
            return false;
        }
        plan.steps.push_back(std::move(s));
    }
    out = std::move(plan);
    return true;
}

bool loadPlan(const std::filesystem::path& file, Plan& out, std::string& error) {
    std::ifstream in(file);
    const std::string label = file.filename().string();
    if (!in) {
        error = label + ": cannot read " + file.string();
        return false;
    }
    const json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = label + ": not valid JSON";
        return false;
    }
    return parsePlan(doc, label, out, error);
}

std::filesystem::path planFile(const std::filesystem::path& contentDir, int level) {
    return contentDir / "autopilot" / ("level_" + std::to_string(level) + ".json");
}

}  // namespace autopilot
