// save_writer.h — writes progress files on a thread of their own, so a frame never waits on the disk.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The web build starts no threads: there every save is written where it is asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kSavesOffThread = false;
#else
inline constexpr bool kSavesOffThread = true;
#endif

// How one write ended, for the store that asked for it.
struct SaveOutcome {
    bool ok = false;
    std::string why;       // the failed step and its reason ("open: Permission denied")
    int code = 0;          // errno of that step
    bool hadFile = false;  // whether a file stood there before the write
};

// Where the writer leaves the outcomes of one store's writes; the store reads them on its
// own thread.
class SaveOutbox {
public:
    void put(SaveOutcome outcome);
    std::vector<SaveOutcome> take();

private:
    std::mutex lock_;
    std::atomic<bool> any_{false};  // lets an empty box be read without the lock, every frame
    std::vector<SaveOutcome> outcomes_;
};

// One writer thread for the process, started by the first write posted. Each write is
// atomic and durable (writeFileAtomically: temp file, fsync, rename, fsync of the folder).
// A newer write of a file replaces one of the same file still waiting (only the latest
// state matters); writes of one file happen in the order posted. What is posted before the
// process exits normally is written before it ends (an exit handler stops the thread once
// its queue is empty; a later post is written where it is made).
class SaveWriter {
public:
    static SaveWriter& shared();

    void post(const std::filesystem::path& file, std::string data, std::shared_ptr<SaveOutbox> outbox);
    // Returns once no write of `file` waits or runs: what was posted is on disk (or failed).
    void waitFor(const std::filesystem::path& file);
    // Whether a write of `file` is posted and not yet started.
    bool waiting(const std::filesystem::path& file) const;
    // Writes posted and not yet started that a newer one replaced, since the start.
    long superseded() const { return superseded_.load(); }

    // Writes what is queued and ends the thread; later posts are written by the caller.
    void stop();

private:
    SaveWriter();
    struct Job {
        std::filesystem::path file;
        std::string data;
        std::shared_ptr<SaveOutbox> outbox;
    };
    void run();
    bool busyWith(const std::filesystem::path& file) const;  // with lock_ held

    mutable std::mutex lock_;
    std::condition_variable changed_;  // a job was posted, started or finished, or the writer stops
    std::deque<Job> waiting_;
    std::filesystem::path writing_;  // the file being written now, empty when idle
    bool stopping_ = false;
    std::atomic<long> superseded_{0};
    std::thread thread_;
};
