// prefs.h — the persistent store of 32-bit integers (progress), kept as one file in the data folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class Log;

class Prefs {
public:
    explicit Prefs(Log& log) : log_(log) {}

    // Reads the store from `file`. A missing file is an empty store; a corrupt or unreadable
    // one is moved aside (never deleted), logged, and the game starts from an empty store.
    void open(const std::filesystem::path& file);
    const std::filesystem::path& file() const { return file_; }

    int32_t getInt(const std::string& key, int32_t fallback = 0) const;
    void setInt(const std::string& key, int32_t value);
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteKey(const std::string& key);
    const std::map<std::string, int32_t>& all() const { return values_; }

    // Writes the store atomically (temp file, fsync, rename, fsync the folder). On failure
    // the old file stays whole, the reason is logged and false is returned.
    bool save();
    bool saveIfChanged() { return dirty_ ? save() : true; }
    bool dirty() const { return dirty_; }

private:
    Log& log_;
    std::filesystem::path file_;
    std::map<std::string, int32_t> values_;
    bool dirty_ = false;
};
