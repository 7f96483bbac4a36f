/*
 * Keeps progress as a map of 32-bit integers in memory and mirrors it to one JSON file. Opening
 * salvages what it can and sets a damaged original aside. Setters touch only the map and dirty_; a
 * save turns the map into text and either writes it at once or posts it to the writer thread.
 * Outcomes of posted writes come back through the outbox and are applied on the store's own thread
 * by collectSaves(), which flush() also runs before a direct write or a change of file.
 */
#include "platform/services/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/services/atomic_file.h"
#include "platform/services/log.h"
#include "platform/services/save_writer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads at most `limit` bytes of a regular file. FIFOs, devices and folders are refused
// without blocking on them; a file that grows past the limit while read is refused too.
bool readRegularFile(const fs::path& file, std::uintmax_t limit, std::string& out, std::string& why) {
    // O_NONBLOCK lets the open of a FIFO with no writer return at once, so the type check below
    // can refuse it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ok = false;
    } else if (static_cast<std::uintmax_t>(st.st_size) > limit) {
        why = "larger than " + std::to_string(limit) + " bytes";
        ok = false;
    }
    char buffer[16384];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ok = false;
        } else if (out.size() + static_cast<size_t>(n) > limit) {
            why = "larger than " + std::to_string(limit) + " bytes";
            ok = false;
        } else {
            out.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return ok;
}

// A stored value is a whole number that fits in 32 bits; anything else is described.
bool readValue(const json& value, int32_t& out, std::string& why) {
    if (value.is_number_unsigned()) {
        // The parser types non-negative integers as unsigned: 2147483647 is kept, 2147483648 falls
        // through to the refusal, and 1.0 matches neither branch because it is a float.
        if (value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            out = static_cast<int32_t>(value.get<uint64_t>());
            return true;
        }
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            out = static_cast<int32_t>(v);
            return true;
        }
    }
    why = value.dump() + " is not a 32-bit whole number";
    return false;
}

fs::path asideName(const fs::path& file) {
    for (int i = 1;; ++i) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(i);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link also counts as taken and its
        // name is passed over.
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

}  // namespace

Prefs::Prefs(Log& log) : log_(log), outbox_(std::make_shared<SaveOutbox>()) {}

// Failures of the last writes are still logged here, so the Log must outlive the store; changes
// never handed to a save are not written.
Prefs::~Prefs() { flush(); }

bool Prefs::validKey(const std::string& key) {
    try {
        (void)json(key).dump();  // exactly the check the save makes
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

void Prefs::tell(const std::string& text) {
    ++notice_.serial;
    notice_.text = text;
}

void Prefs::openInMemory(const std::string& why) {
    // Must come before file_.clear(): flush() waits only while a file is named, and failure
    // reports quote that name.
    flush();
    file_.clear();
    lastSaved_.clear();
    values_.clear();
    dirty_ = false;
    log_.error("progress is kept in memory only this run: " + why);
    tell("Progress will not be kept after this run: " + why);
}

void Prefs::open(const fs::path& file) {
    flush();
    // flush() covered the previous file; another store in this process may still be writing the
    // new one.
    SaveWriter::shared().waitFor(file);
    file_ = file;
    lastSaved_.clear();
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file_, ec))) return;

    std::string text, why;
    json doc;
    if (readRegularFile(file_, kMaxFileBytes, text, why)) {
        // With exceptions off, a parse error gives a discarded value, so bad syntax and a
        // non-object root take the same path.
        doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) why = "not a JSON object";
    }
    const fs::path aside = asideName(file_);
    if (!why.empty()) {
        // Nothing of it can be read: the whole file goes aside, the game starts from defaults.
        fs::rename(file_, aside, ec);
        log_.error("progress file " + file_.string() + " is unreadable (" + why + "); kept as " +
                   (ec ? std::string("(could not move: ") + ec.message() + ")" : aside.filename().string()) +
                   ", starting from defaults");
        return;
    }

    std::string dropped;
    for (auto& [key, value] : doc.items()) {
        int32_t v = 0;
        std::string bad;
        if (readValue(value, v, bad)) {
            values_[key] = v;
        } else {
            dropped += (dropped.empty() ? "" : ", ") + json(key).dump() + ": " + bad;
        }
    }
    if (dropped.empty()) return;
    // Keep every good key; the original stays whole beside the file, and the cleaned store
    // replaces it at once so the next start does not set it aside again.
    fs::copy_file(file_, aside, ec);
    log_.error("progress file " + file_.string() + ": dropped " + dropped + "; the original is kept as " +
               (ec ? std::string("(could not copy: ") + ec.message() + ")" : aside.filename().string()));
    // The cleaned store replaces the original at once only when the copy exists; otherwise the
    // change is just marked for a later save.
    if (!ec) save();
    else dirty_ = true;
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int32_t value) {
    if (!validKey(key)) {
        log_.error("progress: refusing a key that is not UTF-8 text (" +
                   json(key).dump(-1, ' ', true, json::error_handler_t::replace) + ")");
        return;
    }
    auto it = values_.find(key);
    // Setting an equal value leaves the store clean, while a missing key set to 0 is still added,
    // so hasKey() sees it.
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

// Starting from an object makes an empty store "{}" rather than null. Keys come out sorted, so
// equal stores give equal bytes, which saveSoon() relies on.
std::string Prefs::serialized() const {
    json doc = json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    return doc.dump(2) + "\n";
}

void Prefs::reportFailure(const std::string& why, int code, bool hadFile) {
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    const bool readOnly = code == EROFS || code == EACCES || code == EPERM;
    std::string what = readOnly ? "the folder " + folder.string() + " is read-only: " + why : why;
    log_.error("could not save progress to " + file_.string() + " (" + what + "); " +
               (hadFile ? "the previous file is kept" : "there was no earlier file"));
    tell(readOnly ? "Progress could not be saved: the data folder is read-only"
                  : "Progress could not be saved (" + why + ")");
}

bool Prefs::save() {
    if (file_.empty()) return false;
    flush();  // an older state still being written must not land after this one
    const std::string data = serialized();

    std::error_code ec;
    const bool hadFile = fs::exists(fs::symlink_status(file_, ec));
    std::string why;
    int code = 0;
    if (!writeFileAtomically(file_, data, why, &code)) {
        lastSaved_.clear();
        reportFailure(why, code, hadFile);
        return false;
    }
    lastSaved_ = data;
    dirty_ = false;
    return true;
}

bool Prefs::saveIfChanged() {
    // Flushing first lets a failed background write set dirty_ again, so it is retried here.
    flush();
    return dirty_ ? save() : true;
}

void Prefs::saveSoon() {
    if (!dirty_ || file_.empty()) return;
    std::string data = serialized();
    if (data == lastSaved_) {  // changed and changed back: the file already holds it
        dirty_ = false;
        return;
    }
    if (!kSavesOffThread) {
        save();
        return;
    }
    // Cleared before the outcome is known; collectSaves() sets it again if the write fails.
    // lastSaved_ must copy the data before the move below.
    dirty_ = false;
    lastSaved_ = data;
    SaveWriter::shared().post(file_, std::move(data), outbox_);
}

void Prefs::collectSaves() {
    for (const SaveOutcome& outcome : outbox_->take()) {
        if (outcome.ok) continue;
        dirty_ = true;  // nothing is lost: the values are still here, and the next save writes them
        // Otherwise the retry's identical bytes would match lastSaved_ and saveSoon() would drop
        // them as already saved.
        lastSaved_.clear();
        reportFailure(outcome.why, outcome.code, outcome.hadFile);
    }
}

void Prefs::flush() {
    // An idle writer's current file is the empty path, so waiting on an empty name would never
    // end. The writer leaves its outcome before it reports idle, so collectSaves() below sees it.
    if (!file_.empty()) SaveWriter::shared().waitFor(file_);
    collectSaves();
}
