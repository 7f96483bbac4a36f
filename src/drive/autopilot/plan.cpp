/*
 * Turns a plan's JSON text into a Plan, or into one message that names the line at fault. nlohmann
 * parses the text first; a second walk over the same text then notes on which line each value
 * stands. The readers return an empty string for success and otherwise what is wrong; the step
 * reader also hands back a JSON pointer, which parsePlan turns into a line number. Which keys a
 * step may carry comes from Pilot::actions(), so that table and the key table here have to agree.
 */
#include "drive/autopilot/plan.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "drive/autopilot/pilot.h"

namespace autopilot {
namespace {

using nlohmann::json;

// Where each value of a JSON text starts: the line of a member's key, of an array element's
// first character. Values are named by JSON pointer ("/steps/2/until/0"). The text has been
// parsed already, so the walk may trust its shape.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) : text_(text) {
        skipSpace();
        value("", 0);
    }
    // The line of the value at `pointer`, else of the nearest enclosing value that has one.
    int line(std::string pointer) const {
        // Drops the last part until something matches: "/steps/2/low" falls back to "/steps/2",
        // then "/steps", then the root. A pointer must be empty or start with '/', else rfind
        // finds nothing and erase throws.
        for (;;) {
            if (auto it = lines_.find(pointer); it != lines_.end()) return it->second;
            if (pointer.empty()) return 1;
            pointer.erase(pointer.rfind('/'));
        }
    }

private:
    static constexpr int kDeepest = 16;  // plans nest four deep; deeper values share their parent's line

    bool more() const { return at_ < text_.size(); }
    // The '\0' at the end of the text matches no JSON mark, so callers can compare without a
    // bounds check.
    char peek() const { return more() ? text_[at_] : '\0'; }
    // Needs a character left to step over. All movement goes through here, which keeps line_ the
    // line of the character at at_.
    void advance() {
        if (text_[at_] == '\n') ++line_;
        ++at_;
    }
    void skipSpace() {
        while (more() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t')) advance();
    }
    std::string string() {  // at the opening quote; the raw text between the quotes
        std::string out;
        advance();
        while (more() && peek() != '"') {
            // The character after a backslash is copied unexamined, so an escaped quote does not
            // end the string. Escapes stay undecoded: a key written with one does not match its
            // decoded name, and line() then falls back to the enclosing value.
            if (peek() == '\\') {
                out += peek();
                advance();
            }
            if (more()) {
                out += peek();
                advance();
            }
        }
        if (more()) advance();
        return out;
    }
    // Past kDeepest a value is stepped over without recursion, so no nesting runs the stack out.
    void skipDeep() {
        // value() calls this only at an opening bracket, so the count is 1 after the first round.
        // Strings are skipped whole because brackets inside them must not count.
        int open = 0;
        do {
            if (peek() == '"') {
                string();
                continue;
            }
            if (peek() == '{' || peek() == '[') ++open;
            if (peek() == '}' || peek() == ']') --open;
            advance();
        } while (more() && open > 0);
    }
    // Starts at the value's first character and returns past its end; the comma after it is left
    // to the caller.
    void value(const std::string& pointer, int depth) {
        if (depth > kDeepest && (peek() == '{' || peek() == '[')) return skipDeep();
        if (depth <= kDeepest) lines_.emplace(pointer, line_);  // a member's key line, set first, stays
        const char open = peek();
        if (open == '"') {
            string();
            return;
        }
        // Numbers, true, false and null have no closing mark, so they run up to the next
        // separator. A tab or carriage return is swallowed along the way, which costs nothing as
        // the caller skips space next.
        if (open != '{' && open != '[') {
            while (more() && peek() != ',' && peek() != '}' && peek() != ']' && peek() != ' ' && peek() != '\n')
                advance();
            return;
        }
        const char close = open == '{' ? '}' : ']';
        advance();
        skipSpace();
        for (int index = 0; more() && peek() != close; ++index) {
            std::string child = pointer + "/";
            if (open == '{') {
                const int keyLine = line_;
                child += string();
                if (depth + 1 <= kDeepest) lines_.emplace(child, keyLine);
                skipSpace();
                if (peek() == ':') advance();
                skipSpace();
            } else {
                child += std::to_string(index);
            }
            value(child, depth + 1);
            skipSpace();
            if (peek() == ',') advance();
            skipSpace();
        }
        if (more()) advance();
    }

    std::string_view text_;
    size_t at_ = 0;
    int line_ = 1;
    std::map<std::string, int> lines_;
};

// The line of a byte offset (nlohmann's parse errors give the byte).
int lineOfByte(std::string_view text, size_t byte) {
    int line = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
    return line;
}

// The keys a step may carry, each with its reader: one place for names and types.
template <class T>
bool isA(const json& v) {
    if constexpr (std::is_same_v<T, std::string>) return v.is_string();
    else if constexpr (std::is_same_v<T, bool>) return v.is_boolean();
    else return v.is_number();
}
// Must branch the same way as isA, or a message would ask for a type that isA refuses.
template <class T>
const char* typeName() {
    if constexpr (std::is_same_v<T, std::string>) return "a string";
    else if constexpr (std::is_same_v<T, bool>) return "true or false";
    else return "a number";
}
// Declared but never defined: readInto uses it only inside decltype, where &Step::stop yields
// bool.
template <class T>
T memberType(T Step::*);

// Each member gets its own function, all with the signature Key::read wants. The message leaves
// out the key, which readStep puts in front: "low" expected a number. On a mismatch the member
// keeps its default.
template <auto Member>
std::string readInto(const json& v, Step& s) {
    using T = decltype(memberType(Member));
    if (!isA<T>(v)) return std::string("expected ") + typeName<T>();
    s.*Member = v.get<T>();
    return {};
}

// A condition is one of these forms, told apart by its keys.
struct ConditionForm {
    std::vector<std::string_view> keys;  // exactly these; the first names the kind
    Condition::Kind kind;
};
// A form matches on its full set of keys, so the order of rows does not matter. A slider with both
// atLeast and atMost has three keys and matches neither slider row.
const ConditionForm kConditionForms[] = {
    {{"markerChanges"}, Condition::Kind::MarkerChanges},
    {{"active"}, Condition::Kind::Active},
    {{"inactive"}, Condition::Kind::Inactive},
    {{"near"}, Condition::Kind::Near},
    {{"logged"}, Condition::Kind::Logged},
    {{"slider", "atLeast"}, Condition::Kind::SliderAtLeast},
    {{"slider", "atMost"}, Condition::Kind::SliderAtMost},
};

std::string readCondition(const json& j, Condition& c) {
    if (!j.is_object()) return "a condition is an object";
    for (const ConditionForm& f : kConditionForms) {
        if (j.size() != f.keys.size()) continue;
        bool all = true;
        for (std::string_view k : f.keys) all = all && j.contains(std::string(k));
        if (!all) continue;
        using K = Condition::Kind;
        c.kind = f.kind;
        for (std::string_view k : f.keys) {
            const json& v = j[std::string(k)];
            // Numbers go to c.value and strings to c.name, so {"slider": "S", "atLeast": 85} fills
            // both. markerChanges stores nothing and must be true, as no condition stands for its
            // opposite.
            const bool numberKey = k == "near" || k == "atLeast" || k == "atMost";
            const bool boolKey = k == "markerChanges";
            if (numberKey && !v.is_number()) return "\"" + std::string(k) + "\" expected a number";
            if (boolKey && !(v.is_boolean() && v.get<bool>())) return "\"" + std::string(k) + "\" expected true";
            if (!numberKey && !boolKey && !v.is_string()) return "\"" + std::string(k) + "\" expected a string";
            if (numberKey) c.value = v.get<float>();
            if (!numberKey && !boolKey) c.name = v.get<std::string>();
        }
        // Only near has a bound of its own: atMost may sensibly be 0, while a distance is never
        // below 0.
        if (c.kind == K::Near && c.value <= 0.0f) return "\"near\" expected a distance above 0";
        return {};
    }
    return "unknown condition " + j.dump() +
           " (markerChanges, active, inactive, near, logged, or slider with atLeast or atMost)";
}

struct Key {
    std::string_view name;
    std::string (*read)(const json&, Step&);
};
// A key that an action lists needs a row here too, since this is where its value gets stored.
// "about" takes a value of any type and drops it.
const Key kKeys[] = {
    {"name", readInto<&Step::name>},         {"to", readInto<&Step::to>},
    {"approach", readInto<&Step::approach>}, {"arrive", readInto<&Step::arrive>},
    {"stop", readInto<&Step::stop>},         {"seconds", readInto<&Step::seconds>},
    {"value", readInto<&Step::value>},       {"plus", readInto<&Step::plus>},
    {"minus", readInto<&Step::minus>},       {"slider", readInto<&Step::slider>},
    {"low", readInto<&Step::low>},           {"high", readInto<&Step::high>},
    {"timeout", readInto<&Step::timeout>},   {"about", [](const json&, Step&) { return std::string(); }},
};  // "until" (one condition or a list of them) is read by readStep
// Every step may carry these, whatever its action.
const std::string_view kAnyStepKeys[] = {"do", "timeout", "about"};

bool listed(const std::vector<std::string_view>& keys, std::string_view k) {
    for (std::string_view x : keys)
        if (x == k) return true;
    return false;
}

std::string actionNames() {
    std::string out;
    for (const Action& a : Pilot::actions()) out += (out.empty() ? "" : ", ") + std::string(a.name);
    return out;
}

// Reads one step; a fault comes back as what is wrong and the pointer of where it was written.
std::string readStep(const json& j, const std::string& at, Step& s, std::string& where) {
    where = at;
    if (!j.is_object()) return "a step is an object";
    if (!j.contains("do") || !j["do"].is_string()) return "each step needs \"do\" naming its action";
    where = at + "/do";
    const std::string action = j["do"];
    // The step keeps a pointer into this table, so the table must stay in place for as long as a
    // plan is in use.
    for (const Action& a : Pilot::actions())
        if (a.name == action) s.action = &a;
    if (!s.action) return "unknown action \"" + action + "\" (one of " + actionNames() + ")";
    const Action& a = *s.action;
    // This loop sees only the keys that were written; missing ones are caught after it.
    for (const auto& [key, value] : j.items()) {
        where = at + "/" + key;
        const bool anyStep = std::find(std::begin(kAnyStepKeys), std::end(kAnyStepKeys), key) != std::end(kAnyStepKeys);
        if (!anyStep && !listed(a.required, key) && !listed(a.optional, key))
            return action + " has no key \"" + key + "\"";
        if (key == "do") continue;
        if (key == "until") {
            int i = 0;
            // A lone condition is wrapped into a list of one, and its pointer gets no index
            // because the text has no such element. Either way the loop runs over a temporary,
            // which the range-for keeps alive.
            for (const json& one : value.is_array() ? value : json::array({value})) {
                where = at + "/until" + (value.is_array() ? "/" + std::to_string(i) : "");
                Condition c;
                if (std::string e = readCondition(one, c); !e.empty()) return e;
                s.until.push_back(c);
                ++i;
            }
            if (s.until.empty()) return "\"until\" expected at least one condition";
            continue;
        }
        for (const Key& k : kKeys)
            if (k.name == key)
                if (std::string e = k.read(value, s); !e.empty()) return "\"" + key + "\" " + e;
    }
    where = at;
    // A missing key has no line of its own, so the fault points at the step.
    for (std::string_view k : a.required)
        if (!j.contains(std::string(k))) return action + " needs \"" + std::string(k) + "\"";
    // Runs last, so a check can count on the required keys being there and on values of the right
    // type.
    if (a.check)
        if (std::string e = a.check(s); !e.empty()) return e;
    return {};
}

}  // namespace

// Builds into a local plan and moves it to `out` at the very end, so a failed call leaves the
// caller's plan as it was.
bool parsePlan(std::string_view text, const std::string& label, Plan& out, std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        error = label + ":" + std::to_string(lineOfByte(text, e.byte)) + ": not valid JSON";
        return false;
    }
    // Good plans need the index as well, since each step stores its line.
    const LineIndex lines(text);
    // Returns false every time, so a caller can report and leave in one statement.
    auto fail = [&](const std::string& pointer, const std::string& what) {
        error = label + ":" + std::to_string(lines.line(pointer)) + ": " + what;
        return false;
    };
    if (!doc.is_object() || !doc.contains("steps") || !doc["steps"].is_array())
        return fail("", "expected {\"level\", \"steps\": [...]}");
    Plan plan;
    plan.file = label;
    for (const auto& [key, value] : doc.items()) {
        if (key == "level") {
            // A level written as 3.0 is refused; one left out stays 0.
            if (!value.is_number_integer()) return fail("/level", "\"level\" expected a level number");
            plan.level = value.get<int>();
        } else if (key == "winTimeout") {
            if (!value.is_number()) return fail("/winTimeout", "\"winTimeout\" expected a number");
            plan.winTimeout = value.get<float>();
        } else if (key != "steps" && key != "about") {
            return fail("/" + key, "a plan has no key \"" + key + "\" (level, about, steps, winTimeout)");
        }
    }
    const json& steps = doc["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string at = "/steps/" + std::to_string(i);
        Step s;
        s.line = lines.line(at);
        std::string where;
        // Pointers count from 0 and messages from 1: a fault in /steps/2 is reported as step 3.
        if (std::string e = readStep(steps[i], at, s, where); !e.empty())
            return fail(where, "step " + std::to_string(i + 1) + ": " + e);
        plan.steps.push_back(std::move(s));
    }
    out = std::move(plan);
    return true;
}

bool loadPlan(const std::filesystem::path& file, Plan& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    const std::string label = file.filename().string();
    if (!in) {
        error = label + ": cannot read " + file.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parsePlan(text.str(), label, out, error);
}

// Only builds the path; whether the file exists shows in loadPlan.
std::filesystem::path planFile(const std::filesystem::path& contentDir, int level) {
    return contentDir / "autopilot" / ("level_" + std::to_string(level) + ".json");
}

}  // namespace autopilot
