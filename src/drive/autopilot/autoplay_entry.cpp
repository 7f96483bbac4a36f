#include "drive/autopilot/autoplay.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <vector>

#include "drive/autopilot/pilot.h"
#include "platform/core/engine.h"
#include "shell/progress.h"

namespace {

// "all", "15" or "1,2,9,15": the levels in play order; empty on a bad list. "all" is every
// level from 1 to 18, each opened by winning the one before; none is skipped, so a level
// without a plan ends the run as not won.
std::vector<int> levelsToPlay(const std::string& which) {
    std::vector<int> out;
    if (which == "all") {
        for (int l = progress::kFirstLevel; l <= progress::kLastLevel; ++l) out.push_back(l);
        return out;
    }
    std::stringstream in(which);
    std::string part;
    while (std::getline(in, part, ',')) {
        int level = 0;
        if (!progress::parseLevelName(part, level) || !progress::isPlayableLevel(level)) return {};
        out.push_back(level);
    }
    return out;
}

// True when levels[i] comes right after the level played before it, so winning that one and
// pressing "Next" opens and starts it.
bool reachedByWin(const std::vector<int>& levels, size_t i) { return i > 0 && levels[i - 1] == levels[i] - 1; }

// A level the run cannot reach by winning the one before is opened in the store first, as a
// tester would; the line on stderr says so.
void openLockedLevels(Engine& engine, const std::vector<int>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) {
        const int l = levels[i];
        const bool firstOfMode = l == progress::kFirstLevel || l == progress::kFirstModeTwoLevel;
        if (firstOfMode || reachedByWin(levels, i) || engine.prefs().getInt(progress::unlockedKey(l)) != 0) continue;
        engine.prefs().setInt(progress::unlockedKey(l), 1);
        std::fprintf(stderr, "autoplay: level %d was locked; opened it for this run\n", l);
    }
}

}  // namespace

int autopilot::autoplay(Engine& engine, const std::filesystem::path& contentDir, const std::string& which,
                        const std::function<bool()>& stepFrame) {
    const std::vector<int> levels = levelsToPlay(which);
    if (levels.empty()) {
        std::fprintf(stderr, "autoplay: \"%s\" names no levels (a level 1..18, a list 1,2,9 or all)\n", which.c_str());
        return 2;
    }
    openLockedLevels(engine, levels);
    autopilot::Pilot pilot(engine, stepFrame);
    bool allWon = true;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int level = levels[i];
        autopilot::Plan plan;
        std::string why;
        bool ok = autopilot::loadPlan(autopilot::planFile(contentDir, level), plan, why);
        if (ok) {
            ok = reachedByWin(levels, i) || pilot.openFromMenu(level, why);  // "Next" already started it
        }
        autopilot::Pilot::Result r;
        const auto wallStart = std::chrono::steady_clock::now();
        if (ok) {
            r = pilot.play(plan);
            why = r.why;
        }
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
        std::printf("level %d: %s, %.2f game s, %.2f wall s, %ld frames\n", level,
                    r.won ? "won" : ("not won (" + why + ")").c_str(), r.gameSeconds, wall.count(), r.frames);
        std::fflush(stdout);
        if (!r.won) {
            allWon = false;
            break;  // the run stands in an unknown state; later levels would only add noise
        }
        if (i + 1 < levels.size() && !pilot.leaveWon(reachedByWin(levels, i + 1), why)) {
            std::printf("level %d: left the win panel badly (%s)\n", level, why.c_str());
            allWon = false;
            break;
        }
    }
    return allWon ? 0 : 1;
}
