// progress_fuzz.cpp — any bytes as progress.json: the store opens (keeping what reads well,
// setting the rest aside), saves, and reads back exactly what it held; never a crash.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path dir = fuzz::scratch() / "data";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "progress.json";
    std::ofstream(file, std::ios::binary) << std::string(reinterpret_cast<const char*>(data), size);

    Log log;
    log.setEcho(false);
    Prefs prefs(log);
    prefs.open(file);
    auto held = prefs.all();
    // Nothing of the player's file is lost: unless every value was read, the original is aside.
    const auto doc = nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    const bool readWhole = doc.is_object() && doc.size() == held.size();
    if (readWhole == fs::exists(dir / "progress.json.corrupt-1"))
        fuzz::broken(readWhole ? "a clean file was set aside" : "an unread file left no copy of the original");
    // The player goes on: a win, a save, the next start.
    prefs.setInt("LevelUnlocked2", 1);
    held["LevelUnlocked2"] = 1;
    if (!prefs.save()) fuzz::broken("a save into a writable folder failed");
    Prefs again(log);
    again.open(file);
    if (again.all() != held) fuzz::broken("the saved store did not read back whole");
    return 0;
}
