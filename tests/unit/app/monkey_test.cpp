/*
 * Tests the monkey runner's three duties: finding the levels worth playing, noticing progress that
 * is lost, and reporting a game process that crashes or hangs. The first uses a tiny scene file as
 * well as the real content, and the second drives a bare preference store with no game. The last
 * passes a shell script as the game's executable, so that each failure happens on demand.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/monkey.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "test_world.h"

namespace fs = std::filesystem;

TEST(Monkey, PlaysEveryLevelWhoseRootHoldsAnything) {
    TempDir content;
    fs::create_directories(content.path / "scenes");
    std::ofstream(content.path / "scenes" / "GamePlay.json") << R"({"objects": [{"name": "Levels", "children": [
        {"name": "Level_3", "children": [{"name": "Rock"}]}, {"name": "Level_4"}, {"name": "Level_17", "children": [{"name": "Crane"}]}]}]})";
    std::string error;
    // Level_4 has no children and is left out; the numbers come from the object names, so gaps
    // between levels are fine.
    EXPECT_EQ(laidOutLevels(content.path, error), (std::vector<int>{3, 17}));
    // The game's own content: whatever is laid out today, level 1 and level 15 are.
    const auto real = laidOutLevels(TRACKWORKS_TEST_CONTENT_DIR, error);
    EXPECT_NE(std::find(real.begin(), real.end(), 1), real.end()) << error;
    EXPECT_NE(std::find(real.begin(), real.end(), 15), real.end()) << error;
}

TEST(Monkey, ProgressThatGoesBackwardsIsCaught) {
    Log log;
    log.setEcho(false);
    Prefs prefs(log);
    // Carries what earlier calls saw into later ones. The first call meets 0, the second accepts
    // the rise to 1, and the third reports the fall back to 0.
    std::map<std::string, int32_t> seen;
    prefs.setInt("LevelUnlocked5", 0);
    prefs.setInt("Level_No", 5);
    EXPECT_EQ(progressWentBack(prefs, seen), "");
    prefs.setInt("LevelUnlocked5", 1);
    prefs.setInt("Level_No", 2);  // the level played may change freely
    EXPECT_EQ(progressWentBack(prefs, seen), "");
    prefs.setInt("LevelUnlocked5", 0);
    EXPECT_EQ(progressWentBack(prefs, seen), "progress went backwards: LevelUnlocked5 from 1 to 0");
    // Back to 1 before the key is deleted, so the last check is about a missing key and not a
    // lowered value.
    prefs.setInt("LevelUnlocked5", 1);
    prefs.deleteKey("LevelUnlocked5");
    EXPECT_EQ(progressWentBack(prefs, seen), "progress key LevelUnlocked5 disappeared");
}

TEST(Monkey, ALevelThatCrashesOrHangsIsReportedWithItsReplay) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node starts no processes";
#endif
    TempDir dir;
    const fs::path fake = dir.path / "crashing-game";
    // $$ is the shell's own process id, so the script ends itself with a segmentation fault, the
    // signal 11 expected below.
    std::ofstream(fake) << "#!/bin/sh\nkill -SEGV $$\n";
    // The script is started as a program, so it needs the execute permission; rewriting its
    // contents later keeps it.
    fs::permissions(fake, fs::perms::owner_all);
    RunOptions run;
    run.contentDir = TRACKWORKS_TEST_CONTENT_DIR;
    run.dataDir = dir.path;
    MonkeyOptions options;
    options.seed = 4;
    options.levels = "15";
    testing::internal::CaptureStdout();
    EXPECT_EQ(runMonkey(run, options, fake), 1);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("monkey level 15 seed 4: CRASHED (signal 11); replay: "), std::string::npos) << said;
    EXPECT_NE(said.find("monkey-seed-4-level-15.txt"), std::string::npos) << said;

    // A level that never ends is killed once its time is up.
    std::ofstream(fake, std::ios::trunc) << "#!/bin/sh\nexec sleep 30\n";
    // The script sleeps 30 s against a limit of 1 s, so only the timeout can end it this soon. Its
    // exec replaces the shell with sleep, so killing that one process leaves no child behind.
    options.hangSeconds = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(runMonkey(run, options, fake), 1);
    const std::string hung = testing::internal::GetCapturedStdout();
    EXPECT_NE(hung.find("monkey level 15 seed 4: HUNG (no end within 1 s)"), std::string::npos) << hung;
}
