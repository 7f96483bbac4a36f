#include <gtest/gtest.h>

#include <fstream>

#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "shell/progress.h"
#include "test_world.h"

namespace fs = std::filesystem;

namespace {
// Every path under `dir`, to show that nothing was written anywhere in it.
std::vector<fs::path> everything(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(DataFolder, ThatCannotBeMadeLeavesProgressInMemoryAndWritesNothing) {
    TempDir dir;
    std::ofstream(dir.path / "a-file") << "not a folder";
    for (const fs::path& dataDir : {dir.path / "a-file", dir.path / "a-file" / "below"}) {
        SCOPED_TRACE(dataDir);
        const auto before = everything(dir.path);
        Engine engine;
        engine.log().setEcho(false);
        configureGame(engine, {TRACKWORKS_TEST_CONTENT_DIR, dataDir});
        ASSERT_TRUE(engine.boot(1));
        EXPECT_TRUE(engine.prefs().inMemoryOnly());
        EXPECT_EQ(engine.prefs().getInt(progress::unlockedKey(1)), 1);  // the menu's defaults still hold
        engine.prefs().setInt(progress::kLevelNo, 5);
        EXPECT_FALSE(engine.prefs().save());
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(engine.frame(1.0f / 60.0f));
        int said = 0;
        for (const std::string& line : engine.log().recent())
            said +=
                line.rfind("progress is kept in memory only this run: cannot make the data folder " + dataDir.string(),
                           0) == 0;
        EXPECT_EQ(said, 1);
        EXPECT_EQ(everything(dir.path), before);
    }
}
