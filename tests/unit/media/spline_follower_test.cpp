// Spline followers: a train placed along its track's points as they stand in the world.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/transform.h"
#include "platform/media/spline_follower.h"
#include "test_world.h"

namespace {

// A train 5 m along a three-point track (points under the track, the first 4 m long).
struct Track {
    SplineFollower* train = nullptr;
    Object* track = nullptr;
    Object* other = nullptr;
    Object* points[3] = {};
    TestWorld world{[this](Scene& s) {
        track = &s.createObject("Track");
        other = &s.createObject("Siding");
        const glm::vec3 at[3] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}};
        for (int i = 0; i < 3; ++i) {
            points[i] = &s.createObject("P" + std::to_string(i), track);
            points[i]->transform().localPosition = at[i];
        }
        train = &s.createObject("Train").addComponent<SplineFollower>();
        for (Object* p : points) train->points.emplace_back(p);
        train->distance = 5.0f;
        train->faceForward = false;
    }};
    // Where the train must stand, from the points' world positions as they are now.
    glm::vec3 expected() const {
        std::vector<glm::vec3> at;
        for (const Ref<Object>& p : train->points)
            if (const Object* o = p.get()) at.push_back(o->transform().position());
        float left = train->distance;
        for (size_t i = 1; i < at.size(); ++i) {
            const float seg = glm::length(at[i] - at[i - 1]);
            if (left <= seg || i + 1 == at.size()) return at[i - 1] + (at[i] - at[i - 1]) * std::min(1.0f, left / seg);
            left -= seg;
        }
        return at.back();
    }
};

}  // namespace

// The points' places are kept between frames while nothing under them moves; whatever moves
// them — the track, one point, a point taken away (gone at the frame's end) or moved to
// another parent — the train follows.
TEST(SplineFollower, FollowsEveryChangeToItsPoints) {
    Track t;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"track moved", [&] { t.track->transform().localPosition = {10, 0, -3}; }},
        {"track turned", [&] { t.track->transform().setLocalEulerAngles({0, 90, 0}); }},
        {"track scaled", [&] { t.track->transform().localScale = glm::vec3(2.0f); }},
        {"a point moved", [&] { t.points[1]->transform().localPosition = {3, 0, 4}; }},
        {"a point to another parent", [&] { t.points[2]->setParent(t.other); }},
        {"the other parent moved", [&] { t.other->transform().localPosition = {0, 5, 0}; }},
        {"a point taken away", [&] { t.points[1]->destroy(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        t.world.frames(2);
        const glm::vec3 at = t.train->transform().position(), want = t.expected();
        EXPECT_NEAR(glm::distance(at, want), 0.0f, 1e-4f) << at.x << " " << at.y << " " << at.z;
    }
}
