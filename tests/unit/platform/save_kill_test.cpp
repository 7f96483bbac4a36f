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
// saved is reported on `out`. Runs in a child process until it is killed.
[[noreturn]] void saveForEver(const std::filesystem::path& file, int32_t first, int out) {
    Log log;
    log.setEcho(false);
    Prefs prefs(log);
    prefs.open(file);
    for (int32_t v = first;; ++v) {
        for (int i = 0; i < kKeys; ++i) prefs.setInt("LevelUnlocked" + std::to_string(i), v);
        prefs.setInt("Version", v);
        if (prefs.save() && ::write(out, &v, sizeof v) != sizeof v) ::_exit(2);
    }
}

}  // namespace

// kill -9 at random moments of repeated saves; TRACKWORKS_SAVE_KILLS=500 for a long run.
TEST(SaveUnderKill, TheFileIsAlwaysTheOldOrTheNewWholeVersion) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node starts no processes";
#endif
    const char* wanted = std::getenv("TRACKWORKS_SAVE_KILLS");
    const int kills = wanted ? std::atoi(wanted) : 40;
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
        ASSERT_TRUE(prefs.save());
    }
    std::mt19937 rng(14);
    std::uniform_int_distribution<int> delayMicros(0, 30000);
    for (int k = 0; k < kills; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForEver(file, saved + 1, fds[1]);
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
        ASSERT_FALSE(std::filesystem::exists(dir.path / "progress.json.corrupt-1")) << "the file was not whole";
        const int32_t version = after.getInt("Version", -1);
        // The save the kill interrupted may have finished its rename before the report went out.
        ASSERT_TRUE(version == saved || version == saved + 1) << "found version " << version;
        ASSERT_EQ(after.all().size(), static_cast<size_t>(kKeys + 1));
        for (const auto& [key, value] : after.all()) ASSERT_EQ(value, version) << key;
        saved = version;
    }
    RecordProperty("versions_saved", saved);
}
