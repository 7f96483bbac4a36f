/*
 * Runs Prefs, an integer store kept in progress.json, against real files in a temporary folder.
 * The usual path is open, setInt, save, then a second Prefs opened on the same path, which can
 * only know what reached the disk. Damaged input is expected under a numbered
 * progress.json.corrupt-N name beside the original. Failed saves are observed from outside through
 * the return value, dirty(), the notice and the recorded log lines.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>

#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "test_world.h"

// GoogleTest builds a fresh fixture for each test, so folders and logged lines do not carry over
// from one test to the next. The log still records with its echo off, which the count checks rely
// on.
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
    // A save goes through this sibling file, so finding it gone shows that nothing half-finished
    // is left beside the store.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "progress.json.tmp"));

    // The second store shares no memory with the first, so its values can only have come from the
    // file.
    Prefs again(log);
    again.open(file());
    EXPECT_EQ(again.getInt("Level_No"), 7);
    EXPECT_EQ(again.getInt("LevelUnlocked8"), 1);
}

TEST_F(PrefsFile, ACorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
    // Nothing of these reads as a store (single bad values are dropped one by one, below).
    const char* bad[] = {"{\"Level_No\": 3", "[1, 2]", "\"Level_No\"", "{\"a\": 1} trailing", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Clearing the folder restarts the numbering. Without it the second text would be set
        // aside as corrupt-2 and the check below would read the first text again.
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // open() reads it.
        std::ofstream(file()) << text;
        Prefs prefs(log);
        prefs.open(file());
        EXPECT_TRUE(prefs.all().empty());
        // The damaged file is moved, not copied: the name stays free until the next save.
        EXPECT_FALSE(std::filesystem::exists(file()));
        std::ifstream aside(dir.path / "progress.json.corrupt-1");
        std::string kept((std::istreambuf_iterator<char>(aside)), {});
        EXPECT_EQ(kept, text);  // nothing of the player's file is lost
        // Setting a file aside must leave a usable store, so a value is saved and read back under
        // the original name.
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
    // The store stays dirty after a failure, so the unsaved 5 still counts as a change to write.
    EXPECT_TRUE(prefs.dirty());
    Prefs again(log);
    again.open(file());
    EXPECT_EQ(again.getInt("Level_No"), 4);
}

namespace {
// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
}  // namespace

TEST_F(PrefsFile, OneWrongValueDropsOnlyThatKeyAndKeepsTheOriginalAside) {
    struct Case {
        const char* text;
        // The full expected content. Comparing whole maps also catches a wrong value that was kept
        // as 0 instead of being dropped.
        std::map<std::string, int32_t> kept;
    };
    const Case cases[] = {
        {R"({"LevelUnlocked4": 1, "LevelUnlocked5": "1", "Level_No": 4})", {{"LevelUnlocked4", 1}, {"Level_No", 4}}},
        {R"({"Level_No": 1.5, "LevelUnlocked2": 1})", {{"LevelUnlocked2", 1}}},
        {R"({"IsNext": true, "LevelUnlocked13": 1, "x": null, "y": [1], "z": {}})", {{"LevelUnlocked13", 1}}},
        // Too big for 32 bits either way, including numbers that only fit unsigned 64 bits.
        {R"({"a": 2147483648, "b": -2147483649, "c": 18446744073709551615, "d": 2147483647, "e": -2147483648})",
         {{"d", INT32_MAX}, {"e", INT32_MIN}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path);
        std::ofstream(file()) << c.text;
        Prefs prefs(log);
        prefs.open(file());
        // In the last case 2147483647 stays as INT32_MAX, while 2147483648, one above it, is
        // dropped and not clamped or wrapped. The lower end works the same way with -2147483648
        // and -2147483649.
        EXPECT_EQ(prefs.all(), c.kept);
        EXPECT_EQ(readAll(dir.path / "progress.json.corrupt-1"), c.text);
        // The cleaned file is written at once, so the next start finds nothing to set aside.
        Prefs again(log);
        again.open(file());
        EXPECT_EQ(again.all(), c.kept);
        // A second file set aside would mean that the bad value was still in progress.json when
        // the store was opened again.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "progress.json.corrupt-2"));
    }
    // The log gathers lines over all rounds; only the first case has a LevelUnlocked5 to drop.
    EXPECT_GE(log.count("progress file " + file().string() +
                        ": dropped \"LevelUnlocked5\": \"1\" is not a 32-bit whole number; the original is kept as "
                        "progress.json.corrupt-1"),
              1);
}

TEST_F(PrefsFile, OnlyASmallRegularFileIsRead) {
    // A named pipe would block a plain read for ever; /dev/zero never ends; a folder is no file.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0);
    // One store is opened four times on the same path. The folder is not cleared in between, so
    // the suffix climbs from 1 to 4.
    Prefs prefs(log);
    prefs.open(file());
    EXPECT_TRUE(prefs.all().empty());
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path / "progress.json.corrupt-1"));

    // is_symlink looks at the link and does not follow it, so the check shows that the link itself
    // was moved. This step also needs the pipe to have left the name free.
    std::filesystem::create_symlink("/dev/zero", file());
    prefs.open(file());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path / "progress.json.corrupt-2"));

    std::filesystem::create_directories(file());
    prefs.open(file());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "progress.json.corrupt-3"));

    {
        // The text is valid JSON padded with spaces to kMaxFileBytes + 15 bytes, so size is the
        // one reason to refuse it. The block closes the stream before the next open.
        std::ofstream big(file());
        big << "{\"Level_No\": 3" << std::string(Prefs::kMaxFileBytes, ' ') << "}";
    }
    prefs.open(file());
    EXPECT_TRUE(prefs.all().empty());
    EXPECT_TRUE(std::filesystem::exists(dir.path / "progress.json.corrupt-4"));

    // After all that the store still saves where the file was.
    prefs.setInt("Level_No", 3);
    ASSERT_TRUE(prefs.save());
    Prefs again(log);
    again.open(file());
    EXPECT_EQ(again.getInt("Level_No"), 3);
}

TEST_F(PrefsFile, AKeyThatIsNotUtf8IsRefusedAndTheStoreStillSaves) {
    Prefs prefs(log);
    prefs.open(file());
    prefs.setInt("Level_No", 2);
    // The three are a byte that UTF-8 does not use, a two-byte lead with nothing after it, and an
    // encoded surrogate, which UTF-8 forbids.
    for (const char* bad : {"\xff", "Level\xc3", "\xed\xa0\x80"}) {
        EXPECT_FALSE(Prefs::validKey(bad));
        prefs.setInt(bad, 1);
        EXPECT_FALSE(prefs.hasKey(bad));
    }
    // A complete two-byte character passes, so the rule is valid UTF-8 and not plain ASCII.
    EXPECT_TRUE(Prefs::validKey("Stufe_\xc3\xbc"));
    ASSERT_TRUE(prefs.save());
    Prefs again(log);
    again.open(file());
    EXPECT_EQ(again.all(), (std::map<std::string, int32_t>{{"Level_No", 2}}));
}

// Opens the store at `path` in a folder the saving process may not write to, changes a
// value and saves; returns the notice and the last log line. Root writes anywhere, so for
// root the save runs in a child process that has become "nobody".
std::pair<std::string, std::string> saveIntoReadOnlyFolder(const std::filesystem::path& path) {
    // Log and store are created inside the lambda, so in the root case they belong to the child
    // after it has changed user. The result is built from copies, as both objects end with the
    // call.
    auto attempt = [&path]() {
        Log log;
        log.setEcho(false);
        Prefs prefs(log);
        prefs.open(path);
        prefs.setInt("Level_No", 2);
        const bool saved = prefs.save();
        return std::make_pair(saved ? std::string("saved") : prefs.notice().text,
                              log.recent().empty() ? "" : log.recent().back());
    };
    // Nobody gets write permission. The read and execute bits for others let the unprivileged
    // child still enter the folder and look at the file.
    std::filesystem::permissions(path.parent_path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    std::pair<std::string, std::string> got;
    if (::geteuid() != 0) {
        got = attempt();
    } else {
        int fds[2];
        if (::pipe(fds) != 0) return {"no pipe", ""};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            // The group has to change first, because after setuid the process no longer has the
            // right to change it. _exit leaves without running the exit handlers inherited from
            // the test process.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            auto [notice, line] = attempt();
            // The parent cuts at the first newline, so the notice itself must be a single line.
            const std::string out = notice + "\n" + line;
            const bool written = ::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
            ::_exit(written ? 0 : 4);
        }
        ::close(fds[1]);
        std::string out;
        char buf[512];
        // read returns 0 only when no write end is open, which is why the parent closes its own
        // copy first. Draining the pipe before waitpid keeps the child from blocking on a full
        // pipe.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        ::waitpid(child, nullptr, 0);
        const size_t cut = out.find('\n');
        got = cut == std::string::npos ? std::make_pair(out, std::string())
                                       : std::make_pair(out.substr(0, cut), out.substr(cut + 1));
    }
    // Gives the owner write access back, so that the folder's content can be changed and removed
    // again.
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all);
    return got;
}

TEST_F(PrefsFile, SaveFailuresSayWhatIsKeptAndTellThePlayer) {
    struct Case {
        bool earlierFile;
        std::string ending;
    };
    const Case cases[] = {{true, "; the previous file is kept"}, {false, "; there was no earlier file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlierFile);
        // A separate folder for each case, because the helper changes the permissions of the
        // path's parent.
        TempDir folder;
        const auto path = folder.path / "progress.json";
        if (c.earlierFile) {
            Prefs prefs(log);
            prefs.open(path);
            prefs.setInt("Level_No", 1);
            ASSERT_TRUE(prefs.save());
        }
        auto [notice, line] = saveIntoReadOnlyFolder(path);
        EXPECT_EQ(notice, "Progress could not be saved: the data folder is read-only");
        EXPECT_NE(line.find("could not save progress to " + path.string() + " (the folder " + folder.path.string() +
                            " is read-only: open: Permission denied)"),
                  std::string::npos)
            << line;
        // The size test comes first: with a line shorter than the ending, the unsigned subtraction
        // would wrap round.
        EXPECT_TRUE(line.size() > c.ending.size() &&
                    line.compare(line.size() - c.ending.size(), c.ending.size(), c.ending) == 0)
            << line;
        if (c.earlierFile) {
            Prefs again(log);
            again.open(path);
            EXPECT_EQ(again.getInt("Level_No"), 1);
        }
    }
}

TEST_F(PrefsFile, ANoticeIsCountedForEveryFailedSave) {
    Prefs prefs(log);
    prefs.open(file());
    std::filesystem::create_directories(dir.path / "progress.json.tmp");
    for (int i = 1; i <= 2; ++i) {
        prefs.setInt("Level_No", i);
        EXPECT_FALSE(prefs.save());
        // The serial goes 1, 2 although both failures have the same text, so a reader can tell a
        // new failure from an old one.
        EXPECT_EQ(prefs.notice().serial, i);
    }
    EXPECT_EQ(prefs.notice().text, "Progress could not be saved (open: Is a directory)");
}

TEST_F(PrefsFile, InMemoryOnlySaysSoOnceAndWritesNothing) {
    Prefs prefs(log);
    prefs.openInMemory("cannot make the data folder /nowhere");
    prefs.setInt("LevelUnlocked2", 1);
    EXPECT_EQ(prefs.getInt("LevelUnlocked2"), 1);
    // Both calls report false because nothing reached a disk, yet the value set above stays
    // readable. The one notice counted below comes from openInMemory.
    EXPECT_FALSE(prefs.save());
    EXPECT_FALSE(prefs.saveIfChanged());
    EXPECT_EQ(prefs.notice().serial, 1);  // the saves that follow add no new notes
    EXPECT_EQ(log.count("progress is kept in memory only this run: cannot make the data folder /nowhere"), 1);
}
