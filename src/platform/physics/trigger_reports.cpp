#include "platform/physics/trigger_reports.h"

#include <algorithm>
#include <iterator>

namespace physics {

namespace {

void sortUnique(std::vector<ColliderPair>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

PairTracker::Changes PairTracker::update(std::vector<ColliderPair> touching, std::vector<ColliderPair> near) {
    sortUnique(touching);
    sortUnique(near);

    // Kept from last step: still near. Plus everything touching now.
    std::vector<ColliderPair> stillNear;
    std::set_intersection(current_.begin(), current_.end(), near.begin(), near.end(), std::back_inserter(stillNear));
    std::vector<ColliderPair> next;
    std::set_union(stillNear.begin(), stillNear.end(), touching.begin(), touching.end(), std::back_inserter(next));

    Changes c;
    std::set_difference(next.begin(), next.end(), current_.begin(), current_.end(), std::back_inserter(c.begun));
    std::set_intersection(next.begin(), next.end(), current_.begin(), current_.end(), std::back_inserter(c.kept));
    std::set_difference(current_.begin(), current_.end(), next.begin(), next.end(), std::back_inserter(c.ended));
    current_ = std::move(next);
    return c;
}

void PairTracker::forget(ColliderId id) {
    std::erase_if(current_, [id](const ColliderPair& p) { return p.a == id || p.b == id; });
}

}  // namespace physics
