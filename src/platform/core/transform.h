// transform.h — an object's place in its parent: local position, rotation and scale, and the world view of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class Object;
class Transform;

// Rotations compose about z, then x, then y (so Euler (x, y, z) means: roll about z first,
// then pitch about x, then yaw about y). Euler angles read back lie in [0, 360).
glm::quat quatFromEuler(const glm::vec3& degrees);
glm::vec3 eulerFromQuat(const glm::quat& q);

// One of a transform's local pose fields. It reads as the glm value it holds (members,
// operators, glm functions, conversions), and every whole write to it (=, +=, -=, *=, /=)
// that changes its bits tells its transform that it moved, so systems that follow transforms (the physics) look
// again only at what moved. A write that bypasses it (to one component, `p.x = 1`, or through
// a reference or pointer to the glm value) is not seen: write the whole value, or call
// Transform::markMoved() after it.
template <class T, int Field>
class PoseField : public T {
public:
    explicit PoseField(const T& v) : T(v) {}
    // Not copied on its own: a copy would belong to no transform (`auto p = t.localPosition`
    // does not compile; write `glm::vec3 p = t.localPosition`).
    PoseField(const PoseField&) = delete;
    PoseField& operator=(const PoseField& v) { return *this = static_cast<const T&>(v); }
    // The same bits again (a joint held still, a part set where it stands) is no move: the
    // value stays as the last step saw it, so the transform is not listed for it.
    PoseField& operator=(const T& v) {
        if (std::memcmp(static_cast<const T*>(this), &v, sizeof(T)) == 0) return *this;
        T::operator=(v);
        moved();
        return *this;
    }
    template <class U>
    PoseField& operator+=(const U& v) {
        T::operator+=(v);
        moved();
        return *this;
    }
    template <class U>
    PoseField& operator-=(const U& v) {
        T::operator-=(v);
        moved();
        return *this;
    }
    template <class U>
    PoseField& operator*=(const U& v) {
        T::operator*=(v);
        moved();
        return *this;
    }
    template <class U>
    PoseField& operator/=(const U& v) {
        T::operator/=(v);
        moved();
        return *this;
    }
    const T& value() const { return *this; }

private:
    inline void moved();
};

// The local pose, as fields at known places, so each field finds its transform.
struct LocalPoseFields {
    PoseField<glm::vec3, 0> localPosition{glm::vec3(0.0f)};
    PoseField<glm::quat, 1> localRotation{glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    PoseField<glm::vec3, 2> localScale{glm::vec3(1.0f)};
};

// The transforms of one scene written since the physics last looked, each listed once.
class MovedTransforms {
public:
    const std::vector<Transform*>& list() const { return list_; }
    bool empty() const { return list_.empty(); }
    // Forgets them all (each transform may be listed again by its next write).
    void clear();

private:
    friend class Transform;
    std::vector<Transform*> list_;
};

// Laid out for the world cache's check, which walks up the parents and compares at each level
// the local pose with what the cache was made from: the pose, the parent link and the cache's
// stamps share the transform's first line, what they are compared with its second.
class alignas(64) Transform : public LocalPoseFields {
    // First, beside the fields whose writes set it.
    static constexpr std::uint32_t kNotListed = 0xffffffffu;
    std::uint32_t movedAt_ = kNotListed;  // its place in its scene's MovedTransforms
    mutable bool watched_ = false;        // see watchWithAncestors()

public:
    // A mark the physics keeps with the transform (the colliders at or below it), valid while
    // `generation` is the one the physics last marked transforms with.
    struct FollowMark {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;
    };
    mutable FollowMark followMark;

private:
    Transform* parent_ = nullptr;  // kept by Object with its parent

public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    // localPosition, localRotation, localScale: see LocalPoseFields.

    // Tells the scene that this transform's local pose changed: every whole write to a local
    // pose field does it; call it after writing a part of one (`localPosition.x = 1`) or
    // writing through a reference. Colliders call it for their own fields too.
    void markMoved() {
        if (watched_) ++watchedMoves_;
        if (movedAt_ == kNotListed) listMoved();
    }
    // Whether markMoved() was called since the scene's list was last cleared.
    bool movedListed() const { return movedAt_ != kNotListed; }
    // Takes it off the scene's list again: for the physics, when the only write since it last
    // looked was its own (a body's pose written back after its step).
    void unlistMoved() {
        if (movedAt_ != kNotListed) unlist();
    }

    Object& object() const { return owner_; }
    Transform* parent() const { return parent_; }  // the parent object's transform, null at a root

    // Watched transforms are those whose world pose something keeps from frame to frame (a
    // path's points and what they hang from, what a follower stands under). Every whole write
    // to a watched transform's pose (and markMoved() on one), a new parent for one and its end
    // move one count for the whole process: while the count reads what it read when the
    // keeper looked, no watched transform's world pose has changed, bit for bit. Watching
    // stays for the transform's life; a write to one then costs a count more.
    void watchWithAncestors() const;
    static std::uint64_t watchedMoves() { return watchedMoves_; }

    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation); }
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::mat4 localMatrix() const;
    glm::mat4 worldMatrix() const;
    // A number that changes whenever worldMatrix() (or the world rotation) may have changed:
    // the same number means the same world pose, bit for bit. Unique across all transforms.
    unsigned long worldStamp() const { return worldCache().stamp; }
    // The inverse of worldMatrix(), kept while the world matrix holds.
    const glm::mat4& inverseWorldMatrix() const;
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    // position() and rotation() together, and setPosition() then setRotation(), each walking
    // the parents once; the values are the same bit for bit.
    void worldPose(glm::vec3& position, glm::quat& rotation) const;
    void setWorldPose(const glm::vec3& position, const glm::quat& rotation);
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void translateLocal(const glm::vec3& delta) { localPosition += localRotation * delta; }
    // Rotates about the object's own axes by Euler degrees (z, then x, then y).
    void rotateLocal(const glm::vec3& degrees) { localRotation = localRotation * quatFromEuler(degrees); }
    // Turns the object so that its forward axis points at a world point.
    void lookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    // lookAt(worldPoint, up()): turns the forward axis at the point, its own up the hint.
    void lookAtKeepingUp(const glm::vec3& worldPoint);

    // The world matrix as last computed, and what it was computed from: this transform's
    // local pose, its parent, and the parent's matrix (by its stamp). Asking again with all of
    // them unchanged costs a few compares per level instead of a matrix product; the value is
    // exactly what computing it again would give.
    struct WorldCache {
        // What the check reads first: the stamps, then what the cache was made from.
        unsigned long stamp = 0;  // 0: never computed
        unsigned long parentStamp = 0;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        const Transform* parent = nullptr;
        glm::mat4 world{1.0f};
        glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The inverse of `world`, made when first asked for this stamp.
        mutable glm::mat4 inverse{1.0f};
        mutable unsigned long inverseStamp = 0;
        const glm::mat4& inverseWorld() const;
        // Made from t's local pose as it is now, under p whose cache has stamp pStamp.
        bool madeFrom(const Transform& t, const Transform* p, unsigned long pStamp) const;
        void make(const Transform& t, const Transform* p, const WorldCache* pc);
    };
    // The parent's world state, checked once (null at a root), for several uses in a row while
    // nothing above this transform changes: each "From" form gives what the plain call gives
    // then, bit for bit.
    const WorldCache* above() const { return parentCache(); }
    // above() kept for a transform under watched ones: looked up again only after a watched
    // transform moved or this one got another parent (it watches what is above it).
    struct KeptAbove {
        const Transform* parent = nullptr;
        const WorldCache* above = nullptr;
        std::uint64_t moves = 0;
        bool known = false;
    };
    const WorldCache* above(KeptAbove& kept) const {
        if (kept.known && kept.moves == watchedMoves_ && kept.parent == parent_) return kept.above;
        return keepAbove(kept);
    }
    // position() kept for a transform that stands still under still parents (a waypoint, a
    // walker's goal): worked out again only after a watched transform moved or another
    // transform is asked for. Asking watches it and what is above it.
    struct KeptPosition {
        const Transform* of = nullptr;
        glm::vec3 at{0.0f};
        std::uint64_t moves = 0;
    };
    glm::vec3 position(KeptPosition& kept) const {
        if (kept.of == this && kept.moves == watchedMoves_) return kept.at;
        return keepPosition(kept);
    }
    static unsigned long stampOf(const WorldCache* above) { return above ? above->stamp : 0; }  // the parent's worldStamp()
    // The cache above the one given, as checked with it (null at a root): a parent's above()
    // from the child's, with no second walk up the parents.
    static const WorldCache* aboveOf(const WorldCache* c) { return c && c->parent ? &c->parent->cache_ : nullptr; }
    glm::vec3 positionFrom(const WorldCache* above) const;
    void setPositionFrom(const WorldCache* above, const glm::vec3& world);
    void lookAtKeepingUpFrom(const WorldCache* above, const glm::vec3& worldPoint);
    void lookAtFrom(const WorldCache* above, const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    // A turn lookAtFrom made, kept with what it depends on: the direction faced, the up hint
    // and the parent's world rotation. Something that faces the same way frame after frame (a
    // train on a straight stretch, a car on a straight run, a part on a machine driving straight)
    // gets the kept turn back, bit for bit what working it out again would give.
    struct KeptTurn {
        glm::vec3 facing{0.0f}, up{0.0f};
        glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool underParent = false;
        glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        bool known = false;
    };
    void lookAtFrom(const WorldCache* above, const glm::vec3& worldPoint, KeptTurn& kept,
                    const glm::vec3& worldUp = {0, 1, 0});
    void lookAtKeepingUpFrom(const WorldCache* above, const glm::vec3& worldPoint, KeptTurn& kept);
    void setWorldPoseFrom(const WorldCache* above, const glm::vec3& position, const glm::quat& rotation);
    void worldPoseFrom(const WorldCache* above, glm::vec3& position, glm::quat& rotation) const;

private:
    friend class Object;
    static std::uint64_t watchedMoves_;
    const WorldCache* keepAbove(KeptAbove& kept) const;
    glm::vec3 keepPosition(KeptPosition& kept) const;
    mutable WorldCache cache_;  // right after parent_ (above)
    Object& owner_;
    // The angles last given to setLocalEulerAngles and the rotation they made: a joint held
    // still is set to the same angles frame after frame.
    glm::vec3 eulerGiven_{0.0f};
    glm::quat eulerMade_{1.0f, 0.0f, 0.0f, 0.0f};
    bool eulerKnown_ = false;
    friend class MovedTransforms;
    void listMoved();
    void unlist();
    const WorldCache& worldCache() const;
    // The parent's cache, or null at the root.
    const WorldCache* parentCache() const {
        const Transform* p = parent();
        return p ? &p->worldCache() : nullptr;
    }
};

template <class T, int Field>
void PoseField<T, Field>::moved() {
    constexpr std::size_t at = Field == 0   ? offsetof(LocalPoseFields, localPosition)
                               : Field == 1 ? offsetof(LocalPoseFields, localRotation)
                                            : offsetof(LocalPoseFields, localScale);
    auto* fields = reinterpret_cast<LocalPoseFields*>(reinterpret_cast<char*>(this) - at);
    static_cast<Transform*>(fields)->markMoved();
}

// Equal bit for bit (as sameBits), a pose field against a value of its type.
template <class T, int Field>
bool sameBits(const PoseField<T, Field>& a, const T& b) {
    return std::memcmp(&a.value(), &b, sizeof(T)) == 0;
}
template <class T, int Field>
bool sameBits(const T& a, const PoseField<T, Field>& b) {
    return std::memcmp(&a, &b.value(), sizeof(T)) == 0;
}

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep);
float angleBetween(const glm::vec3& a, const glm::vec3& b);  // degrees, 0..180
