// Spline followers: a train placed along its track's points as they stand in the world.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/same_bits.h"
#include "platform/core/transform.h"
#include "platform/media/spline_follower.h"
#include "test_world.h"

namespace {

// Where a train d metres along its points stands, worked out afresh from the points' world
// positions as they are now: the walk along the segments, each point to the next.
glm::vec3 alongPoints(const std::vector<Ref<Object>>& points, float d) {
    std::vector<glm::vec3> at;
    for (const Ref<Object>& p : points)
        if (const Object* o = p.get()) at.push_back(o->transform().position());
    float left = d;
    for (size_t i = 1; i < at.size(); ++i) {
        const float seg = glm::length(at[i] - at[i - 1]);
        if (left <= seg || i + 1 == at.size()) return at[i - 1] + (at[i] - at[i - 1]) * std::min(1.0f, left / seg);
        left -= seg;
    }
    return at.back();
}

// A train 5 m along a three-point track (points under the track, the first 4 m long).
struct Track {
    SplineFollower* train = nullptr;
    Object* track = nullptr;
    Object* other = nullptr;
    Object* twin = nullptr;  // stands where the track first stands
    Object* points[3] = {};
    TestWorld world{[this](Scene& s) {
        track = &s.createObject("Track");
        other = &s.createObject("Siding");
        twin = &s.createObject("Twin");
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
    glm::vec3 expected() const { return alongPoints(train->points, train->distance); }
};

}  // namespace

// The points' places are kept between frames while nothing under them moves; whatever moves
// them — the track, one point, a point taken away (gone at the frame's end) or moved to
// another parent, even one that stands just where the old one does until it moves — the
// train follows.
TEST(SplineFollower, FollowsEveryChangeToItsPoints) {
    Track t;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"a point to a parent standing where its own does", [&] { t.points[1]->setParent(t.twin); }},
        {"that parent moved", [&] { t.twin->transform().localPosition = {2, 1, 0}; }},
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
    t.points[2]->destroy();  // one point left: the whole path is that point
    t.world.frames(2);
    EXPECT_EQ(t.train->pointAt(3.0f), t.points[0]->transform().position());
}

// A running train stands and faces exactly where placing it afresh from its points puts it
// (setPosition at its distance, lookAt half a metre ahead), frame after frame: along a straight stretch, when the
// carriage it rides on turns or moves under it (or what the carriage is hung under moves), when its track turns,
// and round a corner.
TEST(SplineFollower, RunningTrainIsPlacedAsLookAtWouldPlaceIt) {
    SplineFollower* train = nullptr;
    Object *carriage = nullptr, *track = nullptr, *wagon = nullptr;
    TestWorld world{[&](Scene& s) {
        carriage = &s.createObject("Carriage");
        wagon = &s.createObject("Wagon");
        track = &s.createObject("Track");
        const glm::vec3 at[] = {{0, 0, 0}, {0, 0, 30}, {20, 0, 30}};
        for (int i = 0; i < 3; ++i) {
            Object& p = s.createObject("P" + std::to_string(i), track);
            p.transform().localPosition = at[i];
        }
        Object& o = s.createObject("Train", carriage);
        train = &o.addComponent<SplineFollower>();
        for (int i = 0; i < 3; ++i) train->points.emplace_back(s.find("P" + std::to_string(i)));
        train->speed = 6.0f;
    }};
    Transform& probe = world.scene().createObject("Probe", carriage).transform();
    const struct {
        const char* what;
        int frames;
        std::function<void()> change;
    } cases[] = {
        {"straight on", 30, [] {}},
        // Where the carriage stands, so nothing moves until the wagon does.
        {"the carriage hung under a wagon", 2, [&] { carriage->setParent(wagon); }},
        {"the wagon moved", 20, [&] { wagon->transform().localPosition = {3, 0, -2}; }},
        // Half round about y: the train's world pose stays exactly what it was, its turn in
        // the carriage does not.
        {"the carriage turned half round", 2, [&] { carriage->transform().localRotation = glm::quat(0, 0, 1, 0); }},
        {"the carriage turned", 20, [&] { carriage->transform().setLocalEulerAngles({0, 35, 0}); }},
        {"the carriage moved", 20, [&] { carriage->transform().localPosition = {-4, 0, 9}; }},
        {"the track turned", 20, [&] { track->transform().setLocalEulerAngles({0, -20, 0}); }},
        {"round the corner", 240, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int f = 0; f < c.frames; ++f) {
            world.frames(1);
            const Transform& t = train->transform();
            probe.localRotation = t.localRotation;
            const float ahead = std::min(train->distance + 0.5f, train->length());
            probe.setPosition(alongPoints(train->points, train->distance));
            probe.lookAt(alongPoints(train->points, ahead));
            ASSERT_TRUE(sameBits(probe.localPosition, t.localPosition)) << "frame " << f;
            ASSERT_TRUE(sameBits(probe.localRotation, t.localRotation)) << "frame " << f;
        }
    }
    EXPECT_GT(train->distance, 30.0f) << "the train went round the corner";
}
