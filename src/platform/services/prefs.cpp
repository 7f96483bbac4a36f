#include "platform/services/prefs.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/atomic_file.h"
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

    std::string why;
    if (!writeFileAtomically(file_, data, why)) {
        log_.error("could not save progress to " + file_.string() + " (" + why + "); the previous file is kept");
        return false;
    }
    dirty_ = false;
    return true;
}
