#include "platform/core/sequence.h"

#include <algorithm>

namespace {
constexpr double kDueSlack = 1e-6;  // float frame times never quite add up to a whole wait
}

void SequenceRunner::start(Behaviour& owner, Sequence seq, double now) {
    auto e = std::make_unique<Entry>();
    e->handle = seq.release();
    e->owner = &owner;
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    resume(ref, now);
    sweep();
}

// `from` is when this stretch began: the start, or the due time of the wait just ended, so
// a chain of waits keeps to its schedule instead of drifting by a frame's overshoot per wait.
void SequenceRunner::resume(Entry& e, double from) {
    ++depth_;
    e.resuming = true;
    e.handle.resume();
    e.resuming = false;
    --depth_;
    if (e.ended || e.handle.done()) {
        e.handle.destroy();
        e.ended = true;
        anyEnded_ = true;
        return;
    }
    e.resumeAt = from + e.handle.promise().waitSeconds;
}

void SequenceRunner::resumeDue(double now) {
    const size_t count = entries_.size();  // sequences started during the pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.ended || e.resuming || e.resumeAt > now + kDueSlack) continue;
        resume(e, e.resumeAt);
    }
    sweep();
}

void SequenceRunner::endOwnedBy(const Behaviour* owner) {
    for (auto& e : entries_) {
        if (e->ended || e->owner != owner) continue;
        e->ended = true;
        anyEnded_ = true;
        // A sequence that deactivates its own object is still on the stack: it is destroyed
        // when it next suspends (see resume()).
        if (!e->resuming) e->handle.destroy();
    }
}

void SequenceRunner::sweep() {
    if (depth_ > 0 || !anyEnded_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->ended; }),
                   entries_.end());
    anyEnded_ = false;
}

void SequenceRunner::clear() {
    for (auto& e : entries_) {
        if (!e->ended && !e->resuming) e->handle.destroy();
        e->ended = true;
    }
    anyEnded_ = true;
    sweep();
}

size_t SequenceRunner::running() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->ended; }));
}
