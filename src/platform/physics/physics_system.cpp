#include "platform/physics/physics_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/core/same_bits.h"
#include "platform/core/scene.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

using physics::BodyId;
using physics::ColliderId;
using physics::Pose;

struct PhysicsSystem::BodyRec {
    RigidBody* rb = nullptr;
    std::weak_ptr<char> life;
    BodyId id;      // empty while out of the world
    Pose lastPose;  // the Transform's pose as last applied or written back
    bool kinematic = false, gravity = true, frozen = false;
    float mass = 1.0f;      // settings as the world has them
    glm::vec3 scale{1.0f};  // the object's scale in the world, this step
    // What `scale` was worked out from: the parent's world stamp and the object's own scale.
    unsigned long scaleStamp = 0;
    glm::vec3 ownScale{1.0f};
    bool scaleKnown = false;
    bool teleport = false;
    bool dead = false;
    bool awakeBeforeStep = true;  // a body that falls asleep in a step still moved in it
};

// One object's own place in its parent, as a sync last saw it.
struct LocalPose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    bool operator==(const LocalPose&) const = default;
};

namespace {
constexpr std::uint32_t kNoNode = 0xffffffffu;

LocalPose localPoseOf(const Object& o) {
    const Transform& t = o.transform();
    return {t.localPosition.value(), t.localRotation.value(), t.localScale.value()};
}
}  // namespace

struct PhysicsSystem::ColliderRec {
    Collider* c = nullptr;
    std::weak_ptr<char> life;
    ColliderId id;                 // empty until first enabled
    Object* bodyObject = nullptr;  // its body's object at the last sync
    Pose pose;                     // as the world has it
    physics::Shape shape;
    bool trigger = false;
    bool enabled = false;
    bool dead = false;
    // What the pose was computed from, so an unchanged collider costs a few compares a step:
    // the objects from the collider's own up to its body's object (or the root), their local
    // poses then, the collider's centre and the body object's world scale.
    bool resolved = false;  // owner and chain looked up at least once
    BodyRec* owner = nullptr;
    unsigned long ownersAt = ~0ul;  // the bodies' generation the owner was looked up at
    std::vector<const Object*> chainObjects;
    std::vector<LocalPose> chainSeen;
    glm::vec3 centerSeen{0.0f};
    glm::vec3 ownerScaleSeen{1.0f};
    glm::vec3 scale{1.0f};   // the collider's world scale, as the shape was made for
    bool poseDirty = false;  // `pose` changed since the world last had it
    ShapeKey shapeKey;       // the key of `shape`, when `keyed`
    bool keyed = false;
    size_t slot = 0;               // its place in colliders_ and watches_
    std::uint32_t node = kNoNode;  // a static collider's parent's node
};

// An ancestor of static colliders: its local pose as last seen, and a version that moves
// whenever that pose or anything above it changed. Many colliders share one parent (a level's
// tiles and zones), so the chain above them is checked once a step, not once per collider.
struct PhysicsSystem::Node {
    const Object* object = nullptr;
    LocalPose pose;
    std::uint32_t parent = kNoNode;
    std::uint64_t parentVersion = 0;  // the parent's version when this one last changed
    std::uint64_t version = 0;
};

// What a collider's place and shape in the world were made from, packed into one array in
// the order of the records, so the check of an unchanged collider streams through memory: its
// own local pose, centre and trigger flag, its parent's node version and the numbers its shape
// is made from. Beside it only the collider and its transform are read (and, for a collider on
// a body, its record: the chain up to the body and the body's scale).
struct PhysicsSystem::Watch {
    enum Type : std::uint8_t { kBox, kSphere, kCapsule, kMesh };
    enum Check : std::uint8_t {
        kFull,    // synced in full every step
        kOff,     // switched off (or gone): nothing to do until the scene's structure moves
        kStatic,  // a static collider in the world with a keyed shape
        kPart,    // the same, on a body: its place relative to the body is checked
    };
    const Transform* transform = nullptr;
    const Collider* collider = nullptr;
    LocalPose pose;
    glm::vec3 center{0.0f};
    std::uint32_t node = kNoNode;
    std::uint64_t nodeVersion = 0;
    // A box's size; a sphere's radius; a capsule's radius, height and direction. As bits.
    std::uint32_t shape[3] = {0, 0, 0};
    Type type = kBox;
    bool trigger = false;
    bool ownPose = true;  // on a body: whether the own local pose is part of the place
    Check check = kFull;
};

// What a mesh collider's shape follows, beside its watch: the renderer (the same while the
// scene's structure is), the size and the name followed (its own or the renderer's).
struct PhysicsSystem::MeshWatch {
    const MeshRenderer* renderer = nullptr;
    std::uint32_t size[3] = {0, 0, 0};
    char name[15] = {};  // a primitive's name always fits
    std::uint8_t nameLength = 0;
    bool followsRenderer = false;  // its size or name is the renderer's: checked every step
    bool followsSize = false, followsName = false;  // which of them
};

namespace {

// The bits in which two plain values of one size differ, folded into one word: zero when they
// are the same bit for bit. Read in machine words, with no branch per number, so a check of
// many numbers issues all its reads at once. Bit-equal numbers compare equal unless they are
// NaN, so a watch never holds a NaN.
template <class A, class B>
std::uint64_t bitsApart(const A& a, const B& b) {
    static_assert(sizeof(A) == sizeof(B) && sizeof(A) % 4 == 0);
    static_assert(std::is_trivially_copyable_v<A> && std::is_trivially_copyable_v<B>);
    const auto* pa = reinterpret_cast<const unsigned char*>(&a);
    const auto* pb = reinterpret_cast<const unsigned char*>(&b);
    std::uint64_t apart = 0;
    size_t at = 0;
    for (; at + 8 <= sizeof(A); at += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, pa + at, 8);
        std::memcpy(&y, pb + at, 8);
        apart |= x ^ y;
    }
    if (at < sizeof(A)) {
        std::uint32_t x, y;
        std::memcpy(&x, pa + at, 4);
        std::memcpy(&y, pb + at, 4);
        apart |= x ^ y;
    }
    return apart;
}
std::uint32_t bitsOf(float f) {  // std::bit_cast, which the web build's library lacks
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
bool isNumber(const glm::vec3& v) { return v == v; }  // no NaN
bool isNumber(const glm::quat& q) { return q == q; }

}  // namespace

namespace {

// TRACKWORKS_CHECK_MOVES=1 (the tests set it): every step also checks the colliders that no
// write said had moved, and stops the program when one of them did.
bool checkingMoves() {
    static const bool on = [] {
        const char* v = std::getenv("TRACKWORKS_CHECK_MOVES");
        return v && v[0] == '1' && v[1] == '\0';
    }();
    return on;
}

// Generations of follow marks, shared by every physics system, so a mark made by one never
// reads as another's.
std::uint32_t nextFollowGeneration() {
    static std::uint32_t generations = 0;
    if (++generations == 0) ++generations;  // 0 is every transform's mark before any
    return generations;
}

// An object's transform relative to an ancestor, composed from local transforms in one walk
// up the parents. Relative to a body it holds no rounding noise from the body's motion, so
// an unchanged collider compares equal step after step.
struct Chain {
    glm::mat4 matrix{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};  // axis by axis; rotations in between are ignored
};

Chain chain(const Object& o, const Object* stop = nullptr) {
    Chain c;
    for (const Object* p = &o; p && p != stop; p = p->parent()) {
        const Transform& t = p->transform();
        c.matrix = t.localMatrix() * c.matrix;
        c.rotation = t.localRotation * c.rotation;
        c.scale *= t.localScale.value();
    }
    return c;
}

// An object's scale in the world, axis by axis, as `chain` gives it, without the matrices.
glm::vec3 worldScale(const Object& o) {
    glm::vec3 s(1.0f);
    for (const Object* p = &o; p; p = p->parent()) s *= p->transform().localScale.value();
    return s;
}

}  // namespace

PhysicsSystem& PhysicsSystem::of(Engine& engine) {
    if (PhysicsSystem* s = engine.system<PhysicsSystem>()) return *s;
    engine.addSystem(std::make_unique<PhysicsSystem>());
    return *engine.system<PhysicsSystem>();
}

PhysicsSystem::PhysicsSystem() = default;
PhysicsSystem::~PhysicsSystem() = default;

// One Bullet world per scene: the unload drops the old one, the load makes the new one (its
// set-up is costly: Bullet fills its pools).
void PhysicsSystem::sceneLoaded(Scene&) {
    if (!colliders_.empty() || !bodies_.empty()) reset();
    world();
}
void PhysicsSystem::sceneUnloaded() { reset(); }

physics::PhysicsWorld& PhysicsSystem::world() {
    if (!world_) {
        world_ = std::make_unique<physics::PhysicsWorld>();
        if (profiling_) {
            world_->timeQueries(&querySeconds_);
            world_->timeSimulation(&bulletSeconds_);
        }
    }
    return *world_;
}

void PhysicsSystem::reset() {
    for (auto& r : colliders_)
        if (!r->dead && !r->life.expired()) r->c->id_ = {};
    for (auto& r : bodies_)
        if (!r->dead && !r->life.expired()) r->rb->id_ = {};
    colliders_.clear();
    watches_.clear();
    meshWatches_.clear();
    nodes_.clear();
    nodeOf_.clear();
    bodies_.clear();
    colliderOf_.clear();
    bodyOf_.clear();
    bodyAt_.clear();
    byId_.clear();
    ++bodiesGeneration_;
    scene_ = nullptr;
    world_.reset();  // the next use makes a fresh one
}

// ---- component hooks ----

void PhysicsSystem::add(Collider& c) {
    if (colliderOf_.count(&c)) return;
    auto r = std::make_unique<ColliderRec>();
    r->c = &c;
    r->life = c.lifetime().watch();
    r->slot = colliders_.size();
    c.system_ = this;
    colliderOf_[&c] = r.get();
    colliders_.push_back(std::move(r));
    watches_.emplace_back();
    meshWatches_.emplace_back();
    followStale_ = true;
}

void PhysicsSystem::remove(Collider& c) {
    auto it = colliderOf_.find(&c);
    if (it == colliderOf_.end()) return;
    drop(*it->second);
    c.id_ = {};
}

void PhysicsSystem::drop(ColliderRec& r) {
    if (r.id) {
        world().destroyCollider(r.id);
        byId_[r.id.value] = nullptr;
    }
    colliderOf_.erase(r.c);
    watches_[r.slot].check = Watch::kOff;
    r.dead = true;
    dropped_ = true;
}

void PhysicsSystem::add(RigidBody& rb) {
    if (bodyOf_.count(&rb)) return;
    auto r = std::make_unique<BodyRec>();
    r->rb = &rb;
    r->life = rb.lifetime().watch();
    rb.system_ = this;
    bodyOf_[&rb] = r.get();
    bodies_.push_back(std::move(r));
    ++bodiesGeneration_;
}

void PhysicsSystem::remove(RigidBody& rb) {
    auto it = bodyOf_.find(&rb);
    if (it == bodyOf_.end()) return;
    BodyRec& r = *it->second;
    if (r.id) world().destroyBody(r.id);  // its colliders stay, static, until the next sync
    r.dead = true;
    rb.id_ = {};
    ++bodiesGeneration_;
    dropped_ = true;
    for (auto at = bodyAt_.begin(); at != bodyAt_.end();) at = at->second == &r ? bodyAt_.erase(at) : std::next(at);
    bodyOf_.erase(it);
}

void PhysicsSystem::applySettings(RigidBody& rb) {
    auto it = bodyOf_.find(&rb);
    if (it == bodyOf_.end() || !it->second->id) return;
    applySettings(*it->second);
}

void PhysicsSystem::applySettings(BodyRec& r) {
    const RigidBody& rb = *r.rb;
    if (rb.isKinematic != r.kinematic) world().setKinematic(r.id, r.kinematic = rb.isKinematic);
    if (rb.useGravity != r.gravity) world().setUseGravity(r.id, r.gravity = rb.useGravity);
    if (rb.mass != r.mass) world().setMass(r.id, r.mass = rb.mass);
    if (rb.freezeRotation != r.frozen) world().setFreezeRotation(r.id, r.frozen = rb.freezeRotation);
}

void PhysicsSystem::teleport(Object& root) {
    for (auto& r : bodies_) {
        if (r->dead || r->life.expired()) continue;
        Object& o = r->rb->object();
        if (&o == &root || o.isDescendantOf(root)) r->teleport = true;
    }
}

Collider* PhysicsSystem::colliderFor(ColliderId id) const {
    if (id.value >= byId_.size() || !byId_[id.value]) return nullptr;
    return byId_[id.value]->c;
}

// ---- sync ----

void PhysicsSystem::sync() {
    // Nothing was created, destroyed, moved between parents, switched on or off since the last
    // sync: then every record still names a live component in the same place of the hierarchy.
    const unsigned long epoch = scene_ ? scene_->structureEpoch() : 0;
    const bool hierarchyMoved = !scene_ || epoch != syncedEpoch_;
    syncedEpoch_ = epoch;
    if (hierarchyMoved || dropped_) {
        // A component that vanished without onDestroy (never expected) is dropped like a removal.
        for (auto& r : colliders_)
            if (!r->dead && r->life.expired()) drop(*r);
        for (auto& r : bodies_)
            if (!r->dead && r->life.expired()) {
                if (r->id) world().destroyBody(r->id);
                bodyOf_.erase(r->rb);
                r->dead = true;
                ++bodiesGeneration_;
            }
        size_t kept = 0;
        for (size_t i = 0; i < colliders_.size(); ++i) {
            if (colliders_[i]->dead) continue;
            if (kept != i) {
                colliders_[kept] = std::move(colliders_[i]);
                watches_[kept] = watches_[i];
                meshWatches_[kept] = meshWatches_[i];
            }
            colliders_[kept]->slot = kept;
            ++kept;
        }
        colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(kept), colliders_.end());
        watches_.erase(watches_.begin() + static_cast<std::ptrdiff_t>(kept), watches_.end());
        meshWatches_.erase(meshWatches_.begin() + static_cast<std::ptrdiff_t>(kept), meshWatches_.end());
        std::erase_if(bodies_, [](const auto& r) { return r->dead; });
        dropped_ = false;
        followStale_ = true;
    }

    for (auto& r : bodies_) syncBody(*r);
    // Which objects carry a body in the world: the same until a body enters or leaves it.
    if (bodyAtGeneration_ != bodiesGeneration_) {
        bodyAtGeneration_ = bodiesGeneration_;
        bodyAt_.clear();
        for (auto& r : bodies_)
            if (r->id) bodyAt_[&r->rb->object()] = r.get();
    }
    // Colliders look their body up again only when the set of bodies in the world changed
    // (or, each on its own, when its scene's hierarchy did).
    const bool ownersMoved = bodiesGeneration_ != ownersGeneration_;
    ownersGeneration_ = bodiesGeneration_;
    const bool lookUpAll = ownersMoved || hierarchyMoved;
    if (lookUpAll) {  // every collider finds its place again, and its parents' nodes with it
        nodes_.clear();
        nodeOf_.clear();
        for (auto& r : colliders_) syncCollider(*r, true);
        followTransforms();
        return;
    }
    // An unchanged collider costs one check of its packed inputs (a switched-off one, none).
    if (followStale_ || !scene_) {  // every collider
        refreshNodes();
        const size_t n = colliders_.size();
        for (size_t i = 0; i < n; ++i) {
            const Watch::Check check = watches_[i].check;
            if (check == Watch::kOff || (check != Watch::kFull && unchanged(i))) continue;
            syncCollider(*colliders_[i], false);
        }
        followTransforms();
        return;
    }
    // Only a collider at or below a transform written since the last step can have moved or
    // changed its settings (a setting's write lists the collider's own transform), and those
    // whose inputs no write tells of: the same colliders, in the same order, as checking
    // them all would find.
    MovedTransforms& moved = scene_->movedTransforms();
    toCheck_.clear();
    size_t merged = 0;  // groups taken in
    for (const Transform* t : moved.list()) {
        if (t->followMark.generation != followGeneration_) continue;  // nothing at or below it
        const std::uint32_t g = t->followMark.index;
        const std::uint32_t* slots = groupSlots_.data();
        toCheck_.insert(toCheck_.end(), slots + groupStart_[g], slots + groupStart_[g + 1]);
        ++merged;
    }
    // A node's place changes only with a write at or above it, which brings in the group of the
    // colliders below (the cross-check looks at every node, to catch a write no one was told of).
    if (merged || checkingMoves()) refreshNodes();
    const size_t n = colliders_.size();
    // One group alone (a machine driving: its own colliders) is in slot order already.
    const bool inOrder = merged <= 1;
    if (!inOrder && toCheck_.size() * 4 > n * 3) {  // a site moved: check them all, in order
        toCheck_.resize(n);
        for (size_t i = 0; i < n; ++i) toCheck_[i] = static_cast<std::uint32_t>(i);
    } else if (!inOrder && toCheck_.size() * 16 > n) {  // many: put in order by marks
        checkMarks_.assign(colliders_.size(), 0);
        for (const std::uint32_t i : toCheck_) checkMarks_[i] = 1;
        toCheck_.clear();
        for (size_t i = 0; i < checkMarks_.size(); ++i)
            if (checkMarks_[i]) toCheck_.push_back(static_cast<std::uint32_t>(i));
    } else if (!inOrder) {
        std::sort(toCheck_.begin(), toCheck_.end());
        toCheck_.erase(std::unique(toCheck_.begin(), toCheck_.end()), toCheck_.end());
    }
    // The colliders of the groups, and those checked every step, in slot order: one of a group
    // is checked in full; one checked every step and in no group, only by what no write tells of
    // (the cross-check checks it in full). The ones to check every step stay among those checked
    // now: no other collider changed.
    const bool checking = checkingMoves();
    nextEveryStep_.clear();
    checked_.clear();
    const size_t groups = toCheck_.size(), every = everyStep_.size();
    for (size_t a = 0, e = 0; a < groups || e < every;) {
        std::uint32_t i;
        bool inGroup = true;
        if (e == every || (a < groups && toCheck_[a] < everyStep_[e])) {
            i = toCheck_[a++];
        } else if (a == groups || everyStep_[e] < toCheck_[a]) {
            i = everyStep_[e++];
            inGroup = checking;
        } else {
            i = toCheck_[a++];
            ++e;
        }
        const Watch::Check check = watches_[i].check;
        if (check != Watch::kOff &&
            (check == Watch::kFull || (inGroup ? !unchanged(i) : !followedUnchanged(i))))
            syncCollider(*colliders_[i], false);
        if (checkedEveryStep(i)) nextEveryStep_.push_back(i);
        if (checking) checked_.push_back(i);
    }
    everyStep_.swap(nextEveryStep_);
    if (checking) checkUnmoved();
    moved.clear();
}

// Inputs no write tells of: a collider synced in full every step, or a mesh collider that
// follows its renderer's size or mesh.
bool PhysicsSystem::checkedEveryStep(size_t i) const {
    const Watch& w = watches_[i];
    return w.check == Watch::kFull || (w.check != Watch::kOff && w.type == Watch::kMesh && meshWatches_[i].followsRenderer);
}

void PhysicsSystem::followTransforms() {
    if (!scene_) return;  // no list of moves to follow: every step checks every collider
    followGeneration_ = nextFollowGeneration();
    // (group, slot) pairs, from each collider up through its ancestors; slots come in order.
    groupScratch_.clear();
    std::uint32_t groups = 0;
    everyStep_.clear();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        const auto slot = static_cast<std::uint32_t>(i);
        if (checkedEveryStep(i)) everyStep_.push_back(slot);
        for (const Object* o = &colliders_[i]->c->object(); o; o = o->parent()) {
            Transform::FollowMark& mark = o->transform().followMark;
            if (mark.generation != followGeneration_) mark = {groups++, followGeneration_};
            groupScratch_.push_back(static_cast<std::uint64_t>(mark.index) << 32 | slot);
        }
    }
    groupStart_.assign(static_cast<size_t>(groups) + 1, 0);
    for (const std::uint64_t e : groupScratch_) ++groupStart_[static_cast<size_t>(e >> 32) + 1];
    for (size_t g = 1; g < groupStart_.size(); ++g) groupStart_[g] += groupStart_[g - 1];
    groupSlots_.resize(groupScratch_.size());
    std::vector<std::uint32_t>& at = toCheck_;  // each group's next place
    at.assign(groupStart_.begin(), groupStart_.end() - 1);
    for (const std::uint64_t e : groupScratch_)
        groupSlots_[at[static_cast<size_t>(e >> 32)]++] = static_cast<std::uint32_t>(e & 0xffffffffu);
    toCheck_.clear();
    scene_->movedTransforms().clear();
    followStale_ = false;
}

// With TRACKWORKS_CHECK_MOVES=1: a collider left out of this step's check must be unchanged;
// one that changed was written without its transform or collider hearing (a part of a value
// written, or a write through a reference), and would stay where it was in the world.
void PhysicsSystem::checkUnmoved() const {
    size_t k = 0;
    for (size_t i = 0; i < colliders_.size(); ++i) {
        if (k < checked_.size() && checked_[k] == i) {
            ++k;
            continue;
        }
        const Watch::Check check = watches_[i].check;
        if ((check != Watch::kStatic && check != Watch::kPart) || unchanged(i)) continue;
        const std::string line = "physics: " + colliders_[i]->c->object().path() +
                                 ": a collider's place or settings changed with no write telling of it "
                                 "(a part of a value written, or a write through a reference)";
        scene_->engine().log().error(line);
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        std::abort();
    }
}

void PhysicsSystem::refreshNodes() {
    for (Node& n : nodes_) {
        const std::uint64_t above = n.parent == kNoNode ? 0 : nodes_[n.parent].version;
        const LocalPose now = localPoseOf(*n.object);
        if (now == n.pose && above == n.parentVersion) continue;
        n.pose = now;
        n.parentVersion = above;
        n.version = ++nodeVersions_;
    }
}

std::uint32_t PhysicsSystem::nodeFor(const Object& o) {
    if (auto it = nodeOf_.find(&o); it != nodeOf_.end()) return it->second;
    Node n;
    n.object = &o;
    n.pose = localPoseOf(o);
    if (const Object* p = o.parent()) {
        n.parent = nodeFor(*p);  // parents first, so one pass in order refreshes them all
        n.parentVersion = nodes_[n.parent].version;
    }
    n.version = ++nodeVersions_;
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.push_back(n);
    nodeOf_.emplace(&o, index);
    return index;
}

// Whether syncCollider would find nothing to do for watches_[i]: the same local pose, centre
// and flag, the chain above unchanged, and the same numbers for the shape (so the same key at
// the same scale). Above a static collider is its parent's node; above a collider on a body,
// the rest of its chain up to the body and the body's scale, as its record saw them.
bool PhysicsSystem::unchanged(size_t i) const {
    const Watch& w = watches_[i];
    const Transform& t = *w.transform;
    const Collider& c = *w.collider;
    std::uint64_t apart =
        bitsApart(c.center.value(), w.center) | static_cast<std::uint64_t>(c.isTrigger.value() != w.trigger);
    if (w.check == Watch::kStatic || w.ownPose)
        apart |= bitsApart(t.localPosition.value(), w.pose.position) |
                 bitsApart(t.localRotation.value(), w.pose.rotation) | bitsApart(t.localScale.value(), w.pose.scale);
    if (w.check == Watch::kStatic) {
        apart |= static_cast<std::uint64_t>(w.node != kNoNode && nodes_[w.node].version != w.nodeVersion);
    } else {
        const ColliderRec& r = *colliders_[i];
        apart |= bitsApart(r.owner->scale, r.ownerScaleSeen);
        for (size_t k = 1; k < r.chainObjects.size(); ++k)
            apart |= bitsApart(localPoseOf(*r.chainObjects[k]), r.chainSeen[k]);
    }
    switch (w.type) {
        case Watch::kBox: apart |= bitsApart(static_cast<const BoxCollider&>(c).size.value(), w.shape); break;
        case Watch::kSphere:
            apart |= bitsApart(static_cast<const SphereCollider&>(c).radius.value(), w.shape[0]);
            break;
        case Watch::kCapsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            apart |= (bitsOf(capsule.radius) ^ w.shape[0]) | (bitsOf(capsule.height) ^ w.shape[1]) |
                     (static_cast<std::uint32_t>(capsule.direction) ^ w.shape[2]);
            break;
        }
        case Watch::kMesh: {
            // What MeshCollider::primitive() follows, but the look-up of the renderer: the object
            // can have gained no component without moving the scene's structure epoch.
            const auto& m = static_cast<const MeshCollider&>(c);
            const MeshWatch& seen = meshWatches_[i];
            const MeshRenderer* r = seen.renderer;
            apart |= static_cast<std::uint64_t>(!m.points.empty());
            apart |= bitsApart(MeshCollider::followedSize(m.size, r ? &r->size : nullptr), seen.size);
            if (apart) return false;
            const std::string& name = MeshCollider::followedName(m.mesh, r ? &r->mesh : nullptr);
            if (name.size() != seen.nameLength) return false;
            for (size_t k = 0; k < name.size(); ++k)
                if (name[k] != seen.name[k]) return false;
            return true;
        }
    }
    return apart == 0;
}

// A mesh collider checked every step for what its renderer holds, with nothing of its own (its
// place, its chain, its settings) written since the last step: only the renderer's size and
// mesh can have changed, where the collider follows them.
bool PhysicsSystem::followedUnchanged(size_t i) const {
    const Watch& w = watches_[i];
    const MeshWatch& seen = meshWatches_[i];
    if (w.type != Watch::kMesh || !seen.followsRenderer) return unchanged(i);
    const MeshRenderer& r = *seen.renderer;
    if (seen.followsSize) {
        glm::vec3 size = r.size;  // as MeshCollider::followedSize with no size of its own
        if (size == glm::vec3(0.0f)) size = glm::vec3(1.0f);
        if (bitsApart(size, seen.size)) return false;
    }
    if (seen.followsName) {
        const std::string& name = r.mesh;
        if (name.size() != seen.nameLength) return false;
        for (size_t k = 0; k < name.size(); ++k)
            if (name[k] != seen.name[k]) return false;
    }
    return true;
}

// After a full sync of the record: what the next steps check it by, when the check applies
// (a collider in the world whose inputs and key hold no NaN, which never compares equal).
void PhysicsSystem::watch(const ColliderRec& r) {
    Watch& w = watches_[r.slot];
    const Collider& c = *r.c;
    const Object& o = c.object();
    const Transform& t = o.transform();
    bool steady = r.id && r.enabled && r.resolved && r.keyed && isNumber(t.localPosition) &&
                  isNumber(t.localRotation) && isNumber(t.localScale) && isNumber(c.center) &&
                  isNumber(r.shapeKey.a) && isNumber(r.shapeKey.b);
    if (steady && r.owner) {  // the rest of the chain and the body's scale, as the record compares them
        steady = isNumber(r.ownerScaleSeen);
        for (const LocalPose& seen : r.chainSeen)
            steady = steady && isNumber(seen.position) && isNumber(seen.rotation) && isNumber(seen.scale);
    }
    w.check = Watch::kFull;
    if (!steady) return;
    const std::type_info& type = typeid(c);
    if (type == typeid(BoxCollider)) {
        const glm::vec3& size = static_cast<const BoxCollider&>(c).size;
        w.type = Watch::kBox;
        steady = isNumber(size);
        w.shape[0] = bitsOf(size.x);
        w.shape[1] = bitsOf(size.y);
        w.shape[2] = bitsOf(size.z);
    } else if (type == typeid(SphereCollider)) {
        const float radius = static_cast<const SphereCollider&>(c).radius;
        w.type = Watch::kSphere;
        steady = radius == radius;
        w.shape[0] = bitsOf(radius);
    } else if (type == typeid(CapsuleCollider)) {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        w.type = Watch::kCapsule;
        steady = capsule.radius == capsule.radius && capsule.height == capsule.height;
        w.shape[0] = bitsOf(capsule.radius);
        w.shape[1] = bitsOf(capsule.height);
        w.shape[2] = static_cast<std::uint32_t>(capsule.direction);
    } else if (type == typeid(MeshCollider)) {
        const auto& mesh = static_cast<const MeshCollider&>(c);
        MeshWatch& seen = meshWatches_[r.slot];
        seen.renderer = mesh.renderer_;  // as its shape key, just asked for, found it
        const glm::vec3 size = MeshCollider::followedSize(mesh.size, seen.renderer ? &seen.renderer->size : nullptr);
        const std::string& name = MeshCollider::followedName(mesh.mesh, seen.renderer ? &seen.renderer->mesh : nullptr);
        w.type = Watch::kMesh;
        steady = isNumber(size) && name.size() <= sizeof seen.name;
        seen.size[0] = bitsOf(size.x);
        seen.size[1] = bitsOf(size.y);
        seen.size[2] = bitsOf(size.z);
        seen.nameLength = static_cast<std::uint8_t>(std::min(name.size(), sizeof seen.name));
        std::copy_n(name.begin(), seen.nameLength, seen.name);
        seen.followsSize = seen.renderer && mesh.size.value() == glm::vec3(0.0f);
        seen.followsName = seen.renderer && mesh.mesh.empty();
        seen.followsRenderer = seen.followsSize || seen.followsName;
    } else {
        steady = false;  // a collider of another kind is synced in full every step
    }
    if (!steady) return;
    w.check = r.owner ? Watch::kPart : Watch::kStatic;
    w.transform = &t;
    w.collider = &c;
    w.pose = localPoseOf(o);
    w.center = c.center;
    w.trigger = c.isTrigger;
    // On a body, the collider's own place counts only when it is not the body's object.
    w.ownPose = !r.chainObjects.empty();
    w.node = r.node;
    w.nodeVersion = r.node == kNoNode ? 0 : nodes_[r.node].version;
}

void PhysicsSystem::syncBody(BodyRec& r) {
    RigidBody& rb = *r.rb;
    if (!rb.isActiveAndEnabled()) {
        if (r.id) {
            world().destroyBody(r.id);
            ++bodiesGeneration_;
        }
        r.id = {};
        rb.id_ = {};
        return;
    }
    Object& o = rb.object();
    const Transform& t = o.transform();
    const Transform::WorldCache* above = t.above();  // checked once, for the pose and the scale
    Pose pose;
    t.worldPoseFrom(above, pose.position, pose.rotation);
    if (!r.id) {
        r.mass = rb.mass;
        r.kinematic = rb.isKinematic;
        r.gravity = rb.useGravity;
        r.frozen = rb.freezeRotation;
        r.id = world().createBody({rb.mass, rb.isKinematic, rb.useGravity, pose});
        rb.id_ = r.id;
        ++bodiesGeneration_;
        world().setFreezeRotation(r.id, r.frozen);
        world().setLinearVelocity(r.id, rb.pendingVelocity_);
        world().setAngularVelocity(r.id, rb.pendingAngular_);
        rb.pendingVelocity_ = rb.pendingAngular_ = glm::vec3(0.0f);
    } else {
        applySettings(r);
        // Kinematic bodies sweep to their Transform (pushing what is in the way); a dynamic
        // body whose Transform game code moved jumps there.
        if (!(pose == r.lastPose)) world().setBodyPose(r.id, pose, r.teleport || !r.kinematic);
        if (r.teleport && !r.kinematic) {
            world().setLinearVelocity(r.id, glm::vec3(0.0f));
            world().setAngularVelocity(r.id, glm::vec3(0.0f));
        }
    }
    r.lastPose = pose;
    r.teleport = false;
    // The same parent's world state (every local pose above unchanged) and the same own scale:
    // the same scale in the world.
    const unsigned long stamp = Transform::stampOf(above);
    if (!r.scaleKnown || stamp != r.scaleStamp || !sameBits(t.localScale, r.ownScale)) {
        r.scale = worldScale(o);
        r.scaleStamp = stamp;
        r.ownScale = t.localScale;
        r.scaleKnown = true;
    }
    // Only a dynamic body's pose is written back, and only while it moves.
    if (!r.kinematic) r.awakeBeforeStep = world().bodyAwake(r.id);
}

bool PhysicsSystem::chainUnchanged(const ColliderRec& r) const {
    if (!r.resolved || r.c->center != r.centerSeen) return false;
    if (r.owner && r.owner->scale != r.ownerScaleSeen) return false;
    for (size_t i = 0; i < r.chainObjects.size(); ++i)
        if (!(localPoseOf(*r.chainObjects[i]) == r.chainSeen[i])) return false;
    return true;
}

void PhysicsSystem::resolveOwner(ColliderRec& r) {
    Object& o = r.c->object();
    // With the same bodies in the world, the same objects above the collider (up to its body's
    // object, or past the root) mean the same body: nothing to look up.
    bool kept = r.ownersAt == bodiesGeneration_;
    const Object* above = &o;
    for (size_t n = 0; kept && n < r.chainObjects.size(); ++n) {
        kept = above && r.chainObjects[n] == above;
        above = kept ? above->parent() : nullptr;
    }
    if (kept && above == r.bodyObject) {
        r.node = !r.owner && o.parent() ? nodeFor(*o.parent()) : kNoNode;
        return;
    }
    r.ownersAt = bodiesGeneration_;
    BodyRec* owner = nullptr;
    Object* bodyObject = nullptr;
    for (Object* p = &o; p && !owner; p = p->parent())
        if (auto it = bodyAt_.find(p); it != bodyAt_.end()) {
            owner = it->second;
            bodyObject = p;
        }
    // The same body and the same objects up to it: the pose worked out along that chain holds
    // for as long as their poses do (the next check compares them).
    bool same = r.resolved && owner == r.owner && bodyObject == r.bodyObject;
    size_t n = 0;
    for (const Object* p = &o; same && p && p != bodyObject; p = p->parent(), ++n)
        same = n < r.chainObjects.size() && r.chainObjects[n] == p;
    if (!same || n != r.chainObjects.size()) {
        r.owner = owner;
        r.bodyObject = bodyObject;
        r.chainObjects.clear();
        for (const Object* p = &o; p && p != bodyObject; p = p->parent()) r.chainObjects.push_back(p);
        r.resolved = false;  // the pose must be computed again along the new chain
    }
    // A static collider's chain runs to the root: what is above its own object is its parent's node.
    r.node = !r.owner && o.parent() ? nodeFor(*o.parent()) : kNoNode;
}

void PhysicsSystem::syncCollider(ColliderRec& r, bool hierarchyMoved) {
    Collider& c = *r.c;
    // Switching a component or object on or off moves the hierarchy's epoch, so with the
    // hierarchy as it was, the collider is as enabled as it was.
    if (hierarchyMoved || !r.resolved) {
        if (!c.isActiveAndEnabled()) {
            if (r.id && r.enabled) world().setEnabled(r.id, false);
            r.enabled = false;
            r.resolved = false;
            // Switched on again only with the structure: until then every step ends here.
            watches_[r.slot].check = Watch::kOff;
            return;
        }
    } else if (!r.enabled) {
        return;
    }
    Object& o = c.object();
    const bool lookedUp = hierarchyMoved || !r.resolved;
    if (lookedUp) resolveOwner(r);
    const BodyId body = r.owner ? r.owner->id : BodyId{};
    if (!chainUnchanged(r)) {
        const Chain in = chain(o, r.bodyObject);  // to the body's object, or to the world
        const Pose had = r.pose;
        r.pose = {glm::vec3(in.matrix * glm::vec4(c.center, 1.0f)), in.rotation};
        r.scale = in.scale;
        if (r.owner) {  // the body's pose carries no scale: apply the body object's own here
            r.pose.position *= r.owner->scale;
            r.scale *= r.owner->scale;
        }
        // The same pose bit for bit as the world has (a part moved and back, a chain looked up
        // again after the structure moved): nothing to tell the world.
        r.poseDirty = !r.id || !sameBits(r.pose, had);
        r.chainSeen.clear();
        for (const Object* p : r.chainObjects) r.chainSeen.push_back(localPoseOf(*p));
        r.centerSeen = c.center;
        r.ownerScaleSeen = r.owner ? r.owner->scale : glm::vec3(1.0f);
        r.resolved = true;
    }
    // Equal keys mean the shape the world has is the one the collider would write now.
    ShapeKey key;
    const bool keyed = c.shapeKey(r.scale, key);
    const bool shapeKnown = r.id && keyed && r.keyed && key == r.shapeKey;
    physics::Shape& shape = scratch_;
    if (!shapeKnown) c.writeShape(r.scale, shape);
    if (!shapeKnown) {  // known: both already hold these
        r.shapeKey = key;
        r.keyed = keyed;
    }
    if (!r.id) {
        physics::ColliderSettings s;
        s.shape = shape;
        s.body = body;
        s.pose = r.pose;
        s.isTrigger = c.isTrigger;
        r.id = world().createCollider(s);
        c.id_ = r.id;
        if (byId_.size() <= r.id.value) byId_.resize(r.id.value + 1, nullptr);
        byId_[r.id.value] = &r;
        r.shape = shape;
    } else {
        if (lookedUp && world().bodyOf(r.id) != body) world().attachCollider(r.id, body, r.pose);
        else if (r.poseDirty) world().setColliderPose(r.id, r.pose);
        if (!shapeKnown && !(shape == r.shape)) {
            world().setShape(r.id, shape);
            r.shape = shape;
        }
        if (c.isTrigger != r.trigger) world().setTrigger(r.id, c.isTrigger);
        if (!r.enabled) world().setEnabled(r.id, true);
    }
    // Written only when they change: an unchanged collider's record stays clean in the cache.
    if (r.poseDirty) r.poseDirty = false;
    if (r.trigger != c.isTrigger) r.trigger = c.isTrigger;
    if (!r.enabled) r.enabled = true;
    watch(r);
}

// ---- step ----

void PhysicsSystem::fixedStep(Scene& scene, float dt) {
    scene_ = &scene;
    sync();
    // Delivered from a copy: a callback may reach the world (step it, or end it with its scene).
    // The copy is made into lists kept from step to step; a delivery inside a delivery (a
    // callback that steps the system) makes one of its own.
    physics::StepReports nested;
    physics::StepReports& reports = delivering_ ? nested : reports_;
    reports = world().step(dt);
    writeBack();
    struct Delivering {
        bool& flag;
        bool was;
        ~Delivering() { flag = was; }
    } delivering{delivering_, delivering_};
    delivering_ = true;
    deliver(reports);
}

void PhysicsSystem::writeBack() {
    // What Transform::setPosition / setRotation do, with the parent's world pose found once.
    awake_.clear();
    for (auto& r : bodies_) {
        if (r->dead || !r->id || r->kinematic) continue;
        if (!world().bodyAwake(r->id) && !r->awakeBeforeStep) continue;  // asleep: where it was
        awake_.push_back(r.get());
        const Pose p = world().bodyPose(r->id);
        // The parent's inverse world matrix is kept while the parent holds still.
        Transform& t = r->rb->object().transform();
        const bool listed = t.movedListed();
        t.setWorldPose(p.position, p.rotation);
        // A body's own place is in no collider's inputs (its parts are placed relative to it,
        // and no collider without a body sits below it): this write needs no check next step.
        if (!listed) t.unlistMoved();
    }
    // Read back after all writes, so a body under another body sees its parent's new pose.
    for (BodyRec* r : awake_) r->rb->object().transform().worldPose(r->lastPose.position, r->lastPose.rotation);
}

void PhysicsSystem::deliver(const physics::StepReports& reports) {
    for (const auto& p : reports.triggerExit) deliver(Report::Exit, p);
    for (const auto& p : reports.triggerEnter) deliver(Report::Enter, p);
    for (const auto& p : reports.triggerStay) deliver(Report::Stay, p);
    for (const auto& p : reports.collisionEnter) deliver(Report::CollisionEnter, p);
}

void PhysicsSystem::deliver(Report kind, physics::ColliderPair pair) {
    auto record = [this](ColliderId id) -> ColliderRec* { return id.value < byId_.size() ? byId_[id.value] : nullptr; };
    ColliderRec* a = record(pair.a);
    ColliderRec* b = record(pair.b);
    if (!a || !b || a->dead || b->dead) return;  // destroyed: nothing left to name
    // A collider switched off earlier in this delivery takes part in nothing more.
    if (kind != Report::Exit && (!a->c->isActiveAndEnabled() || !b->c->isActiveAndEnabled())) return;
    tell(kind, *a, *b->c);
    tell(kind, *b, *a->c);
}

void PhysicsSystem::tell(Report kind, ColliderRec& self, Collider& other) {
    // Copy first: a callback may add components to these objects. The copy goes on the end of
    // one reused list (a callback that reaches here again stacks its own part above it).
    std::vector<Behaviour*>& hearers = hearers_;
    const size_t base = hearers.size();
    Object& own = self.c->object();
    for (auto& comp : own.components()) hearers.push_back(comp.get());
    if (self.bodyObject && self.bodyObject != &own)
        for (auto& comp : self.bodyObject->components()) hearers.push_back(comp.get());
    const size_t end = hearers.size();
    for (size_t i = base; i < end; ++i) {
        Behaviour* h = hearers[i];
        if (!h->isActiveAndEnabled()) continue;  // switched off, or its object deactivated
        switch (kind) {
            case Report::Exit: h->onTriggerExit(other); break;
            case Report::Enter: h->onTriggerEnter(other); break;
            case Report::Stay: h->onTriggerStay(other); break;
            case Report::CollisionEnter: h->onCollisionEnter(other); break;
        }
    }
    hearers.resize(base);
}
