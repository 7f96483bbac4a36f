#include <gtest/gtest.h>

#include <fstream>

#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "test_world.h"

struct PrefsFile : ::testing::Test {
    TempDir dir;
    Log log;
    std::filesystem::path file() const { return dir.path / "progress.json"; }
    PrefsFile() { log.setEcho(false); }
};

TEST_F(PrefsFile, MissingKeysReadZeroAndSavedValuesComeBack) {
    Prefs prefs(log);
    prefs.open(file());
    EXPECT_EQ(prefs.getInt("Level_No"), 0);
    EXPECT_FALSE(prefs.hasKey("Level_No"));
    prefs.setInt("Level_No", 7);
    prefs.setInt("LevelUnlocked8", 1);
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(std::filesystem::exists(dir.path / "progress.json.tmp"));

    Prefs again(log);
    again.open(file());
    EXPECT_EQ(again.getInt("Level_No"), 7);
    EXPECT_EQ(again.getInt("LevelUnlocked8"), 1);
}

TEST_F(PrefsFile, ACorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
    const char* bad[] = {"{\"Level_No\": 3", "[1, 2]", "{\"Level_No\": \"three\"}", "{\"Level_No\": 99999999999}", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        std::ofstream(file()) << text;
        Prefs prefs(log);
        prefs.open(file());
        EXPECT_TRUE(prefs.all().empty());
        EXPECT_FALSE(std::filesystem::exists(file()));
        std::ifstream aside(dir.path / "progress.json.corrupt-1");
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, text);  // nothing of the player's file is lost
        prefs.setInt("Level_No", 2);
        ASSERT_TRUE(prefs.save());
        Prefs again(log);
        again.open(file());
        EXPECT_EQ(again.getInt("Level_No"), 2);
    }
}

TEST_F(PrefsFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    Prefs prefs(log);
    prefs.open(file());
    prefs.setInt("Level_No", 4);
    ASSERT_TRUE(prefs.save());
    // The temp file cannot be created where a folder of that name stands.
    std::filesystem::create_directories(dir.path / "progress.json.tmp");
    prefs.setInt("Level_No", 5);
    EXPECT_FALSE(prefs.save());
    EXPECT_TRUE(prefs.dirty());
    Prefs again(log);
    again.open(file());
    EXPECT_EQ(again.getInt("Level_No"), 4);
}
