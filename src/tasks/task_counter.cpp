#include "tasks/task_counter.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/text.h"
#include "tasks/groundwork/drilling.h"
#include "tasks/groundwork/sand_laying.h"
#include "tasks/groundwork/screw_script.h"

namespace {

struct Kind {
    const char* what;
    const char* noun;  // "... of 2 groups drilled"
};
constexpr Kind kKinds[] = {{"drilled", "groups drilled"},
                           {"rolled", "piles rolled"},
                           {"tipped", "dumps tipped"},
                           {"sprayed", "tiles sprayed"},
                           {"screwed", "screws fitted"}};

const char* nounOf(const std::string& what) {
    for (const Kind& k : kKinds)
        if (what == k.what) return k.noun;
    return nullptr;
}

}  // namespace

bool TaskCounter::counts(int32_t& done, int32_t& total) const {
    const Object* task = Task.get();
    if (what == "rolled") {
        done = SandPlane::dumperChecker;
        total = SandPlane::kPiles;
    } else if (what == "tipped") {
        done = SandLaying::dumperChecker;
        total = SandLaying::kDumps;
    } else if (what == "drilled") {
        const Drilling* d = task ? task->getComponent<Drilling>() : nullptr;
        if (!d) return false;
        done = d->count;
        total = Drilling::kGroupsToWin;
    } else if (what == "screwed") {
        const Screw_Script* s = task ? task->getComponent<Screw_Script>() : nullptr;
        if (!s) return false;
        done = 0;
        for (int screw = 1; screw <= 3; ++screw) done += s->fitted(screw) ? 1 : 0;
        total = 3;
    } else if (what == "sprayed") {
        if (!task) return false;
        const unsigned long epoch = scene().structureEpoch();
        if (tilesOf_ != task || tilesEpoch_ != epoch) {
            tiles_.clear();
            for (const Object* tile : task->children()) tiles_.push_back({tile, tile->getComponent<Collider>()});
            tilesOf_ = task;
            tilesEpoch_ = epoch;
        }
        done = total = 0;
        for (const Tile& tile : tiles_) {
            if (!tile.object->compareTag("Tile")) continue;
            ++total;
            if (tile.collider && !tile.collider->enabled()) ++done;  // the spray switches a tile's collider off for good
        }
    } else {
        return false;
    }
    done = std::clamp(done, 0, total);
    return true;
}

void TaskCounter::refresh() {
    if (!nounOf(what)) {
        engine().log().errorOnce("TaskCounter: " + object().path() + ": nothing called \"" + what + "\" to count");
        return;
    }
    int32_t done = 0, total = 0;
    if (!counts(done, total) || (done == shownDone_ && total == shownTotal_)) return;
    shownDone_ = done;
    shownTotal_ = total;
    if (auto* text = object().getComponent<Text>())
        text->text = std::to_string(done) + " of " + std::to_string(total) + " " + nounOf(what);
}

REGISTER_COMPONENT(TaskCounter) { FIELDS(what, Task); }
