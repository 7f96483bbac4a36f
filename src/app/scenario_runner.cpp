/*
 * Interprets a line-based command language that drives a running game and checks its state.
 * ScenarioRunner::run reads the lines, tokenize splits them into words, execute picks the command
 * by the first word and expect handles the checks. Commands return an empty string for success and
 * otherwise the reason for failure, to which run adds the line number before it stops. Frames are
 * stepped only in advance, through the stepFrame hook, so a scenario has to wait between an action
 * and any effect that needs a frame.
 */
#include "app/scenario_runner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/find_control.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace {

// The one whitespace rule of the scenario language: the line skip and the tokenizer agree.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A finite decimal number (no nan, no inf, nothing left over).
bool parseNumber(const std::string& s, double& out) {
    // std::stod throws on text without a number and on values out of range; both become false.
    // "3.5x" does not throw, but only 3 of its 4 characters are used, so it is refused with 3.5
    // already in `out`.
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// A whole number written as one ("3", "-7"; not "3.7" or "1e3") within [lo, hi].
bool parseWhole(const std::string& s, long long lo, long long hi, long long& out) {
    const char* end = s.data() + s.size();
    // from_chars accepts neither leading blanks nor a plus sign, so "+3" is refused. "1e3" stops
    // at the e and fails the end test. Both bounds are inclusive.
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end && !s.empty() && out >= lo && out <= hi;
}

bool parseFlag(const std::string& s, bool& out) {
    if (s != "true" && s != "false") return false;
    out = s == "true";
    return true;
}

constexpr double kMaxWaitSeconds = 1e6;     // far beyond any run; keeps the frame count exact
constexpr long long kMaxFrames = 60000000;  // the same bound in frames
constexpr long long kInt32Min = std::numeric_limits<int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<int32_t>::max();

// Default stream formatting keeps six significant digits, so a message can hide a small
// difference: 1.000002 prints as 1, although expect timescale refuses it against 1.
std::string fmt(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

template <class T>
T* firstWidget(Scene& scene, const std::string& name, bool needLive) {
    // With needLive, only active and enabled widgets match. Commands that act as a player would
    // pass true; the text and slider checks pass false and so can read hidden widgets.
    return scene.findNamed<T>(name, [needLive](const T& w) { return !needLive || w.isActiveAndEnabled(); });
}

}  // namespace

std::vector<std::string> ScenarioRunner::tokenize(const std::string& line) {
    // A quote counts only at the start of a word: "Play Again" in quotes is one word, but a quote
    // in mid-word is an ordinary character. There is no escape, and a quote left open takes the
    // rest of the line.
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') word += line[i++];
            ++i;  // closing quote
        } else {
            while (i < line.size() && !isBlank(line[i])) word += line[i++];
        }
        // Pushed even when empty, so a pair of quotes with nothing between them passes an empty
        // argument.
        out.push_back(word);
    }
    return out;
}

bool ScenarioRunner::run(std::istream& in, std::string& failure) {
    std::string line;
    int number = 0;
    int commands = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::vector<std::string> words = tokenize(line);
        // A # marks a comment only at the start of the first word. That word may be empty, in
        // which case [0] reads the terminating zero and the line goes on to execute.
        if (words.empty() || words[0][0] == '#') continue;
        ++commands;
        const std::string what = execute(words);
        if (!what.empty()) {
            failure = "FAIL line " + std::to_string(number) + ": " + what;
            return false;
        }
    }
    // getline ends the loop at the end of the input and on a read error alike; bad() tells them
    // apart. The failed line was not counted, hence the + 1.
    if (in.bad()) {
        failure = "FAIL line " + std::to_string(number + 1) + ": the scenario could not be read";
        return false;
    }
    if (commands == 0) {
        // A file without a single command proves nothing: never a pass.
        failure = "FAIL line " + std::to_string(number) + ": the scenario has no commands";
        return false;
    }
    return true;
}

std::string ScenarioRunner::command(const std::string& line) {
    const std::vector<std::string> words = tokenize(line);
    // A blank line or a comment succeeds here, whereas run fails if it finds nothing else.
    if (words.empty() || words[0][0] == '#') return {};
    return execute(words);
}

std::string ScenarioRunner::advance(long frames) {
    for (long i = 0; i < frames; ++i) {
        // Stops at the first frame that reports the end, leaving the rest of the count unplayed.
        if (!hooks_.stepFrame()) {
            return engine_.fatalError().empty() ? "the game stopped" : engine_.fatalError();
        }
    }
    return {};
}

std::string ScenarioRunner::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    // Asks for n words after the command. Extra words are ignored, and a command with too few
    // falls through to "unknown command" at the end.
    auto need = [&](size_t n) { return w.size() >= n + 1; };
    Scene* scene = engine_.activeScene();
    // These three commands work before a scene is loaded. The others, expect included, rely on
    // this check when they dereference the scene.
    if (!scene && cmd != "set-pref" && cmd != "wait" && cmd != "frames") return "no scene is loaded";

    if (cmd == "wait" && need(1)) {
        double s;
        if (!parseNumber(w[1], s) || s < 0 || s > kMaxWaitSeconds) return "wait wants seconds from 0 to 1000000";
        // Rounds to the nearest frame at 60 a second: 0.5 gives 30, and 0.01 gives 0.6 and so 1.
        // The limit of 1000000 seconds gives 60000000 frames, which fits even a 32-bit long.
        return advance(std::lround(s * 60.0));
    }
    if (cmd == "frames" && need(1)) {
        long long n;
        if (!parseWhole(w[1], 0, kMaxFrames, n)) return "frames wants a whole count from 0 to 60000000";
        return advance(static_cast<long>(n));
    }
    if (cmd == "click" && need(1)) {
        Button* b = findButtonFor(*scene, w[1]);
        if (!b) return "no active, interactable button " + w[1];
        b->click();
        return {};
    }
    if ((cmd == "hold" || cmd == "release") && need(1)) {
        // Release also finds a button that has been hidden or disabled since it was pressed.
        // Neither command steps a frame, so the scenario needs its own wait between them for the
        // hold to last.
        HoldButton* h = firstWidget<HoldButton>(*scene, w[1], cmd == "hold");
        if (!h) return "no active hold button " + w[1];
        if (cmd == "hold") {
            if (!h->interactable) return "hold button " + w[1] + " is not interactable";
            h->press();
        } else {
            h->release();
        }
        return {};
    }
    if (cmd == "slide" && need(2)) {
        Slider* s = firstWidget<Slider>(*scene, w[1], true);
        double v;
        if (!s) return "no active slider " + w[1];
        if (!s->interactable) return "slider " + w[1] + " is not interactable";
        if (!parseNumber(w[2], v)) return "slide wants a finite value";
        s->setValue(static_cast<float>(v));
        return {};
    }
    if (cmd == "invoke" && need(1)) {
        const size_t dot = w[1].find('.');
        if (dot == std::string::npos) return "invoke wants Class.Operation";
        const std::string cls = w[1].substr(0, dot), opName = w[1].substr(dot + 1);
        Behaviour* target = nullptr;
        // Takes the first component of the class, unless that one is inactive and an active one
        // follows. With an inactive, an active and another active component in that order, the
        // second is chosen and kept.
        scene->forEachObject([&](Object& o) {
            for (auto& c : o.components())
                if (c->className() == cls && (!target || (!target->isActiveAndEnabled() && c->isActiveAndEnabled())))
                    target = c.get();
        });
        if (!target) return "no component " + cls;
        const OpInfo* op = target->classInfo()->operation(opName);
        if (!op) return cls + " has no operation " + opName;
        // An operation of a kind not listed below is called with this default argument. A missing
        // third word counts as empty text, which a String operation accepts and a Float one
        // refuses.
        OpArg arg;
        const std::string a = need(2) ? w[2] : "";
        if (op->argument == OpArg::Kind::String) arg = OpArg::ofString(a);
        if (op->argument == OpArg::Kind::Object) {
            auto objs = scene->findAllNamed(a);
            if (objs.empty()) return "no object " + a;
            arg = OpArg::ofObject(objs.front());
        }
        if (op->argument == OpArg::Kind::Float) {
            double v;
            if (!parseNumber(a, v)) return opName + " wants a finite number";
            arg = OpArg::ofFloat(static_cast<float>(v));
        }
        op->call(*target, arg);
        return {};
    }
    if (cmd == "enter" && need(2)) {
        auto objs = scene->findAllNamed(w[1]);
        auto zones = scene->findAllNamed(w[2]);
        if (objs.empty()) return "no object " + w[1];
        if (zones.empty()) return "no zone " + w[2];
        // A runner without this hook fails the command, since the scenario depends on the object
        // being in the zone.
        if (!hooks_.enterZone) return "enter needs the physics world";
        if (!hooks_.enterZone(*objs.front(), *zones.front())) return w[1] + " cannot be placed in " + w[2];
        return {};
    }
    if (cmd == "pointer" && need(4)) {
        // A finger (or the mouse) on the 1920x1080 canvas; it acts at the next frame.
        long long finger;
        double x, y;
        if (!parseWhole(w[2], 0, 15, finger)) return "pointer wants a finger from 0 to 15";
        if (!parseNumber(w[3], x) || !parseNumber(w[4], y)) return "pointer wants finite canvas coordinates";
        const glm::vec2 at{static_cast<float>(x), static_cast<float>(y)};
        const int id = static_cast<int>(finger);
        if (w[1] == "down") engine_.ui().pointerDown(id, at);
        else if (w[1] == "move") engine_.ui().pointerMove(id, at);
        else if (w[1] == "up") engine_.ui().pointerUp(id, at);
        else return "pointer wants down, move or up";
        return {};
    }
    if (cmd == "set-pref" && need(2)) {
        long long v;
        // The range check makes the cast to int32_t below exact.
        if (!parseWhole(w[2], kInt32Min, kInt32Max, v)) return "set-pref wants a 32-bit whole number, not " + w[2];
        if (!Prefs::validKey(w[1])) return "set-pref: the key is not UTF-8 text";
        engine_.prefs().setInt(w[1], static_cast<int32_t>(v));
        return {};
    }
    if (cmd == "screenshot" && need(1)) {
        // Without a hook the command still succeeds, unlike enter, so the same scenario can run
        // where no pictures are taken.
        if (hooks_.screenshot) hooks_.screenshot(w[1]);
        return {};
    }
    if (cmd == "expect" && need(1)) return expect(w);
    return "unknown command: " + cmd;
}

std::string ScenarioRunner::expect(const std::vector<std::string>& w) {
    const std::string& what = w[1];
    // Counts from after the kind of check, so need(1) guarantees w[2] and need(2) guarantees w[3].
    auto need = [&](size_t n) { return w.size() >= n + 2; };
    Scene& scene = *engine_.activeScene();
    if ((what == "active" || what == "inactive") && need(1)) {
        // Several objects may share the name: active wants at least one of them active, inactive
        // wants none. A name that matches nothing fails active but satisfies inactive, so an
        // object that has been removed counts as inactive.
        bool any = false;
        for (Object* o : scene.findAllNamed(w[2])) any = any || o->activeInHierarchy();
        if (scene.findAllNamed(w[2]).empty() && what == "active") return "no object " + w[2];
        if (what == "active" && !any) return w[2] + " is inactive";
        if (what == "inactive" && any) return w[2] + " is active";
        return {};
    }
    if (what == "text" && need(2)) {
        Text* t = firstWidget<Text>(scene, w[2], false);
        if (!t) return "no text " + w[2];
        if (t->text != w[3]) return w[2] + " reads \"" + t->text + "\", not \"" + w[3] + "\"";
        return {};
    }
    if (what == "pref" && need(2)) {
        long long v;
        if (!parseWhole(w[3], kInt32Min, kInt32Max, v)) return "expect pref wants a 32-bit whole number";
        // Tested before getInt, so an absent key is reported as absent and not compared as if it
        // held a value.
        if (!engine_.prefs().hasKey(w[2])) return "no stored key " + w[2];
        const int32_t got = engine_.prefs().getInt(w[2]);
        if (got != v) return w[2] + " is " + std::to_string(got) + ", not " + w[3];
        return {};
    }
    if (what == "no-pref" && need(1)) {
        if (engine_.prefs().hasKey(w[2])) return "stored key " + w[2] + " exists";
        return {};
    }
    if (what == "scene" && need(1)) {
        if (scene.name() != w[2]) return "the scene is " + scene.name() + ", not " + w[2];
        return {};
    }
    if (what == "timescale" && need(1)) {
        double v;
        if (!parseNumber(w[2], v)) return "expect timescale wants a finite number";
        if (std::abs(engine_.time().timeScale - v) > 1e-6) return "time scale is " + fmt(engine_.time().timeScale);
        return {};
    }
    if (what == "audio-paused" && need(1)) {
        bool want = false;
        if (!parseFlag(w[2], want)) return "expect audio-paused wants true or false";
        // The state differs from the wanted one here, so the message names the opposite: wanting
        // true (paused) and failing means it is playing.
        if (engine_.services().audio.paused != want) return std::string("audio is ") + (want ? "playing" : "paused");
        return {};
    }
    if (what == "slider" && need(2)) {
        Slider* s = firstWidget<Slider>(scene, w[2], false);
        double v, tol = 1e-4;
        if (!s) return "no slider " + w[2];
        // The tolerance word is optional. Without it 1e-4 applies, so 0.50005 passes against 0.5
        // and 0.5002 does not.
        if (!parseNumber(w[3], v) || (need(3) && (!parseNumber(w[4], tol) || tol < 0)))
            return "expect slider wants finite numbers (and a tolerance of 0 or more)";
        if (std::abs(s->value() - v) > tol) return w[2] + " is " + fmt(s->value()) + ", not " + w[3];
        return {};
    }
    if (what == "interactable" && need(2)) {
        Widget* found = nullptr;
        // Keeps the first widget that handles the pointer, in object order and then component
        // order. Other widgets on the same object, such as ones that only draw, are passed over.
        for (Object* o : scene.findAllNamed(w[2]))
            for (auto& c : o->components())
                if (auto* wd = dynamic_cast<Widget*>(c.get()); wd && wd->handlesPointer() && !found) found = wd;
        bool want = false;
        if (!parseFlag(w[3], want)) return "expect interactable wants true or false";
        if (!found) return "no control " + w[2];
        if (found->interactable != want) return w[2] + " interactable is " + (found->interactable ? "true" : "false");
        return {};
    }
    if (what == "ads" && need(2)) {
        long long n;
        if (!parseWhole(w[3], 0, kInt32Max, n)) return "expect ads wants a whole count";
        // The count must match exactly, so 0 checks that nothing was asked under this name.
        const int got = engine_.services().ads->count(w[2]);
        if (got != n) return "\"" + w[2] + "\" was asked " + std::to_string(got) + " times, not " + w[3];
        return {};
    }
    if (what == "log" && need(1)) {
        const int got = engine_.log().count(w[2]);
        // With a count the match is exact, and 0 checks that the text was not logged; without one,
        // a single occurrence or more is enough.
        if (need(2)) {
            long long n;
            if (!parseWhole(w[3], 0, kInt32Max, n)) return "expect log wants a whole count";
            if (got != n) return "\"" + w[2] + "\" was logged " + std::to_string(got) + " times, not " + w[3];
        } else if (got == 0) {
            return "\"" + w[2] + "\" was never logged";
        }
        return {};
    }
    // Also reached when a known check has too few words.
    return "unknown expectation: " + what;
}
