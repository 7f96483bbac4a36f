#include "platform/physics/trigger_reports.h"

#include <algorithm>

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
    out.begun.clear();
    out.kept.clear();
    out.ended.clear();
    next_.clear();
    // One walk over the three sorted lists in step. A pair goes on when it touches now, or was
    // on last step and is still near (touching counts as near).
    size_t c = 0, t = 0, n = 0;
    const size_t nc = current_.size(), nt = touching.size(), nn = near.size();
    while (c < nc || t < nt) {
        ColliderPair p = c < nc ? current_[c] : touching[t];
        if (t < nt && touching[t] < p) p = touching[t];
        const bool was = c < nc && current_[c] == p;
        const bool touches = t < nt && touching[t] == p;
        bool on = touches;
        if (was && !on) {
            while (n < nn && near[n] < p) ++n;
            on = n < nn && near[n] == p;
        }
        if (on) next_.push_back(p);
        if (on && !was) out.begun.push_back(p);
        if (on && was) out.kept.push_back(p);
        if (was && !on) out.ended.push_back(p);
        c += was;
        t += touches;
    }
    current_.swap(next_);
}

void PairTracker::forget(ColliderId id) {
    std::erase_if(current_, [id](const ColliderPair& p) { return p.a == id || p.b == id; });
}

}  // namespace physics
