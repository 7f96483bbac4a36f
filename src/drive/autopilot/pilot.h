// pilot.h — the autopilot: plays a level from the menu to its win with a plan and the hands.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "drive/autopilot/hands.h"
#include "drive/autopilot/plan.h"

class Engine;
class Object;

namespace autopilot {

// Runs between frames, as a player's touches do; owns the frame loop while it plays.
class Pilot {
public:
    Pilot(Engine& engine, std::function<bool()> stepFrame)
        : engine_(engine), step_(std::move(stepFrame)), hands_(engine) {}

    struct Result {
        bool won = false;
        double gameSeconds = 0.0;  // game time from the gameplay scene's load to the win panel
        long frames = 0;           // frames over the same stretch
        std::string why;           // what went wrong, when not won
    };

    // From the main menu (or the splash before it): Play, the mode, the level button, and the
    // wait until the gameplay scene is loaded.
    bool openFromMenu(int level, std::string& why);
    // From a won level: "Next" (the menu then starts the next level by itself) or "Menu".
    bool leaveWon(bool next, std::string& why);
    // Plays the loaded level with its plan, then waits for the win panel.
    Result play(const Plan& plan);

    // The plan language: every action, its keys and its handler below.
    static const std::vector<Action>& actions();

private:
    bool frame();
    // Steps frames until `done` holds; `each` runs before every frame. False on timeout.
    bool until(const std::function<bool()>& done, float timeoutSeconds, const std::function<void()>& each = {});
    bool runStep(const Step& s, std::string& why);
    // The handlers, one an action; each fills `why` when the step fails.
    bool click(const Step& s, std::string& why);
    bool hold(const Step& s, std::string& why);
    bool release(const Step& s, std::string& why);
    bool slide(const Step& s, std::string& why);
    bool wait(const Step& s, std::string& why);
    bool waitFor(const Step& s, std::string& why);
    bool holdUntil(const Step& s, std::string& why);
    bool sweep(const Step& s, std::string& why);
    bool driveOrWalk(const Step& s, std::string& why);
    bool fail(const Step& s, const std::string& what, std::string& why);
    // The step's "until": true once any of its conditions holds (from when the step began).
    std::function<bool()> doneWhen(const Step& s) const;
    bool holds(const Condition& c, const Step& s, Object* markerAtStart, int logAtStart) const;
    Object* target(const Step& s) const;
    Object* marker() const;
    bool won() const;
    bool inScene(const char* name) const;  // the active scene is the one of that name
    bool reaches(const char* scene, const char* what, std::string& why);  // waits for it; says why not

    Engine& engine_;
    std::function<bool()> step_;
    Hands hands_;
    bool stopped_ = false;  // the game stopped (scene fault or quit)
};

// Frames per real second of the headless loop, for timeouts.
inline constexpr float kFramesPerSecond = 60.0f;

}  // namespace autopilot
