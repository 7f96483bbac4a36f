// prefs.h — the persistent store of 32-bit integers (progress), kept as one file in the data folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

class Log;
class SaveOutbox;

// Something about keeping progress on disk that the player should hear of (a failed save, a
// data folder that cannot be made). Each new one takes the next serial number, so a front end
// shows a note when the serial changes.
struct PrefsNotice {
    int serial = 0;    // 0 = nothing to tell yet
    std::string text;  // short, for the screen: "Progress could not be saved: ..."
};

class Prefs {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;  // a bigger "progress file" is not ours

    explicit Prefs(Log& log);
    ~Prefs();  // waits for this store's writes still under way
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Reads the store from `file`. A missing file is an empty store. A file that is no JSON
    // object, is not a regular file or is over kMaxFileBytes is moved aside (never deleted)
    // and the game starts from an empty store; single values of the wrong type are dropped
    // (logged) and the rest kept, with the whole original copied aside. Every set-aside copy
    // is "progress.json.corrupt-N". Saves of the file still being written in this process
    // are waited for first, so the store read is the latest saved.
    void open(const std::filesystem::path& file);
    // No file at all: progress lives in memory for this run and save() writes nothing.
    // `why` is logged once and becomes the notice.
    void openInMemory(const std::string& why);
    const std::filesystem::path& file() const { return file_; }
    bool inMemoryOnly() const { return file_.empty(); }

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    // A key that is not valid UTF-8 text cannot be stored: it is refused with a log line.
    void setInt(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteKey(const std::string& key);
    const std::map<std::string, int32_t>& all() const { return values_; }
    static bool validKey(const std::string& key);

    // Writes the store atomically (temp file, fsync, rename, fsync the folder), now, after any
    // earlier save of it still under way. On failure the old file stays whole, the reason is
    // logged, the notice changes and false is returned.
    bool save();
    // Waits for saves under way, then writes the store now if it changed since the last save.
    bool saveIfChanged();
    // What a frame calls: if the store changed since the last save, its state goes to the
    // writer thread (SaveWriter) and this returns at once; a state byte for byte the one
    // saved last is not written again. A failed write is reported as save() reports it, by the
    // next collectSaves(), and leaves the store changed, so the next save tries again.
    void saveSoon();
    // Reports the writes saveSoon() handed off that have ended since the last call (cheap
    // when none has: called every frame).
    void collectSaves();
    // Waits until every write of this store handed off has ended, and reports them.
    void flush();
    bool dirty() const { return dirty_; }

    const PrefsNotice& notice() const { return notice_; }

private:
    void tell(const std::string& text);
    std::string serialized() const;
    void reportFailure(const std::string& why, int code, bool hadFile);

    Log& log_;
    std::filesystem::path file_;
    std::map<std::string, int32_t> values_;
    bool dirty_ = false;
    std::string lastSaved_;  // the bytes of the latest write asked for that has not failed
    std::shared_ptr<SaveOutbox> outbox_;  // where the writer thread leaves this store's outcomes
    PrefsNotice notice_;
};
