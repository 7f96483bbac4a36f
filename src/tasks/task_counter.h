// task_counter.h — "1 of 2 groups drilled": a small label beside a level's task controls that
// reads the task component's own count every frame; it counts nothing itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Collider;

// On an object with a Text. `what` names the count:
//   "drilled"  groups drilled by the Drilling on `Task`, of the two that win
//   "rolled"   sand piles rolled flat by the roller, of its twelve
//   "tipped"   spots the dumper truck has tipped at, of its eight
//   "sprayed"  the "Tile" children of `Task` sprayed (their collider off), of all of them
//   "screwed"  screws fitted by the Screw_Script on `Task`, of three
class TaskCounter : public Behaviour {
public:
    std::string what;
    Ref<Object> Task;

    void onEnable() override { refresh(); }
    void update() override { refresh(); }

    // The numbers shown; false when there is nothing to count (no task, an unknown `what`).
    bool counts(int32_t& done, int32_t& total) const;

private:
    void refresh();
    // The entry of `what` among the counts (one past the last when unknown), found again only when
    // `what` changes.
    int kind() const;
    mutable std::string kindOf_;
    mutable int kind_ = 0;
    mutable bool kindKnown_ = false;
    int32_t shownDone_ = -1, shownTotal_ = -1;
    // The Task's children with the collider each holds, found again only when the scene's tree
    // changed (objects made, destroyed or moved, components added), and the sprayed count made
    // from them, counted again only then, after anything was switched on or off, or after a tag
    // was written.
    struct Tile {
        const Object* object;
        const Collider* collider;
    };
    mutable std::vector<Tile> tiles_;
    mutable const Object* tilesOf_ = nullptr;
    mutable unsigned long tilesTree_ = 0;
    mutable unsigned long countedEpoch_ = 0;
    mutable std::uint64_t countedTags_ = 0;
    mutable bool counted_ = false;
    mutable int32_t sprayed_ = 0, tagged_ = 0;
};
