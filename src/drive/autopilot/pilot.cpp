/*
 * Plays a plan against the running game, one frame at a time. play takes the steps in order,
 * runStep sends each through the action table to its method, and the methods work the controls
 * through hands_ while frame and until let the game advance. openFromMenu brings a level up before
 * play unless the win before it already did, and leaveWon goes on from the win panel. A failed
 * step writes its reason into why, lets go of the controls and ends the plan.
 */
#include "drive/autopilot/pilot.h"

#include <cmath>

#include "drive/body_motion.h"
#include "drive/character_controller.h"
#include "drive/vehicle_controller.h"
#include "level/my_path_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace autopilot {
namespace {
constexpr float kMenuTimeout = 20.0f;    // real seconds for one menu screen to come up
constexpr float kStopTimeout = 8.0f;     // real seconds to brake a machine to a standstill
constexpr float kStandstill = 0.15f;     // m/s that counts as stopped
constexpr float kApproachArrive = 0.6f;  // metres: close enough to the approach point
}  // namespace

// stopped_ latches: after step_ has returned false once it is not called again, so every later
// wait fails at its first frame.
bool Pilot::frame() {
    if (stopped_ || !step_()) {
        stopped_ = true;
        return false;
    }
    return true;
}

// The timeout is counted in frames, not read from a clock. done is tested before each frame and
// once more after the last: with a limit of 3, that is four tests around three frames. A condition
// that already holds costs no frame, even with a timeout of 0.
bool Pilot::until(const std::function<bool()>& done, float timeoutSeconds, const std::function<void()>& each) {
    const long limit = std::lround(timeoutSeconds * kFramesPerSecond);
    for (long i = 0; !done(); ++i) {
        if (i >= limit) return false;
        if (each) each();
        if (!frame()) return false;
    }
    return true;
}

Object* Pilot::marker() const {
    MyPathManager* guide = MyPathManager::_instance.get();
    return guide ? guide->Target.get() : nullptr;
}

Object* Pilot::target(const Step& s) const {
    if (s.to == "marker") return marker();
    Scene* scene = engine_.activeScene();
    if (!scene) return nullptr;
    // The first active one, else the first of all (what findAllNamed would put first).
    Object* active = scene->find(s.to);
    return active ? active : scene->findAny(s.to);
}

bool Pilot::won() const { return inScene("GamePlay") && anyActive(*engine_.activeScene(), "Win_Panel"); }

bool Pilot::holds(const Condition& c, const Step& s, Object* markerAtStart, int logAtStart) const {
    Scene* scene = engine_.activeScene();
    if (!scene) return false;
    using K = Condition::Kind;
    switch (c.kind) {
        case K::None: return true;
        // Objects are compared, not positions: a marker that merely moves does not count, but one
        // that disappears does.
        case K::MarkerChanges: return marker() != markerAtStart;
        case K::Active: return anyActive(*scene, c.name);
        case K::Inactive: return !anyActive(*scene, c.name);
        case K::SliderAtLeast:
        case K::SliderAtMost: {
            const Slider* sl = sliderNamed(*scene, c.name);
            if (!sl) return false;
            return c.kind == K::SliderAtLeast ? sl->value() >= c.value : sl->value() <= c.value;
        }
        case K::Near: {
            Object* t = target(s);
            const Object* me = nullptr;
            if (auto* v = VehicleController::current(*scene)) me = &v->object();
            else if (auto* w = CharacterController::current(*scene)) me = &w->object();
            return t && me && flatDistance(me->transform().position(), t->transform().position()) <= c.value;
        }
        // Only lines written since the step began count: if the log had the line twice at the
        // start, the third one fulfils this.
        case K::Logged: return engine_.log().count(c.name) > logAtStart;
    }
    return false;
}

// The returned function keeps a reference to s and pointers into s.until, so the step must outlive
// it; play's plan does. One condition that holds is enough, and a step with no conditions can only
// time out.
std::function<bool()> Pilot::doneWhen(const Step& s) const {
    // Each condition reads the scene as it was when the step began: the marker then, and how
    // often its log line had been written.
    struct Start {
        const Condition* c;
        Object* marker;
        int logged;
    };
    std::vector<Start> starts;
    for (const Condition& c : s.until)
        starts.push_back({&c, marker(), c.kind == Condition::Kind::Logged ? engine_.log().count(c.name) : 0});
    return [this, &s, starts] {
        for (const Start& st : starts)
            if (holds(*st.c, s, st.marker, st.logged)) return true;
        return false;
    };
}

// Returns false in every case, so callers can write `ok || fail(...)`. A click on Play that finds
// nothing gives "click Play: no such button came up".
bool Pilot::fail(const Step& s, const std::string& what, std::string& why) {
    why = std::string(s.actionName()) + (s.name.empty() ? "" : " " + s.name) + ": " + what;
    hands_.letGo();
    return false;
}

const std::vector<Action>& Pilot::actions() {
    static const std::vector<Action> table = {
        {"click", {"name"}, {}, &Pilot::click},
        {"hold", {"name"}, {}, &Pilot::hold},
        {"release", {"name"}, {}, &Pilot::release},
        {"slide", {"name", "value"}, {}, &Pilot::slide},
        {"wait", {"seconds"}, {}, &Pilot::wait},
        {"waitFor", {"until"}, {}, &Pilot::waitFor},
        {"holdUntil", {"name", "until"}, {}, &Pilot::holdUntil},
        {"drive", {"until"}, {"to", "approach", "arrive", "stop"}, &Pilot::driveOrWalk},
        {"walk", {"until"}, {"to", "approach", "arrive"}, &Pilot::driveOrWalk},
        {"sweep",
         {"plus", "minus", "slider", "low", "high", "until"},
         {},
         &Pilot::sweep,
         [](const Step& s) { return s.low < s.high ? std::string() : std::string("sweep needs low < high"); }},
    };
    return table;
}

bool Pilot::runStep(const Step& s, std::string& why) {
    if (!s.action) return fail(s, "no action", why);
    return (this->*(s.action->play))(s, why);
}

// The click is itself the condition: it is tried once a frame until it succeeds, and no frame runs
// after that, so the next step starts in the same frame.
bool Pilot::click(const Step& s, std::string& why) {
    return until([&] { return hands_.click(s.name); }, s.timeout) || fail(s, "no such button came up", why);
}

bool Pilot::hold(const Step& s, std::string& why) { return hands_.hold(s.name) || fail(s, "no such hold button", why); }

bool Pilot::release(const Step& s, std::string&) {
    hands_.release(s.name);
    return true;
}

bool Pilot::slide(const Step& s, std::string& why) {
    return hands_.slide(s.name, s.value) || fail(s, "no such slider", why);
}

bool Pilot::wait(const Step& s, std::string& why) {
    const long n = std::lround(s.seconds * kFramesPerSecond);
    for (long i = 0; i < n; ++i)
        if (!frame()) return fail(s, "the game stopped", why);
    return true;
}

bool Pilot::waitFor(const Step& s, std::string& why) {
    return until(doneWhen(s), s.timeout) || fail(s, "timed out", why);
}

bool Pilot::holdUntil(const Step& s, std::string& why) {
    if (!until([&] { return hands_.hold(s.name); }, s.timeout)) return fail(s, "no such hold button came up", why);
    // The starting marker and log counts are taken here, once the button is held, so changes
    // during the wait for the button do not end the step.
    const bool ok = until(doneWhen(s), s.timeout);
    hands_.release(s.name);
    return ok || fail(s, "timed out", why);
}

// Moves a slider back and forth between two limits. With low 0.2 and high 0.8, plus is held until
// the value reaches 0.8, then minus until it is down to 0.2, and so on. The table's check for low
// < high matters: with 0.8 and 0.2, a slider at 0.5 would turn down and up again in one frame and
// keep rising.
bool Pilot::sweep(const Step& s, std::string& why) {
    bool up = true;
    const bool ok = until(doneWhen(s), s.timeout, [&] {
        const Slider* sl = engine_.activeScene() ? sliderNamed(*engine_.activeScene(), s.slider) : nullptr;
        if (sl && up && sl->value() >= s.high) up = false;
        if (sl && !up && sl->value() <= s.low) up = true;
        hands_.release(up ? s.minus : s.plus);
        hands_.hold(up ? s.plus : s.minus);
    });
    hands_.release(s.plus);
    hands_.release(s.minus);
    return ok || fail(s, "timed out", why);
}

bool Pilot::driveOrWalk(const Step& s, std::string& why) {
    const bool walking = s.actionName() == "walk";
    // Set once the approach point has been reached and not cleared within the step, so the mover
    // does not turn back to it when it drifts away.
    bool approached = s.approach <= 0.0f;
    auto each = [&] {
        Scene* scene = engine_.activeScene();
        Object* t = target(s);
        if (!scene || !t) {
            // With no target the controls are let go, or the last ones pressed would stay down and
            // carry the mover on.
            hands_.letGo();
            return;
        }
        glm::vec3 goal = t->transform().position();
        float arrive = s.arrive;
        if (!approached) {
            // The approach point lies behind the target along its facing: for a target at z = 50
            // facing +z and an approach of 10, the goal is z = 40. Going there first brings the
            // mover in along the target's own direction.
            goal -= t->transform().forward() * s.approach;
            arrive = kApproachArrive;
        }
        CharacterController* walker = walking ? CharacterController::current(*scene) : nullptr;
        VehicleController* machine = walking ? nullptr : VehicleController::current(*scene);
        const Behaviour* me = walking ? static_cast<const Behaviour*>(walker) : machine;
        if (!me) return hands_.letGo();
        const glm::vec3 pos = me->transform().position();
        if (!approached && flatDistance(pos, goal) <= arrive) approached = true;
        const float stopAt = approached ? s.arrive : arrive;
        if (walker) hands_.walk(walkToward(pos, drive::yawOf(walker->transform().forward()), goal, stopAt));
        else hands_.drive(driveToward(pos, machine->heading(), machine->speed(), goal, stopAt));
    };
    // Arriving does not end the step; only its conditions do.
    const bool ok = until(doneWhen(s), s.timeout, each);
    hands_.letGo();
    if (!ok) return fail(s, "did not get there in time", why);
    if (!walking && s.stop) {
        // The result is ignored: a machine still rolling when the time is up does not fail the
        // step.
        until(
            [&] {
                Scene* scene = engine_.activeScene();
                VehicleController* me = scene ? VehicleController::current(*scene) : nullptr;
                return !me || std::abs(me->speed()) < kStandstill;
            },
            kStopTimeout, [&] { hands_.drive({.brake = true}); });
        hands_.letGo();
    }
    return true;
}

bool Pilot::inScene(const char* name) const { return engine_.activeScene() && engine_.activeScene()->name() == name; }

// Waits for the scene; when it does not come, says why, with the load's own error when it failed.
bool Pilot::reaches(const char* scene, const char* what, std::string& why) {
    if (until([&] { return inScene(scene); }, kMenuTimeout)) return true;
    why = std::string(what) + " did not load";
    if (!engine_.fatalError().empty()) why += ": " + engine_.fatalError();
    return false;
}

bool Pilot::openFromMenu(int level, std::string& why) {
    if (!until([&] { return inScene("MainMenu") && hands_.click("Play"); }, kMenuTimeout)) {
        why = "the menu's Play button never came up";
        return false;
    }
    // Levels up to 12 are under "One", 13 and above under "Two".
    const char* mode = level >= 13 ? "Two" : "One";
    if (!until([&] { return hands_.click(mode); }, kMenuTimeout)) {
        why = std::string("the mode button ") + mode + " never came up";
        return false;
    }
    if (!until([&] { return hands_.click(std::to_string(level)); }, kMenuTimeout)) {
        why = "the level button " + std::to_string(level) + " is not there or locked";
        return false;
    }
    return reaches("GamePlay", "the gameplay scene", why);
}

bool Pilot::leaveWon(bool next, std::string& why) {
    const char* button = next ? "Next" : "Menu";
    if (!until([&] { return hands_.click(button); }, kMenuTimeout)) {
        why = std::string("the win panel's ") + button + " button never came up";
        return false;
    }
    // Even "Next" passes through the menu scene. Waiting for it first is needed because GamePlay
    // is still the active scene right after the click, and a test for that alone would pass at
    // once.
    if (!reaches("MainMenu", "the menu", why)) return false;
    return !next || reaches("GamePlay", "the next level", why);
}

Pilot::Result Pilot::play(const Plan& plan) {
    Result r;
    const double t0 = engine_.time().time;
    const long f0 = engine_.time().frameCount;
    for (size_t i = 0; i < plan.steps.size(); ++i) {
        if (won()) break;  // a level may end before its last step (a late marker, say)
        if (!runStep(plan.steps[i], r.why)) {
            r.why =
                plan.file + ":" + std::to_string(plan.steps[i].line) + ": step " + std::to_string(i + 1) + ", " + r.why;
            break;
        }
    }
    // An empty why means that no step failed. If the win already cut the steps short, this returns
    // without running a frame.
    if (r.why.empty() && !until([&] { return won(); }, plan.winTimeout)) r.why = "the win panel never showed";
    hands_.letGo();
    // Read from the panel itself, so the result does not depend on how the steps ended.
    r.won = won();
    r.gameSeconds = engine_.time().time - t0;
    r.frames = engine_.time().frameCount - f0;
    return r;
}

}  // namespace autopilot
