// sequence.h — timed sequences: C++20 coroutines that wait in game time, owned by a component.
#pragma once
#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

class Behaviour;

// The return type of a timed sequence. `co_await wait(seconds)` suspends it for that much
// game time. Hand it to Behaviour::startSequence, which runs it at once up to its first wait.
class Sequence {
public:
    struct promise_type {
        float waitSeconds = 0.0f;  // game seconds asked for by the last co_await
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Sequence& operator=(Sequence&&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Sequence(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept { h.promise().waitSeconds = seconds; }
    void await_resume() const noexcept {}
};

// Runs the live sequences of one scene. Runs on the frame loop (step 4), game time only.
class SequenceRunner {
public:
    ~SequenceRunner() { clear(); }
    void start(Behaviour& owner, Sequence seq, double now);
    void resumeDue(double now);
    // Ends, for good, every sequence that `owner` started (its object went inactive or away).
    void endOwnedBy(const Behaviour* owner);
    void clear();
    size_t running() const;
    size_t held() const { return entries_.size(); }  // running ones and ended ones not yet let go

private:
    struct Entry {
        Sequence::Handle handle;
        const Behaviour* owner;
        bool resuming = false;  // inside handle.resume() right now
        bool ended = false;
    };
    void resume(size_t i, double from);
    void end(size_t i);
    void sweep();
    std::vector<std::unique_ptr<Entry>> entries_;
    // Each entry's due time side by side (+inf once it has ended): a pass reads only these and
    // touches the entries that are due.
    std::vector<double> resumeAt_;
    int depth_ = 0;  // nesting of resume passes; sweeping waits for the outermost
    bool anyEnded_ = false;  // an entry has ended since the last sweep
};
