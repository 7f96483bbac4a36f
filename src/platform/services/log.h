// log.h — the game's plain log: lines go to stderr and are counted for tests and scenarios.
#pragma once
#include <deque>
#include <string>
#include <unordered_map>

class Log {
public:
    void line(const std::string& text);
    void error(const std::string& text);  // the same line, marked as an error on stderr
    // An error written once per run: a fault that a caller may hit in every frame or step.
    void errorOnce(const std::string& text);
    // How many times exactly this line was written since the run began.
    int count(const std::string& text) const;
    const std::deque<std::string>& recent() const { return recent_; }
    void setEcho(bool on) { echo_ = on; }

private:
    void record(const std::string& text);
    static constexpr size_t kRecentLines = 200;  // the rest are only counted
    std::deque<std::string> recent_;
    std::unordered_map<std::string, int> counts_;
    bool echo_ = true;
};
