#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "test_world.h"

namespace {

constexpr int kKeys = 400;  // enough that one save spans several writes and a kill lands inside it

// Saves versions from `first` on for ever: every key holds the version, and each version that
// saved is reported on `out`. Runs in a child process until it is killed. `offTheFrame`
// saves the way a scene change does, through the writer thread.
[[noreturn]] void saveForEver(const std::filesystem::path& file, int32_t first, int out, bool offTheFrame = false) {
    Log log;
    log.setEcho(false);
    Prefs prefs(log);
    prefs.open(file);
    for (int32_t v = first;; ++v) {
        for (int i = 0; i < kKeys; ++i) prefs.setInt("LevelUnlocked" + std::to_string(i), v);
        prefs.setInt("Version", v);
        bool saved = false;
        if (offTheFrame) {
            const int failures = prefs.notice().serial;
            prefs.saveSoon();
            prefs.flush();
            saved = prefs.notice().serial == failures;
        } else {
            saved = prefs.save();
        }
        if (saved && ::write(out, &v, sizeof v) != sizeof v) ::_exit(2);
    }
}

// Kills a saving child `kills` times at random moments and checks after each kill that the
// file holds one whole version, the last one reported or the one after it. Returns the last
// version found.
int32_t killWhileSaving(int kills, unsigned seed, bool offTheFrame) {
    TempDir dir;
    const auto file = dir.path / "progress.json";
    Log log;
    log.setEcho(false);
    int32_t saved = 0;  // the newest version known to be whole on disk
    {
        Prefs prefs(log);
        prefs.open(file);
        prefs.setInt("Version", 0);
        for (int i = 0; i < kKeys; ++i) prefs.setInt("LevelUnlocked" + std::to_string(i), 0);
        EXPECT_TRUE(prefs.save());
    }
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "no pipe";
            return saved;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "no fork";
            return saved;
        }
        if (child == 0) {
            ::close(fds[0]);
            saveForEver(file, saved + 1, fds[1], offTheFrame);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        int32_t v = 0;
        while (::read(fds[0], &v, sizeof v) == sizeof v) saved = v;
        ::close(fds[0]);

        Prefs after(log);
        after.open(file);
        SCOPED_TRACE("kill " + std::to_string(k) + ", last save reported " + std::to_string(saved));
        if (std::filesystem::exists(dir.path / "progress.json.corrupt-1")) {
            ADD_FAILURE() << "the file was not whole";
            return saved;
        }
        const int32_t version = after.getInt("Version", -1);
        // The save the kill interrupted may have finished its rename before the report went out.
        if (!(version == saved || version == saved + 1)) {
            ADD_FAILURE() << "found version " << version;
            return saved;
        }
        EXPECT_EQ(after.all().size(), static_cast<size_t>(kKeys + 1));
        for (const auto& [key, value] : after.all()) EXPECT_EQ(value, version) << key;
        saved = version;
    }
    return saved;
}

}  // namespace

// kill -9 at random moments of repeated saves; TRACKWORKS_SAVE_KILLS=500 for a long run.
TEST(SaveUnderKill, TheFileIsAlwaysTheOldOrTheNewWholeVersion) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node starts no processes";
#endif
    const char* wanted = std::getenv("TRACKWORKS_SAVE_KILLS");
    RecordProperty("versions_saved", killWhileSaving(wanted ? std::atoi(wanted) : 40, 14, false));
}

// The same with the writes made by the writer thread, which the kill may stop at any step.
TEST(SaveUnderKill, AWriteOffTheFrameLeavesTheOldOrTheNewWholeVersion) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node starts no processes";
#endif
    killWhileSaving(20, 15, true);
}
