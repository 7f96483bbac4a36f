/*
 * Checks where saved progress goes. One test offers data folders that cannot be created and
 * expects the game to boot and run with its preferences in memory, leaving the disk as it was. The
 * other sets XDG_DATA_HOME and HOME to chosen values and compares the default folder that results.
 * It changes the environment of the whole test process, so it keeps both variables first and puts
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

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
    // Directory iteration has no specified order, so the listings are sorted to be comparable with
    // ==.
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(DataFolder, ThatCannotBeMadeLeavesProgressInMemoryAndWritesNothing) {
    TempDir dir;
    std::ofstream(dir.path / "a-file") << "not a folder";
    // The first path is itself a regular file and the second lies beneath that file, so neither
    // can be made a directory.
    for (const fs::path& dataDir : {dir.path / "a-file", dir.path / "a-file" / "below"}) {
        SCOPED_TRACE(dataDir);
        const auto before = everything(dir.path);
        Engine engine;
        engine.log().setEcho(false);
        configureGame(engine, {TRACKWORKS_TEST_CONTENT_DIR, dataDir});
        ASSERT_TRUE(engine.boot(1));
        EXPECT_TRUE(engine.prefs().inMemoryOnly());
        EXPECT_EQ(engine.prefs().getInt(progress::unlockedKey(1)), 1);  // the menu's defaults still hold
        // Gives save() a changed value to write, so its false result is about real progress and
        // not an empty store.
        engine.prefs().setInt(progress::kLevelNo, 5);
        EXPECT_FALSE(engine.prefs().save());
        // Half a second of frames, enough to show that running on neither fails, repeats the
        // message nor writes files.
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(engine.frame(1.0f / 60.0f));
        // rfind with position 0 matches only at the start of a line, and each match adds 1. The
        // total must be exactly 1: the player is told, but not again on the failed save or on
        // later frames.
        int said = 0;
        for (const std::string& line : engine.log().recent())
            said +=
                line.rfind("progress is kept in memory only this run: cannot make the data folder " + dataDir.string(),
                           0) == 0;
        EXPECT_EQ(said, 1);
        EXPECT_EQ(everything(dir.path), before);
    }
}

// The default data folder is the one the window library's preference path gives on the
// desktop, so progress saved by earlier versions is found where it was left.
TEST(DataFolder, TheDefaultIsTheDesktopPreferenceFolder) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build asks SDL for its folder";
#endif
    struct Case {
        const char* xdgDataHome;  // null: unset
        const char* home;
        std::string expected;  // "" : the working folder's trackworks-data
    };
    const Case cases[] = {
        {"/srv/xdg", "/home/p", "/srv/xdg/Trackworks/Trackworks/"},
        {"/srv/xdg/", "/home/p", "/srv/xdg/Trackworks/Trackworks/"},
        {nullptr, "/home/p", "/home/p/.local/share/Trackworks/Trackworks/"},
        {nullptr, "/home/p/", "/home/p/.local/share/Trackworks/Trackworks/"},
        {"", "/home/p", "/home/p/.local/share/Trackworks/Trackworks/"},  // empty counts as unset
        {nullptr, nullptr, ""},
    };
    // The value is copied into a string because a later setenv may invalidate the pointer getenv
    // returned. nullopt keeps an unset variable distinct from an empty one, so each can be
    // restored as it was.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    const auto xdgBefore = keep("XDG_DATA_HOME"), homeBefore = keep("HOME");
    auto put = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdgDataHome ? c.xdgDataHome : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        put("XDG_DATA_HOME", c.xdgDataHome);
        put("HOME", c.home);
        const fs::path expected = c.expected.empty() ? fs::current_path() / "trackworks-data" : fs::path(c.expected);
        EXPECT_EQ(defaultDataDir(), expected);
    }
    put("XDG_DATA_HOME", xdgBefore ? xdgBefore->c_str() : nullptr);
    put("HOME", homeBefore ? homeBefore->c_str() : nullptr);
}
