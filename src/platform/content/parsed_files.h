// parsed_files.h — content files parsed once per run: a file is read again only when its size
// or modification time changes, so every level start does not parse the same JSON again.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

struct ExpandedScene;  // scene_loader.cpp

// What a file looked like when it was read: enough to notice it was written since.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t writtenNs = 0;  // modification time, ns since the epoch
    bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be stat'ed (gone, unreadable folder) or is not a regular file.
// One stat call: a scene load stamps every file it reads, and a warm load every file again.
bool stampOf(const std::filesystem::path& file, FileStamp& out);

class ParsedFiles {
public:
    static ParsedFiles& shared();

    // The file's JSON, parsed at most once while the file stays as it was. Null when the file
    // cannot be opened (`opened` false) or is not valid JSON (`opened` true); failures are not
    // kept, so a file mended during the run is read again.
    std::shared_ptr<const nlohmann::json> json(const std::filesystem::path& file, bool& opened);

    // A scene with its prefabs expanded, derived from several files, kept while every one of
    // them is unchanged. Each file counts as it was when it was parsed (so a file written
    // between its parse and `keepDerived` is seen as changed by the next look).
    std::shared_ptr<const ExpandedScene> derived(const std::filesystem::path& key) const;
    void keepDerived(const std::filesystem::path& key, std::shared_ptr<const ExpandedScene> scene,
                     const std::vector<std::filesystem::path>& from);

    void clear();

private:
    struct Parsed {
        FileStamp stamp;
        std::shared_ptr<const nlohmann::json> doc;
    };
    struct Derived {
        std::vector<std::pair<std::filesystem::path, FileStamp>> from;
        std::shared_ptr<const ExpandedScene> scene;
    };
    std::map<std::filesystem::path, Parsed> parsed_;
    std::map<std::filesystem::path, Derived> derived_;
};
