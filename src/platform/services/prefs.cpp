#include "platform/services/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/log.h"

namespace fs = std::filesystem;

namespace {

bool parseStore(const std::string& text, std::map<std::string, int32_t>& out, std::string& why) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (auto& [key, value] : doc.items()) {
        if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            value.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            why = "value of \"" + key + "\" is not a 32-bit integer";
            return false;
        }
        out[key] = static_cast<int32_t>(value.get<int64_t>());
    }
    return true;
}

fs::path asideName(const fs::path& file) {
    for (int i = 1;; ++i) {
        fs::path candidate = file;
        candidate += ".corrupt-" + std::to_string(i);
        if (!fs::exists(candidate)) return candidate;
    }
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void Prefs::open(const fs::path& file) {
    file_ = file;
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    std::string why;
    bool ok = false;
    if (in) {
        text << in.rdbuf();
        ok = !in.bad() && parseStore(text.str(), values_, why);
    } else {
        why = std::strerror(errno);
    }
    if (ok) return;
    values_.clear();
    const fs::path aside = asideName(file_);
    fs::rename(file_, aside, ec);
    log_.error("progress file " + file_.string() + " is unreadable (" + why + "); kept as " +
               (ec ? std::string("(could not move: ") + ec.message() + ")" : aside.filename().string()) +
               ", starting from defaults");
}

int32_t Prefs::getInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::setInt(const std::string& key, int32_t value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    dirty_ = true;
}

void Prefs::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

bool Prefs::save() {
    if (file_.empty()) return false;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) doc[k] = v;
    const std::string data = doc.dump(2) + "\n";

    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    fs::path tmp = file_;
    tmp += ".tmp";
    auto fail = [&](const std::string& step) {
        log_.error("could not save progress to " + file_.string() + " (" + step + ": " + std::strerror(errno) +
                   "); the previous file is kept");
        ::unlink(tmp.c_str());
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    if (!writeAll(fd, data) || ::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return fail("write");
    }
    if (::close(fd) != 0) return fail("close");
    if (::rename(tmp.c_str(), file_.c_str()) != 0) return fail("rename");
    const int dir = ::open(file_.parent_path().empty() ? "." : file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    dirty_ = false;
    return true;
}
