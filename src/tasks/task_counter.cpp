/*
 * Turns the progress of one task into a label such as "1 of 2 groups drilled". Each refresh
 * resolves `what` to an entry of a small table, asks counts() for the two numbers, and writes the
 * Text on its own object only when that pair differs from the last one. The rolled and tipped
 * counts are statics of their classes and need no Task, while the other three are read from the
 * Task object. The sprayed count means walking the task's children, so it is cached and redone
 * only when an epoch or the tag write counter has moved.
 */
#include "tasks/task_counter.h"

#include <algorithm>
#include <iterator>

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

// The order must match kKinds: kind() stores a table index as one of these values, and refresh()
// uses it to pick the noun. kUnknown comes out as 5, one past the last entry.
enum KindIndex { kDrilled, kRolled, kTipped, kSprayed, kScrewed, kUnknown };

}  // namespace

int TaskCounter::kind() const {
    // kind_ starts at 0, which is kDrilled, so the flag forces one lookup before the cached value
    // is believed.
    if (!kindKnown_ || what != kindOf_) {
        kind_ = kUnknown;
        for (size_t i = 0; i < std::size(kKinds); ++i)
            if (kind_ == kUnknown && what == kKinds[i].what) kind_ = static_cast<int>(i);
        kindOf_ = what;
        kindKnown_ = true;
    }
    return kind_;
}

bool TaskCounter::counts(int32_t& done, int32_t& total) const {
    const Object* task = Task.get();
    const int k = kind();
    if (k == kRolled) {
        done = SandPlane::dumperChecker;
        total = SandPlane::kPiles;
    } else if (k == kTipped) {
        done = SandLaying::dumperChecker;
        total = SandLaying::kDumps;
    } else if (k == kDrilled) {
        const Drilling* d = task ? task->getComponent<Drilling>() : nullptr;
        if (!d) return false;
        done = d->count;
        total = Drilling::kGroupsToWin;
    } else if (k == kScrewed) {
        const Screw_Script* s = task ? task->getComponent<Screw_Script>() : nullptr;
        if (!s) return false;
        done = 0;
        // Screws are numbered from 1, and they may be fitted in any order: with 1 and 3 fitted
        // this gives 2 of 3.
        for (int screw = 1; screw <= 3; ++screw) done += s->fitted(screw) ? 1 : 0;
        total = 3;
    } else if (k == kSprayed) {
        if (!task) return false;
        // A tile added or gone, a collider switched (the epoch counts every switch, an inactive
        // object's too) or any tag written: only then can the count differ.
        const Scene& tree = task->scene();
        // The list is keyed on the task as well as the tree, so pointing Task at another object
        // rebuilds it. Clearing counted_ forces a recount even if the structure epoch and the tag
        // counter stand still.
        if (tilesOf_ != task || tilesTree_ != tree.treeEpoch()) {
            tiles_.clear();
            for (const Object* tile : task->children()) tiles_.push_back({tile, tile->getComponent<Collider>()});
            tilesOf_ = task;
            tilesTree_ = tree.treeEpoch();
            counted_ = false;
        }
        const unsigned long epoch = tree.structureEpoch();
        const std::uint64_t tags = ObjectTag::writes();
        if (!counted_ || countedEpoch_ != epoch || countedTags_ != tags) {
            sprayed_ = tagged_ = 0;
            for (const Tile& tile : tiles_) {
                // The list holds every child and the tag is tested here, so a retagged child
                // enters or leaves the total without the list being rebuilt. A tagged child
                // without a collider adds to the total but never to the sprayed count.
                if (!tile.object->compareTag("Tile")) continue;
                ++tagged_;
                if (tile.collider && !tile.collider->enabled()) ++sprayed_;  // the spray switches a tile's collider off for good
            }
            countedEpoch_ = epoch;
            countedTags_ = tags;
            counted_ = true;
        }
        done = sprayed_;
        total = tagged_;
    } else {
        return false;
    }
    // Keeps the label in range: a count of 3 against a total of 2 reads "2 of 2".
    done = std::clamp(done, 0, total);
    return true;
}

void TaskCounter::refresh() {
    const int k = kind();
    if (k == kUnknown) {
        engine().log().errorOnce("TaskCounter: " + object().path() + ": nothing called \"" + what + "\" to count");
        return;
    }
    int32_t done = 0, total = 0;
    // The shown pair starts at -1 and a clamped count is never negative, so the first successful
    // count is always written.
    if (!counts(done, total) || (done == shownDone_ && total == shownTotal_)) return;
    shownDone_ = done;
    shownTotal_ = total;
    if (auto* text = object().getComponent<Text>())
        text->text = std::to_string(done) + " of " + std::to_string(total) + " " + kKinds[static_cast<size_t>(k)].noun;
}

REGISTER_COMPONENT(TaskCounter) { FIELDS(what, Task); }
