/*
 * Keeps parsed JSON documents and the expanded scenes made from them in two maps, and decides by
 * file stamps whether a kept result still holds. A lookup stats the file first and returns the
 * shared document while size and time match; otherwise it reads, parses and stores again. Expanded
 * scenes carry a stamp per source file, taken from the document map where possible, so sources
 * should go through `json` before `keepDerived`.
 */
#include "platform/content/parsed_files.h"

#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "platform/content/content_json.h"

namespace fs = std::filesystem;

bool stampOf(const fs::path& file, FileStamp& out) {
    struct ::stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.size = static_cast<std::uintmax_t>(st.st_size);
    // Widened to 64 bits before multiplying: 2 s and 5 ns give 2000000005.
    out.writtenNs =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return true;
}

ParsedFiles& ParsedFiles::shared() {
    // Never destroyed: freeing every parsed document at exit only costs the run time.
    static ParsedFiles& files = *new ParsedFiles;
    return files;
}

std::shared_ptr<const nlohmann::json> ParsedFiles::json(const fs::path& file, bool& opened) {
    FileStamp stamp;
    // Stamped before reading, so a write that lands in between leaves the older stamp and the next
    // look parses again.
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
    // A file that shrank fails the read and keeps only the bytes that came; one that grew, or had
    // no stamp, gets its remainder here.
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
    // One changed or vanished source is enough to refuse the scene.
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
        if (auto it = parsed_.find(f); it != parsed_.end())
            s = it->second.stamp;  // the version the scene was made from
        else if (!stampOf(f, s))
            return;  // cannot tell later whether it changed: keep nothing
        d.from.emplace_back(f, s);
    }
    // Stored only once every source has a stamp; an early return leaves an earlier entry
    // untouched.
    derived_[key] = std::move(d);
}

void ParsedFiles::clear() {
    parsed_.clear();
    derived_.clear();
}
