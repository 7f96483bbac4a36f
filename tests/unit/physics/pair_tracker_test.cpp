// Pair bookkeeping between steps: begin, keep, end, with the near-contact grace.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "platform/physics/trigger_reports.h"

using namespace physics;

namespace {

ColliderPair P(std::uint32_t a, std::uint32_t b) { return makePair(ColliderId{a}, ColliderId{b}); }
using Pairs = std::vector<ColliderPair>;

// A case fills these in brace order: the two input lists first, then the three lists expected
// back.
struct Step {
    Pairs touching, near;
    Pairs begun, kept, ended;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

}  // namespace

TEST(PairTracker, FollowsPairsAcrossSteps) {
    const Case cases[] = {
        {"touch begins, stays, ends",
         {{{P(1, 2)}, {}, {P(1, 2)}, {}, {}}, {{P(1, 2)}, {}, {}, {P(1, 2)}, {}}, {{}, {}, {}, {}, {P(1, 2)}}}},
        {"near alone never begins a pair", {{{}, {P(1, 2)}, {}, {}, {}}, {{}, {P(1, 2)}, {}, {}, {}}}},
        {"a begun pair is kept while near, ends when gone",
         {{{P(1, 2)}, {}, {P(1, 2)}, {}, {}}, {{}, {P(1, 2)}, {}, {P(1, 2)}, {}}, {{}, {}, {}, {}, {P(1, 2)}}}},
        {"duplicates and both spellings fold into one pair",
         {{{P(1, 2), P(2, 1), P(1, 2)}, {P(1, 2)}, {P(1, 2)}, {}, {}}}},
        {"lists come out sorted",
         {{{P(5, 9), P(1, 7), P(1, 3)}, {}, {P(1, 3), P(1, 7), P(5, 9)}, {}, {}},
          {{P(1, 7)}, {}, {}, {P(1, 7)}, {P(1, 3), P(5, 9)}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One tracker serves all steps of a case, because each step's expectation depends on the
        // pairs left on by the step before.
        PairTracker t;
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(n++);
            PairTracker::Changes ch = t.update(s.touching, s.near);
            EXPECT_EQ(ch.begun, s.begun);
            EXPECT_EQ(ch.kept, s.kept);
            EXPECT_EQ(ch.ended, s.ended);
        }
    }
}

TEST(PairTracker, ForgottenColliderEndsSilently) {
    PairTracker t;
    t.update({P(1, 2), P(2, 3), P(4, 5)}, {});
    // Collider 2 is in two of the three pairs, once as the second id and once as the first, and
    // both must go.
    t.forget(ColliderId{2});
    EXPECT_EQ(t.current(), (Pairs{P(4, 5)}));
    PairTracker::Changes ch = t.update({P(4, 5)}, {});
    // Pairs 1-2 and 2-3 are absent from this update too, so they would be listed as ended had
    // forget left them in.
    EXPECT_TRUE(ch.ended.empty());
    EXPECT_EQ(ch.kept, (Pairs{P(4, 5)}));
}

// Many steps of made-up lists against the rule written out with sets: a pair is on when it
// touches, or was on and is still near; it begins, is kept or ends by that. Lists arrive with
// duplicates and both spellings, and the tracker's reused lists must not carry anything over.
TEST(PairTracker, FollowsTheRuleOverManyRandomSteps) {
    // The fixed seed repeats the same run each time. Six ids allow only 21 different pairs,
    // counting an id with itself, so pairs often recur from step to step.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> id(1, 6), count(0, 8);
    PairTracker t;
    PairTracker::Changes ch;
    std::set<ColliderPair> on;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        Pairs touching, near;
        for (std::uint32_t k = count(random); k > 0; --k) touching.push_back(P(id(random), id(random)));
        for (std::uint32_t k = count(random); k > 0; --k) near.push_back(P(id(random), id(random)));
        // The set folds duplicates and sorts. Near pairs join only if they were on after the
        // previous step: with 1-2 on, near 1-2 keeps it, while near 3-4 adds nothing.
        std::set<ColliderPair> next(touching.begin(), touching.end());
        for (const ColliderPair& p : near)
            if (on.count(p)) next.insert(p);
        Pairs begun, kept, ended;
        for (const ColliderPair& p : next) (on.count(p) ? kept : begun).push_back(p);
        for (const ColliderPair& p : on)
            if (!next.count(p)) ended.push_back(p);
        // Odd steps fill the caller's ch, which still holds the previous step's lists, and even
        // steps assign a returned value. Leftovers in a reused list would show up in the
        // comparisons below.
        if (step % 2) {
            t.update(touching, near, ch);
        } else {
            ch = t.update(touching, near);
        }
        // These compare vectors, so order counts as well as content; the expected lists are sorted
        // because they were filled by walking sets.
        EXPECT_EQ(ch.begun, begun);
        EXPECT_EQ(ch.kept, kept);
        EXPECT_EQ(ch.ended, ended);
        // on moves forward only now, since begun, kept and ended were all worked out against the
        // previous step's pairs.
        on = next;
        EXPECT_EQ(t.current(), Pairs(on.begin(), on.end()));
    }
}
