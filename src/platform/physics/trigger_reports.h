// trigger_reports.h — turns each step's touching pairs into begun / kept / ended lists.
#pragma once
#include <vector>

#include "platform/physics/physics_types.h"

namespace physics {

// Merges last step's sorted pair set with this step's (new pairs begin, kept pairs persist,
// missing pairs end). A pair begins only when its shapes overlap, but once begun it is kept
// while the narrowphase still holds contact points for it (Bullet keeps them up to its 2 cm
// breaking distance), so a body resting on an edge does not flicker in and out.
class PairTracker {
public:
    struct Changes {
        std::vector<ColliderPair> begun, kept, ended;
    };

    // `touching` and `near` may hold duplicates in any order; `touching` pairs count as near.
    Changes update(std::vector<ColliderPair> touching, std::vector<ColliderPair> near);
    // The same, sorting `touching` and `near` in place and writing over `out`, whose storage is
    // reused: a world steps without allocating once the lists have grown to their usual sizes.
    void update(std::vector<ColliderPair>& touching, std::vector<ColliderPair>& near, Changes& out);

    // Drops a collider's pairs without reporting them (the collider no longer exists).
    void forget(ColliderId id);

    const std::vector<ColliderPair>& current() const { return current_; }

private:
    std::vector<ColliderPair> current_;  // sorted, unique
    std::vector<ColliderPair> next_;     // the next current_, kept for its storage
};

}  // namespace physics
