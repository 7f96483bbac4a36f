#include "platform/services/save_writer.h"

#include <pthread.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/services/atomic_file.h"

namespace fs = std::filesystem;

namespace {

SaveOutcome writeNow(const fs::path& file, const std::string& data) {
    SaveOutcome outcome;
    std::error_code ec;
    outcome.hadFile = fs::exists(fs::symlink_status(file, ec));
    outcome.ok = writeFileAtomically(file, data, outcome.why, &outcome.code);
    return outcome;
}

}  // namespace

void SaveOutbox::put(SaveOutcome outcome) {
    std::lock_guard<std::mutex> hold(lock_);
    outcomes_.push_back(std::move(outcome));
    any_ = true;
}

std::vector<SaveOutcome> SaveOutbox::take() {
    if (!any_.load()) return {};
    std::lock_guard<std::mutex> hold(lock_);
    any_ = false;
    return std::move(outcomes_);
}

SaveWriter& SaveWriter::shared() {
    // Never destroyed, so a store that outlives the statics may still wait on it; the thread
    // is stopped by an exit handler once it runs.
    static SaveWriter& writer = *new SaveWriter;
    return writer;
}

SaveWriter::SaveWriter() {
    // A forked child (the tests' kill and permission checks) has no writer thread: it starts
    // with an empty queue of its own, and the parent writes what it had queued.
    ::pthread_atfork([] { shared().lock_.lock(); }, [] { shared().lock_.unlock(); },
                     [] {
                         SaveWriter& w = shared();
                         w.waiting_.clear();
                         w.writing_.clear();
                         new (&w.thread_) std::thread();  // the parent's thread is not ours to join
                         new (&w.changed_) std::condition_variable();
                         w.lock_.unlock();
                     });
}

void SaveWriter::stop() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();  // the writer empties its queue first
}

void SaveWriter::post(const fs::path& file, std::string data, std::shared_ptr<SaveOutbox> outbox) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!stopping_ && kSavesOffThread) {
            for (Job& job : waiting_)
                if (job.file == file) {
                    job.data = std::move(data);
                    job.outbox = std::move(outbox);
                    ++superseded_;
                    return;
                }
            waiting_.push_back({file, std::move(data), std::move(outbox)});
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { run(); });
                std::atexit([] { SaveWriter::shared().stop(); });
            }
            changed_.notify_all();
            return;
        }
    }
    // No thread to hand it to (the web build, or the process is ending): written here.
    SaveOutcome outcome = writeNow(file, data);
    if (outbox) outbox->put(std::move(outcome));
}

bool SaveWriter::busyWith(const fs::path& file) const {
    if (writing_ == file) return true;
    for (const Job& job : waiting_)
        if (job.file == file) return true;
    return false;
}

bool SaveWriter::waiting(const fs::path& file) const {
    std::lock_guard<std::mutex> hold(lock_);
    for (const Job& job : waiting_)
        if (job.file == file) return true;
    return false;
}

void SaveWriter::waitFor(const fs::path& file) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return !busyWith(file); });
}

void SaveWriter::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [&] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and nothing is left to write
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = job.file;
        hold.unlock();
        SaveOutcome outcome = writeNow(job.file, job.data);
        if (job.outbox) job.outbox->put(std::move(outcome));
        hold.lock();
        writing_.clear();
        changed_.notify_all();
    }
}
