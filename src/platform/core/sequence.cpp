#include "platform/core/sequence.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double kDueSlack = 1e-6;  // float frame times never quite add up to a whole wait
constexpr double kNever = std::numeric_limits<double>::infinity();
}

void SequenceRunner::start(Behaviour& owner, Sequence seq, double now) {
    auto e = std::make_unique<Entry>();
    e->handle = seq.release();
    e->owner = &owner;
    entries_.push_back(std::move(e));
    resumeAt_.push_back(now);
    resume(entries_.size() - 1, now);
    sweep();
}

// `from` is when this stretch began: the start, or the due time of the wait just ended, so
// a chain of waits keeps to its schedule instead of drifting by a frame's overshoot per wait.
// Entries started meanwhile are added at the end and nothing is swept while one runs, so `i`
// still names the same entry afterwards.
void SequenceRunner::resume(size_t i, double from) {
    Entry& e = *entries_[i];
    ++depth_;
    e.resuming = true;
    e.handle.resume();
    e.resuming = false;
    --depth_;
    if (e.ended || e.handle.done()) {
        e.handle.destroy();
        end(i);
        return;
    }
    resumeAt_[i] = from + e.handle.promise().waitSeconds;
}

void SequenceRunner::end(size_t i) {
    entries_[i]->ended = true;
    resumeAt_[i] = kNever;
    anyEnded_ = true;
}

void SequenceRunner::resumeDue(double now) {
    const size_t count = entries_.size();  // sequences started during the pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        if (resumeAt_[i] > now + kDueSlack) continue;  // not due, or ended
        const Entry& e = *entries_[i];
        if (e.ended || e.resuming) continue;
        resume(i, resumeAt_[i]);
    }
    sweep();
}

void SequenceRunner::endOwnedBy(const Behaviour* owner) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.ended || e.owner != owner) continue;
        end(i);
        // A sequence that deactivates its own object is still on the stack: it is destroyed
        // when it next suspends (see resume()).
        if (!e.resuming) e.handle.destroy();
    }
}

void SequenceRunner::sweep() {
    if (depth_ > 0 || !anyEnded_) return;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->ended) continue;
        if (kept != i) {
            entries_[kept] = std::move(entries_[i]);
            resumeAt_[kept] = resumeAt_[i];
        }
        ++kept;
    }
    entries_.resize(kept);
    resumeAt_.resize(kept);
    anyEnded_ = false;
}

void SequenceRunner::clear() {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.ended && !e.resuming) e.handle.destroy();
        end(i);
    }
    sweep();
}

size_t SequenceRunner::running() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->ended; }));
}
