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
    Changes c;
    update(touching, near, c);
    return c;
}

void PairTracker::update(std::vector<ColliderPair>& touching, std::vector<ColliderPair>& near, Changes& out) {
    sortUnique(touching);
    sortUnique(near);

    // Kept from last step: still near. Plus everything touching now.
    stillNear_.clear();
    std::set_intersection(current_.begin(), current_.end(), near.begin(), near.end(), std::back_inserter(stillNear_));
    next_.clear();
    std::set_union(stillNear_.begin(), stillNear_.end(), touching.begin(), touching.end(), std::back_inserter(next_));

    out.begun.clear();
    out.kept.clear();
    out.ended.clear();
    std::set_difference(next_.begin(), next_.end(), current_.begin(), current_.end(), std::back_inserter(out.begun));
    std::set_intersection(next_.begin(), next_.end(), current_.begin(), current_.end(), std::back_inserter(out.kept));
    std::set_difference(current_.begin(), current_.end(), next_.begin(), next_.end(), std::back_inserter(out.ended));
    current_.swap(next_);
}

void PairTracker::forget(ColliderId id) {
    std::erase_if(current_, [id](const ColliderPair& p) { return p.a == id || p.b == id; });
}

}  // namespace physics
