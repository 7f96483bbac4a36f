/*
 * Plays levels at random and records every command as a scenario. runMonkey is the parent side: it
 * picks the levels, starts this binary again for each one in turn, and makes a verdict from the
 * exit status and the log. playMonkeyLevel plays one level: a Monkey looks at the active scene,
 * makes up a gesture and hands it to a ScenarioRunner as text, after writing the same text to the
 * file. The Monkey's methods pass errors up as strings, and an empty one means that play goes on.
 */
#include "app/monkey.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#endif

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "app/game_setup.h"
#include "app/scenario_hooks.h"
#include "app/scenario_runner.h"
#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/widget.h"
#include "shell/progress.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFingers = 3;               // at most this many fingers on the glass at once
constexpr int kMenuPatienceFrames = 480;  // in the menu this long without a load: start the level again
// Turns game minutes into frames, so it has to agree with kHeadlessFrameTime (1/60 s).
constexpr int kPlayFrameRate = 60;

// A live control and a point of it that a finger there would really press.
struct Target {
    Widget* widget;
    glm::vec2 at;
};

// Commands go through say(), and a gesture stops at the first error it returns. A gesture that
// succeeds lifts the fingers it put down before act() returns, so the next one can start again
// from finger 0. Targets are collected anew for each act() and not kept, because the scene may
// have changed in between.
class Monkey {
public:
    // Seed and level are mixed so that each level gets its own random sequence: seed 1 gives
    // 1000004 for level 1 and 1000006 for level 3. The engine, file and runner are held by
    // reference and must outlive the Monkey.
    Monkey(Engine& engine, const MonkeyOptions& options, int level, std::ofstream& out, ScenarioRunner& runner)
        : engine_(engine),
          level_(level),
          out_(out),
          runner_(runner),
          rng_(options.seed * 1000003u + static_cast<unsigned>(level)) {}

    // Writes the line, then runs it; "" or what went wrong.
    std::string say(const std::string& line) {
        out_ << line << '\n';
        // Flushed before the command runs, or a crash inside it would lose the very line that
        // caused it.
        out_.flush();
        // Counts commands only; the # lines written straight to the file are not in the number an
        // error reports.
        ++lines_;
        std::string what = runner_.command(line);
        // The progress rule is checked after each command that succeeded, so a broken one is
        // reported with the line that broke it.
        if (what.empty()) what = checkProgress();
        return what.empty() ? what : "line " + std::to_string(lines_) + " (" + line + "): " + what;
    }

    std::string startLevel() {
        // The unlock key is set before the level is chosen, so the run does not depend on earlier
        // levels having been won.
        if (std::string e = say("set-pref " + progress::unlockedKey(level_) + " 1"); !e.empty()) return e;
        return say("invoke Menu.Level_selection " + std::to_string(level_));
    }

    // One random thing a player might do; returns what went wrong, or "".
    std::string act() {
        Scene* scene = engine_.activeScene();
        if (!scene) return "no scene is loaded";
        // A scene counts as entered when the pointer differs from the one seen at the previous
        // act(), so a change that comes and goes within one gesture is not counted.
        if (scene != lastScene_) ++loads_;
        lastScene_ = scene;
        if (scene->name() != "GamePlay") return offLevel(*scene);
        menuFrames_ = 0;
        std::vector<Target> live = liveTargets(*scene);
        // One roll from 0 to 99 shares out the actions: 12 in 100 wait, 33 tap, 20 hold, 20 drag
        // and 15 use several fingers. With no live target it always waits, which also keeps any()
        // from getting an empty list.
        const int roll = pick(0, 99);
        if (live.empty() || roll < 12) return say("frames " + std::to_string(pick(1, 90)));
        if (roll < 45) return tap(live);
        if (roll < 65) return hold(live);
        if (roll < 85) return drag(live);
        return severalFingers(live);
    }

    // Lets go of every finger still down (the end of a run, or a scene change under them).
    std::string liftAll() {
        for (int f = 0; f < kFingers; ++f)
            if (down_[f])
                if (std::string e = up(f, last_[f]); !e.empty()) return e;
        return {};
    }

    long frames() const { return engine_.time().frameCount; }
    int touches() const { return touches_; }
    int sceneLoads() const { return loads_; }

    // Writes the final scene, time scale and every stored pref as expect lines. They are run here
    // too, so an expectation that does not hold at once fails this run and not just a later
    // replay.
    std::string sayEndState() {
        Scene* scene = engine_.activeScene();
        if (!scene) return "no scene is loaded";
        out_ << "# where the run ended\n";
        // A stream writes the scale in short form, 1 or 0.5, where std::to_string would give
        // 1.000000.
        std::ostringstream scale;
        scale << engine_.time().timeScale;
        if (std::string e = say("expect scene " + scene->name()); !e.empty()) return e;
        if (std::string e = say("expect timescale " + scale.str()); !e.empty()) return e;
        for (const auto& [key, value] : engine_.prefs().all())
            if (std::string e = say("expect pref " + key + " " + std::to_string(value)); !e.empty()) return e;
        return {};
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    float pickf(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    // Coordinates are cut to one decimal in the text, and the runner gets that same text, so the
    // recorded run and its replay press exactly the same points. last_ keeps the unrounded value.
    static std::string fmt(float v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
        return buf;
    }

    std::string down(int f, glm::vec2 p) {
        ++touches_;
        down_[f] = true;
        last_[f] = p;
        return say("pointer down " + std::to_string(f) + " " + fmt(p.x) + " " + fmt(p.y));
    }
    std::string move(int f, glm::vec2 p) {
        last_[f] = p;
        return say("pointer move " + std::to_string(f) + " " + fmt(p.x) + " " + fmt(p.y));
    }
    std::string up(int f, glm::vec2 p) {
        down_[f] = false;
        return say("pointer up " + std::to_string(f) + " " + fmt(p.x) + " " + fmt(p.y));
    }
    std::string wait(int frames) { return say("frames " + std::to_string(frames)); }

    // Every control a finger could press now: active, interactable, not covered where tapped.
    std::vector<Target> liveTargets(Scene& scene) {
        // Candidates are gathered first and hit-tested after the walk over the scene.
        // handlesPointer() and interactable filter out controls that would ignore a finger.
        std::vector<Widget*> found;
        scene.forEachObject([&](Object& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* w = dynamic_cast<Widget*>(c.get());
                    w && w->handlesPointer() && w->isActiveAndEnabled() && w->interactable)
                    found.push_back(w);
        });
        std::vector<Target> out;
        // Up to three random points are tried per control, within the middle 70 percent of its
        // rect: x 100 and width 200 give points from 130 to 270. The first point where the hit
        // test returns the control itself is kept; one covered at all three is left out this time.
        for (Widget* w : found)
            for (int tries = 0; tries < 3; ++tries) {
                const glm::vec2 p{w->rect.x + w->rect.z * pickf(0.15f, 0.85f),
                                  w->rect.y + w->rect.w * pickf(0.15f, 0.85f)};
                if (UiInput::hitTest(scene, p) == w) {
                    out.push_back({w, p});
                    break;
                }
            }
        return out;
    }

    // Needs a non-empty list, since the upper bound is size - 1; act() sees to that.
    const Target& any(const std::vector<Target>& live) {
        return live[static_cast<size_t>(pick(0, static_cast<int>(live.size()) - 1))];
    }

    std::string tap(const std::vector<Target>& live) {
        const Target& t = any(live);
        if (std::string e = down(0, t.at); !e.empty()) return e;
        if (std::string e = wait(pick(1, 6)); !e.empty()) return e;
        return up(0, t.at);
    }

    // Same as a tap but 10 to 240 frames long, up to four seconds of game time, for controls that
    // act while held.
    std::string hold(const std::vector<Target>& live) {
        const Target& t = any(live);
        if (std::string e = down(0, t.at); !e.empty()) return e;
        if (std::string e = wait(pick(10, 240)); !e.empty()) return e;
        return up(0, t.at);
    }

    // Down on a control, a wandering path (sliders slide, sticks steer), then up.
    std::string drag(const std::vector<Target>& live) {
        const Target& t = any(live);
        if (std::string e = down(0, t.at); !e.empty()) return e;
        glm::vec2 p = t.at;
        // Each of the 2 to 12 steps moves at most 120 units per axis from the last point, with a
        // wait before it so that frames pass between the moves.
        for (int steps = pick(2, 12); steps > 0; --steps) {
            p += glm::vec2(pickf(-120, 120), pickf(-120, 120));
            // Keeps the path on the canvas; the last valid coordinate is one less than the width
            // or height.
            p = glm::clamp(p, glm::vec2(0), glm::vec2(Widget::kCanvasWidth - 1, Widget::kCanvasHeight - 1));
            if (std::string e = wait(pick(1, 20)); !e.empty()) return e;
            if (std::string e = move(0, p); !e.empty()) return e;
        }
        if (std::string e = wait(pick(1, 30)); !e.empty()) return e;
        return up(0, p);
    }

    // Two or three fingers on different controls (drive and a crane joint at once), lifted
    // in a random order.
    std::string severalFingers(const std::vector<Target>& live) {
        // Never more fingers than live controls: with one control and a pick of 3 only finger 0
        // goes down.
        const int fingers = std::min(static_cast<int>(live.size()), pick(2, kFingers));
        for (int f = 0; f < fingers; ++f) {
            if (std::string e = down(f, any(live).at); !e.empty()) return e;
            if (std::string e = wait(pick(0, 20)); !e.empty()) return e;
        }
        for (int moves = pick(0, 6); moves > 0; --moves) {
            // Moves go to a random finger that is down and start from its own last point, so the
            // fingers wander independently.
            const int f = pick(0, fingers - 1);
            if (std::string e = move(f, last_[f] + glm::vec2(pickf(-80, 80), pickf(-80, 80))); !e.empty()) return e;
            if (std::string e = wait(pick(1, 30)); !e.empty()) return e;
        }
        if (std::string e = wait(pick(5, 120)); !e.empty()) return e;
        std::vector<int> order;
        for (int f = 0; f < fingers; ++f) order.push_back(f);
        // Shuffled with rng_ as well, so the lifting order follows from the seed like all other
        // choices.
        std::shuffle(order.begin(), order.end(), rng_);
        for (int f : order) {
            if (std::string e = up(f, last_[f]); !e.empty()) return e;
            if (std::string e = wait(pick(0, 10)); !e.empty()) return e;
        }
        return {};
    }

    // Splash and menu: wait for the game to get on (a "Next" starts the following level by
    // itself); if it does not, start this level again.
    std::string offLevel(Scene& scene) {
        if (std::string e = liftAll(); !e.empty()) return e;
        // Each call in the menu adds the 30 frames it is about to wait, so the 16th call in a row
        // reaches 480 and starts the level again. Splash calls add nothing, and act() resets the
        // count once GamePlay is active.
        if (scene.name() == "MainMenu" && (menuFrames_ += 30) >= kMenuPatienceFrames) {
            menuFrames_ = 0;
            return startLevel();
        }
        return wait(30);
    }

    std::string checkProgress() { return progressWentBack(engine_.prefs(), seen_); }

    Engine& engine_;
    int level_;
    std::ofstream& out_;
    ScenarioRunner& runner_;
    std::mt19937 rng_;
    long lines_ = 0;
    int menuFrames_ = 0;
    int touches_ = 0;
    int loads_ = 0;
    const Scene* lastScene_ = nullptr;
    bool down_[kFingers] = {};
    glm::vec2 last_[kFingers] = {};
    std::map<std::string, int32_t> seen_;
};

// Splits on commas and gives all or nothing: one bad part, as in "3,x", empties the result and
// sets the error. Empty text has no parts and gets the error for naming no level.
std::vector<int> parseLevels(const std::string& text, std::string& error) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        int n = 0;
        if (!progress::parseLevelName(part, n)) {
            error = "--levels wants all or level numbers 1 to 18 (\"3,15\"), not " + text;
            return {};
        }
        out.push_back(n);
    }
    if (out.empty()) error = "--levels names no level";
    return out;
}

// Runs `argv` with its output going to `logFile` and waits at most `limit`; kills it past
// that. Returns the wait status, -1 when it hung, -2 when it could not start.
int runWatched(const std::vector<std::string>& args, const fs::path& logFile, std::chrono::seconds limit) {
#ifdef __EMSCRIPTEN__
    (void)args, (void)logFile, (void)limit;
    return -2;  // the web build starts no processes
#else
    std::vector<char*> argv;
    // argv needs writable char pointers, and they point into this copy, so it must stay unchanged
    // until the spawn is done.
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Standard output is opened first and standard error is then made a duplicate of it. Both
    // share one file position, so neither overwrites the other in the log.
    posix_spawn_file_actions_addopen(&files, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) return -2;
    // The steady clock is used so that a change of the system time cannot shorten or stretch the
    // limit.
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, so the loop can look at the clock
    // every 50 ms.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return status;
#endif
}

}  // namespace

std::string progressWentBack(const Prefs& prefs, std::map<std::string, int32_t>& seen) {
    for (const auto& [key, value] : prefs.all())
        if (key.rfind(progress::kUnlocked, 0) == 0) {
            // emplace leaves an existing entry alone, so `it` still holds the highest value seen.
            // A key seen at 1 that is now 0 is an error; at 2 it raises the mark.
            auto [it, fresh] = seen.emplace(key, value);
            if (!fresh && value < it->second)
                return "progress went backwards: " + key + " from " + std::to_string(it->second) + " to " +
                       std::to_string(value);
            it->second = std::max(it->second, value);
        }
    // A removed key never turns up in the loop over the store, so the remembered keys are looked
    // up as well.
    for (const auto& [key, value] : seen)
        if (!prefs.hasKey(key)) return "progress key " + key + " disappeared";
    return {};
}

// Loads the gameplay scene into a throwaway engine that is never booted and keeps each level whose
// root object has children. The 2 is GamePlay's index in the build list of configureGame. An empty
// result means a failed load or no level with content.
std::vector<int> laidOutLevels(const fs::path& contentDir, std::string& error) {
    Engine engine;
    engine.log().setEcho(false);
    SceneLoader loader(contentDir);
    auto scene = loader.loadFile(engine, "GamePlay", 2, contentDir / "scenes" / "GamePlay.json", error);
    if (!scene) return {};
    std::vector<int> out;
    for (int level = progress::kFirstLevel; level <= progress::kLastLevel; ++level) {
        Object* root = scene->findAny("Levels/Level_" + std::to_string(level));
        if (root && !root->children().empty()) out.push_back(level);
    }
    return out;
}

// Returns 0 when the level was played through, 1 when something went wrong in play and 2 when the
// scenario file cannot be written.
int playMonkeyLevel(Engine& engine, const MonkeyOptions& options, int level, const fs::path& scenarioFile,
                    const std::function<bool()>& stepFrame) {
    std::ofstream out(scenarioFile, std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "monkey: cannot write %s\n", scenarioFile.c_str());
        return 2;
    }
    out << "# monkey player, seed " << options.seed << ", level " << level << ", " << options.minutes
        << " game minutes; replay: trackworks --headless --scenario " << scenarioFile.filename().string() << "\n";
    ScenarioRunner runner(engine, scenarioHooks(engine, stepFrame));
    Monkey monkey(engine, options, level, out, runner);
    // Two minutes become 2 * 60 * 60 = 7200 frames.
    const long playFrames = static_cast<long>(options.minutes * 60.0 * kPlayFrameRate);
    std::string what = monkey.say("wait 2.5");  // the splash, into the menu
    if (what.empty()) what = monkey.startLevel();
    // Counting starts after the splash and the level choice. The limit is checked between actions,
    // so the last gesture may run past it.
    const long start = monkey.frames();
    while (what.empty() && monkey.frames() - start < playFrames && !engine.services().app.quitRequested())
        what = monkey.act();
    if (what.empty()) what = monkey.liftAll();
    // One more frame runs after the fingers are up and before the end state is read.
    if (what.empty()) what = monkey.say("frames 1");
    // The end state, so a replay shows it took the same course.
    if (what.empty()) what = monkey.sayEndState();
    if (!what.empty()) {
        std::printf("monkey level %d seed %u: FAIL %s\n", level, options.seed, what.c_str());
        return 1;
    }
    std::printf("monkey level %d seed %u: played %ld frames, %d touches, %d scenes entered\n", level, options.seed,
                monkey.frames() - start, monkey.touches(), monkey.sceneLoads());
    return 0;
}

// Levels run one after another, and a failed one does not stop the rest. Unless hangSeconds is
// set, a level gets 120 seconds plus 240 per game minute, so the default 2 minutes allow 600
// seconds. Returns 0 when all passed, 1 when any failed and 2 when there was no level to play.
int runMonkey(const RunOptions& run, const MonkeyOptions& options, const fs::path& self) {
    std::string error;
    std::vector<int> levels =
        options.levels == "all" ? laidOutLevels(run.contentDir, error) : parseLevels(options.levels, error);
    if (levels.empty()) {
        std::fprintf(stderr, "monkey: %s\n", error.empty() ? "no level is laid out" : error.c_str());
        return 2;
    }
    const fs::path record = options.record.empty() ? run.dataDir : options.record;
    std::error_code ec;
    fs::create_directories(record, ec);
    // Sanitizer builds run several times slower; past this the level counts as hung.
    const auto limit = std::chrono::seconds(options.hangSeconds > 0 ? static_cast<long>(options.hangSeconds)
                                                                    : 120 + static_cast<long>(options.minutes * 240.0));
    int failures = 0;
    for (int level : levels) {
        const fs::path data = record / ("monkey-data-" + std::to_string(options.seed) + "-" + std::to_string(level));
        // Wiped first, so progress left by an earlier run with the same seed cannot change this
        // one.
        fs::remove_all(data, ec);
        const fs::path scenario =
            record / ("monkey-seed-" + std::to_string(options.seed) + "-level-" + std::to_string(level) + ".txt");
        fs::path log = scenario;
        log.replace_extension(".log");
        std::ostringstream minutes;
        minutes << options.minutes;
        // --monkey-scenario is what makes the child play one level: without it runHeadless would
        // take --monkey as a whole soak and start processes of its own.
        const int status =
            runWatched({self.string(), "--headless", "--content", run.contentDir.string(), "--data-dir", data.string(),
                        "--monkey", std::to_string(options.seed), "--levels", std::to_string(level), "--minutes",
                        minutes.str(), "--monkey-scenario", scenario.string()},
                       log, limit);
        // -1 and -2 come from runWatched and are not wait statuses, so they are tested before the
        // W macros see the value. An empty verdict means exit code 0.
        std::string verdict;
        if (status == -1) verdict = "HUNG (no end within " + std::to_string(limit.count()) + " s)";
        else if (status == -2) verdict = "could not start " + self.string();
        else if (WIFSIGNALED(status)) verdict = "CRASHED (signal " + std::to_string(WTERMSIG(status)) + ")";
        else if (WEXITSTATUS(status) != 0) verdict = "FAILED (exit " + std::to_string(WEXITSTATUS(status)) + ")";
        if (verdict.empty()) {
            std::ifstream in(log);
            std::string line, last;
            while (std::getline(in, line))
                if (line.rfind("monkey level", 0) == 0) last = line;
            std::printf("%s\n", last.c_str());
            // Only a passed level loses its data folder; after a failure it stays for inspection.
            // Scenario and log are kept either way.
            fs::remove_all(data, ec);
            continue;
        }
        ++failures;
        {
            // The end of the run's own output says what happened (a sanitizer report, a FAIL).
            std::ifstream in(log);
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            // Prints the last 40 lines at most: 100 lines start at index 60, 12 lines at 0.
            for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
                std::printf("  | %s\n", lines[i].c_str());
        }
        std::printf("monkey level %d seed %u: %s; replay: %s --headless --data-dir NEW_FOLDER --scenario %s\n", level,
                    options.seed, verdict.c_str(), self.c_str(), scenario.c_str());
    }
    std::printf("monkey seed %u: %zu levels, %d failed\n", options.seed, levels.size(), failures);
    return failures == 0 ? 0 : 1;
}
