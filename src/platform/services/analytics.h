// analytics.h — game events for the studio's own statistics; the recording one keeps them in memory.
#pragma once
#include <deque>
#include <functional>
#include <string>

class Analytics {
public:
    virtual ~Analytics() = default;
    // Checks (and repairs) what the service needs; `done(true)` when it is usable.
    virtual void checkDependencies(std::function<void(bool available)> done) { done(true); }
    virtual void logEvent(const std::string& name) {
        events_.push_back(name);
        if (events_.size() > 200) events_.pop_front();
    }
    const std::deque<std::string>& events() const { return events_; }

private:
    std::deque<std::string> events_;
};
