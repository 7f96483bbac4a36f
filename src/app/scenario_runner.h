// scenario_runner.h — plays a scenario file (one command a line) against a running game.
#pragma once
#include <functional>
#include <istream>
#include <string>
#include <vector>

class Engine;
class Object;

class ScenarioRunner {
public:
    struct Hooks {
        std::function<bool()> stepFrame;                              // one frame; false = the run must stop
        std::function<bool(Object& object, Object& zone)> enterZone;  // `enter` (physics)
        std::function<void(const std::string& name)> screenshot;      // window runs only
    };

    ScenarioRunner(Engine& engine, Hooks hooks) : engine_(engine), hooks_(std::move(hooks)) {}

    // Runs every line; returns false at the first failure with "FAIL line N: ..." in `failure`.
    bool run(std::istream& in, std::string& failure);

    static std::vector<std::string> tokenize(const std::string& line);

    // One line as a scenario file holds it (blank and comment lines do nothing); returns ""
    // on success, else what went wrong. The monkey player drives the game through this.
    std::string command(const std::string& line);

private:
    // Returns "" on success, else what went wrong.
    std::string execute(const std::vector<std::string>& words);
    std::string expect(const std::vector<std::string>& words);
    std::string advance(long frames);

    Engine& engine_;
    Hooks hooks_;
};
