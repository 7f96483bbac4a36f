#include "platform/content/parsed_files.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/content/content_json.h"

namespace fs = std::filesystem;

bool stampOf(const fs::path& file, FileStamp& out) {
    std::error_code ec;
    out.size = fs::file_size(file, ec);
    if (ec) return false;
    out.written = fs::last_write_time(file, ec);
    return !ec;
}

ParsedFiles& ParsedFiles::shared() {
    // Never destroyed: freeing every parsed document at exit only costs the run time.
    static ParsedFiles& files = *new ParsedFiles;
    return files;
}

std::shared_ptr<const nlohmann::json> ParsedFiles::json(const fs::path& file, bool& opened) {
    FileStamp stamp;
    const bool stamped = stampOf(file, stamp);
    if (stamped)
        if (auto it = parsed_.find(file); it != parsed_.end() && it->second.stamp == stamp) {
            opened = true;
            return it->second.doc;
        }
    std::ifstream in(file, std::ios::binary);
    opened = static_cast<bool>(in);
    if (!opened) return nullptr;
    // Read whole, then parsed from memory: much quicker than parsing through the stream.
    std::string text;
    text.resize(static_cast<size_t>(stamped ? stamp.size : 0));
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto doc = std::make_shared<nlohmann::json>(parseContentJson(text));
    if (doc->is_discarded()) {
        parsed_.erase(file);
        return nullptr;
    }
    if (stamped) parsed_[file] = {stamp, doc};
    return doc;
}

std::shared_ptr<const ExpandedScene> ParsedFiles::derived(const fs::path& key) const {
    auto it = derived_.find(key);
    if (it == derived_.end()) return nullptr;
    for (const auto& [file, stamp] : it->second.from) {
        FileStamp now;
        if (!stampOf(file, now) || !(now == stamp)) return nullptr;
    }
    return it->second.scene;
}

void ParsedFiles::keepDerived(const fs::path& key, std::shared_ptr<const ExpandedScene> scene,
                              const std::vector<fs::path>& from) {
    Derived d;
    d.scene = std::move(scene);
    for (const fs::path& f : from) {
        FileStamp s;
        if (!stampOf(f, s)) return;  // cannot tell later whether it changed: keep nothing
        d.from.emplace_back(f, s);
    }
    derived_[key] = std::move(d);
}

void ParsedFiles::clear() {
    parsed_.clear();
    derived_.clear();
}
