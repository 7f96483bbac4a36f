/*
 * Tests saves handed to the shared SaveWriter by Prefs::saveSoon, with flush() as the point where
 * the caller waits for the outcome. They cover replacement of waiting states, failure reports,
 * skipped writes, process exit and reopening during a write. Results are read back through a
 * separate store, or from the file's inode where the question is whether a write happened at all.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/save_writer.h"
#include "test_world.h"

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Returns 0 when the file cannot be examined, so callers check for 0 before comparing two results.
ino_t inodeOf(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

struct SavesOffTheFrame : ::testing::Test {
    TempDir dir;
    Log log;
    std::filesystem::path file() const { return dir.path / "progress.json"; }
    SavesOffTheFrame() { log.setEcho(false); }
    // Reads through a new store with its own log, so its lines cannot disturb the counts taken on
    // the fixture's log. The -1 default tells a missing key from a saved 0.
    int32_t onDisk(const std::string& key) {
        Log quiet;
        quiet.setEcho(false);
        Prefs again(quiet);
        again.open(file());
        return again.getInt(key, -1);
    }
};

}  // namespace

TEST_F(SavesOffTheFrame, TheLatestStateReachesTheFileAndOlderWaitingOnesAreSkipped) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build writes every save where it is asked for";
#endif
    Prefs prefs(log);
    prefs.open(file());
    // The writer's temp file is a named pipe with no reader: the first write stops at its
    // open until the test reads it, so the next saves are posted while it waits.
    ASSERT_EQ(::mkfifo((dir.path / "progress.json.tmp").c_str(), 0600), 0);
    prefs.setInt("Level_No", 1);
    prefs.saveSoon();
    // Polls for about two seconds at least before giving up. The first state must have left the
    // waiting place, or the next saveSoon would replace it too and the count below would be 3.
    for (int i = 0; i < 2000 && SaveWriter::shared().waiting(file()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(SaveWriter::shared().waiting(file())) << "the first write never started";

    // The writer is shared by the whole process, so only the difference from here on belongs to
    // this test.
    const long supersededBefore = SaveWriter::shared().superseded();
    for (int32_t level : {2, 3, 4}) {
        prefs.setInt("Level_No", level);
        prefs.saveSoon();  // returns at once although the disk is stuck
    }
    EXPECT_EQ(SaveWriter::shared().superseded() - supersededBefore, 2) << "2 and 3 are replaced by 4 while they wait";

    // Let the stuck write go: a pipe cannot be flushed to disk, so that one write fails.
    const int reader = ::open((dir.path / "progress.json.tmp").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    // Waits for both the stuck write, which fails, and the waiting 4 after it. The reader stays
    // open until then, since writing to a pipe without a reader raises SIGPIPE.
    prefs.flush();
    ::close(reader);
    EXPECT_EQ(onDisk("Level_No"), 4);
    EXPECT_EQ(prefs.notice().serial, 1) << "the failed write is told of on this thread";
    EXPECT_EQ(log.count("could not save progress to " + file().string() +
                        " (write: Invalid argument); there was no earlier file"),
              1);
    EXPECT_TRUE(prefs.dirty()) << "a failed write leaves the store to be saved again";
    EXPECT_TRUE(prefs.saveIfChanged());
    EXPECT_EQ(onDisk("Level_No"), 4);
}

TEST_F(SavesOffTheFrame, AFailedWriteIsToldAsASaveOnTheFrameTellsItAndNothingIsLost) {
    struct Case {
        const char* how;
        bool offTheFrame;
    };
    for (const Case c : {Case{"save()", false}, Case{"saveSoon()", true}}) {
        SCOPED_TRACE(c.how);
        std::filesystem::remove_all(dir.path);
        std::filesystem::create_directories(dir.path / "progress.json.tmp");  // the temp file cannot be made
        // A new log for each case, so a count of 1 means once per way of saving.
        Log told;
        told.setEcho(false);
        Prefs prefs(told);
        prefs.open(file());
        prefs.setInt("Level_No", 6);
        if (c.offTheFrame) {
            prefs.saveSoon();
            prefs.flush();
        } else {
            EXPECT_FALSE(prefs.save());
        }
        EXPECT_EQ(prefs.notice().serial, 1);
        EXPECT_EQ(prefs.notice().text, "Progress could not be saved (open: Is a directory)");
        EXPECT_EQ(told.count("could not save progress to " + file().string() +
                             " (open: Is a directory); there was no earlier file"),
                  1);
        EXPECT_TRUE(prefs.dirty());
        EXPECT_EQ(prefs.getInt("Level_No"), 6);

        // Once the folder is writable again the next save off the frame writes the same values.
        std::filesystem::remove(dir.path / "progress.json.tmp");
        // No value is set again here: the failed state is still dirty, and that alone makes this
        // save write it. The serial staying at 1 shows that success adds no notice.
        prefs.saveSoon();
        prefs.flush();
        EXPECT_EQ(prefs.notice().serial, 1);
        EXPECT_EQ(onDisk("Level_No"), 6);
    }
}

TEST_F(SavesOffTheFrame, AStateAlreadyOnDiskIsNotWrittenAgain) {
    Prefs prefs(log);
    prefs.open(file());
    prefs.setInt("Level_No", 3);
    prefs.saveSoon();
    prefs.flush();
    // The inode serves as the file's identity. A replacement is created while the old file still
    // exists, so the two cannot share a number.
    const ino_t written = inodeOf(file());
    ASSERT_NE(written, 0u);

    prefs.setInt("IsNext", 1);
    prefs.deleteKey("IsNext");  // changed and changed back
    // dirty() records that something was changed, not that the content differs from the file. The
    // save compares the content, finds it equal and clears the flag without writing.
    EXPECT_TRUE(prefs.dirty());
    prefs.saveSoon();
    prefs.flush();
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(inodeOf(file()), written) << "every write renames a new file into place";

    prefs.setInt("Level_No", 4);
    prefs.saveSoon();
    prefs.flush();
    EXPECT_NE(inodeOf(file()), written);
    EXPECT_EQ(onDisk("Level_No"), 4);
}

TEST_F(SavesOffTheFrame, ASaveHandedOffIsOnDiskWhenTheProcessExits) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node starts no processes";
#endif
    {
        Prefs prefs(log);
        prefs.open(file());
        prefs.setInt("Level_No", 1);
        ASSERT_TRUE(prefs.save());
    }
    // fork copies only the calling thread, so the child cannot count on a writer thread the parent
    // may have had.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The store is never destroyed or flushed: only the writer's exit handler is left.
        Log& quiet = *new Log;
        quiet.setEcho(false);
        Prefs& prefs = *new Prefs(quiet);
        prefs.open(file());
        for (int i = 0; i < 1000; ++i) prefs.setInt("LevelUnlocked" + std::to_string(i), 1);
        prefs.setInt("Level_No", 9);
        prefs.saveSoon();
        // std::exit runs the registered exit handlers, which must finish the write; _exit would
        // skip them.
        std::exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(onDisk("Level_No"), 9);
    EXPECT_EQ(onDisk("LevelUnlocked999"), 1);
    // An absent file also reads as empty, so this says that no temp content was left behind.
    EXPECT_EQ(readAll(dir.path / "progress.json.tmp"), "");
}

TEST_F(SavesOffTheFrame, AStoreOpenedInTheSameRunSeesASaveStillBeingWritten) {
    Prefs prefs(log);
    prefs.open(file());
    for (int32_t level = 1; level <= 20; ++level) {
        prefs.setInt("Level_No", level);
        prefs.saveSoon();
        // There is no flush before the read, so each of the twenty rounds may meet a write that is
        // still unfinished.
        EXPECT_EQ(onDisk("Level_No"), level);  // opening the file waits for the write under way
    }
}
