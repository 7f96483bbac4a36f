// spline_follower.h — moves its object along a path of points at a settable speed (trains, cutscenes).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Runs on the frame loop: distance grows by speed × game frame time while enabled.
class SplineFollower : public Behaviour {
public:
    std::vector<Ref<Object>> points;  // the path's control points, in order (their world positions)
    float speed = 0.0f;               // metres per game second along the path
    float distance = 0.0f;            // metres travelled from the first point
    bool loop = false;                // wrap around at the end instead of stopping
    bool faceForward = true;          // turn the object along the path

    void update() override;
    float length() const;
    glm::vec3 pointAt(float d) const;  // world position at distance d along the path
    bool atEnd() const { return !loop && distance >= length(); }

private:
    void place();  // at distance, on the path made this frame
    glm::vec3 onPath(float d) const;  // pointAt(d) on a path with points, made this frame
    void onPath(float d, float d2, glm::vec3& at, glm::vec3& at2) const;  // both at once
    // The points' world positions and the path length. They are made again only when what they
    // come from has changed (a point's local position or parent, its parent's world pose, a
    // point gone), checked once a frame: the follower asks for them several times a frame.
    // The points and everything above them are watched: while no watched transform has moved
    // since the last look, the check reads only the entries, not the points.
    void refresh() const;
    void refreshOn(long frame) const;
    bool pathHolds() const;
    void makePath() const;
    struct Source {
        const Transform* parent = nullptr;
        unsigned long parentStamp = 0;     // the parent's worldStamp() then
        glm::vec3 local{0.0f};
    };
    mutable std::vector<const Object*> madeOf_;  // one per entry of points (null: empty or gone)
    mutable std::vector<Source> made_;    // with madeOf_, what at_ was made from
    mutable std::uint64_t movesSeen_ = 0;  // Transform::watchedMoves() when the path was last seen to hold
    mutable std::vector<glm::vec3> at_;   // world position of each live point, in order
    mutable std::vector<float> segment_;  // segment_[i]: length from at_[i] to at_[i + 1]
    mutable float length_ = 0.0f;
    mutable long refreshedOnFrame_ = -1;
    mutable bool pathMade_ = false;
    Transform::KeptTurn facing_;  // the last turn made facing along the path
    Transform::KeptAbove above_;  // the parent's world state, kept while nothing above moves
};
