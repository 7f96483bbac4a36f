// world_impl.h — the Bullet side of PhysicsWorld: records, groups and masks, and the bookkeeping between them.
#pragma once
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"
#include "platform/physics/trigger_reports.h"

namespace physics {

// Bullet's default filters never pair kinematic or static objects with each other, so a
// kinematic machine parked in a static zone would go silent. We set groups and masks
// ourselves; triggers get groups of their own.
enum Group : int {
    kDynamicGroup = 1 << 0,
    kKinematicGroup = 1 << 1,
    kStaticGroup = 1 << 2,       // solid colliders without a body
    kBodyTriggerGroup = 1 << 3,  // triggers on a body, kinematic or dynamic
    kFreeTriggerGroup = 1 << 4,  // triggers without a body
    kTerrainGroup = 1 << 5,      // heightfield ground: meets dynamic bodies only
};
inline constexpr int kAllGroups =
    kDynamicGroup | kKinematicGroup | kStaticGroup | kBodyTriggerGroup | kFreeTriggerGroup;

inline int maskFor(int group) {
    switch (group) {
        case kDynamicGroup: return kAllGroups | kTerrainGroup;
        case kKinematicGroup: return kDynamicGroup | kBodyTriggerGroup | kFreeTriggerGroup;
        case kStaticGroup: return kDynamicGroup | kBodyTriggerGroup;
        case kBodyTriggerGroup: return kAllGroups;
        case kFreeTriggerGroup: return kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
        case kTerrainGroup: return kDynamicGroup;
        default: return 0;
    }
}

inline constexpr float kMinMass = 0.001f;        // kg
inline constexpr float kAngularDamping = 0.05f;  // fraction of spin lost per second
inline constexpr float kSleepLinear = 0.05f;     // m/s; Bullet's 0.8 would put a creeping machine to sleep
inline constexpr float kSleepAngular = 0.05f;    // rad/s

// Every Bullet object records its collider id (0 for a body's compound) and its body id.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
        if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
        // Parts of one body never pair: a machine's trigger always overlaps its own hull.
        int bodyA = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex2();
        int bodyB = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex2();
        return bodyA == 0 || bodyA != bodyB;
    }
};

// Records by id. Ids are dense and never reused, so a vector indexed by id gives O(1)
// look-ups and walks in creation order (which keeps Bullet's work order deterministic).
template <class T>
class Slots {
public:
    T* find(std::uint32_t id) const { return id < items_.size() ? items_[id].get() : nullptr; }
    void put(std::uint32_t id, std::unique_ptr<T> item) {
        if (items_.size() <= id) items_.resize(id + 1);
        items_[id] = std::move(item);
    }
    std::unique_ptr<T> take(std::uint32_t id) { return id < items_.size() ? std::move(items_[id]) : nullptr; }
    template <class F>
    void forEach(F&& f) {
        for (auto& item : items_)
            if (item) f(*item);
    }
    template <class F>
    void forEachConst(F&& f) const {
        for (const auto& item : items_)
            if (item) f(*item);
    }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// Bullet refreshes the bounding box of every awake object each step, and our triggers are
// kept awake. Objects without a body (static zones and solids) only move when we place them,
// so their boxes are refreshed there instead: a level's thousand zones cost nothing a step.
class LevelWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

btDefaultCollisionConfiguration& sharedCollisionConfiguration();

struct PhysicsWorld::Impl {
    struct Collider {
        ColliderId id;
        Shape shape;
        Pose pose;  // in the body's frame, or world if no body
        BodyId body;
        bool trigger = false;
        bool enabled = true;
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object;  // own Bullet object: triggers, and solids without a body
    };
    struct Body {
        BodyId id;
        float mass = 1.0f;
        bool kinematic = false;
        bool gravity = true;
        bool frozen = false;
        std::unique_ptr<btCompoundShape> compound;  // the enabled solid colliders
        std::unique_ptr<btRigidBody> rb;
        std::vector<ColliderId> colliders;  // attached, in attach order
        std::vector<ColliderId> children;   // compound child index -> collider
        int riders = 0;  // of its colliders, those with a Bullet object of their own (triggers), moved with it
    };

    // Shared by every world of the run: its pools are set up once (a new one costs more than
    // the splash or menu scene's whole load), and a world gives back all it took when it ends.
    btDefaultCollisionConfiguration& config = sharedCollisionConfiguration();
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LevelWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    struct Terrain {
        std::vector<float> heights;  // Bullet reads them in place
        std::unique_ptr<btHeightfieldTerrainShape> shape;
        std::unique_ptr<btCollisionObject> object;
        // Where the samples lie, and the highest sample of each block of kBlock × kBlock cells
        // (its edge samples included): a sweep well above every block under it cannot touch
        // the land, so it need not ask Bullet to walk the land's cells.
        static constexpr int kBlock = 2;
        int nx = 0, nz = 0, blocksX = 0;
        float cell = 1.0f;
        glm::vec3 origin{0.0f};
        std::vector<float> blockTop;
        void findBlockTops();
        // The highest sample under the box from `lo` to `hi` (x and z, world), one cell beyond
        // it on every side; false when the box lies wholly off the land.
        bool topUnder(const glm::vec3& lo, const glm::vec3& hi, float& top) const;
    };
    // True when a sphere of `radius` swept from `from` to `to` stays clear above every terrain.
    bool sweepAboveTerrain(const glm::vec3& from, const glm::vec3& to, float radius);
    // The highest land under a box a few metres larger than a sweep's, found once and asked
    // again while the sweeps stay inside it and the fixed world holds: the land under a smaller
    // box is no higher, so a sweep clear above the kept top is clear above its own.
    struct LandUnder {
        glm::vec3 lo{0.0f}, hi{0.0f};  // x and z only
        std::uint64_t generation = 0;  // 0: not looked for yet
        bool onLand = false;           // some terrain lies under the box
        float top = 0.0f;              // world height of the highest sample under it
    };
    LandUnder landUnder[4];
    unsigned nextLandUnder = 0;

    Slots<Body> bodies;
    Slots<Collider> colliders;
    Slots<Terrain> terrains;
    std::uint32_t nextTerrain = 1;
    std::uint32_t nextBody = 1;
    std::uint32_t nextCollider = 1;
    PairTracker triggers;  // trigger pairs
    PairTracker contacts;  // solid pairs
    StepReports reports;
    // What gatherReports works in, kept from step to step for its storage.
    struct Gathered {
        std::vector<ColliderPair> triggerTouch, triggerNear, solidTouch, solidNear;
        PairTracker::Changes triggerChanges, contactChanges;
    };
    Gathered gathered;
    std::uint64_t steps = 0;
    // Moves whenever the fixed world a sweep meets may have changed: a solid collider's own
    // Bullet object (one without a body) added, removed or placed, a terrain made or dropped.
    // Bodies and triggers never count (sweeps pass through them: a trigger riding on a machine
    // is placed every step). Drawn from one count for every world, so no two worlds share one.
    static std::uint64_t nextGeneration() {
        static std::uint64_t count = 0;
        return ++count;
    }
    std::uint64_t fixedGeneration = nextGeneration();
    void fixedChanged() { fixedGeneration = nextGeneration(); }
    // An object of the fixed group: what sweeps meet besides the land.
    static bool sweepsMeet(const btCollisionObject& o) {
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        return proxy && (proxy->m_collisionFilterGroup & kStaticGroup);
    }
    // The last few sweeps: the same sweep through the same fixed world meets the same thing
    // (each object's time of impact is found on its own, and the nearest one wins).
    struct Sweep {
        glm::vec3 from{0.0f}, to{0.0f};
        float radius = 0.0f;
        std::uint64_t generation = 0;  // 0: empty
        float fraction = 1.0f;
    };
    Sweep sweeps[4];
    unsigned nextSweep = 0;
    // The fixed colliders (solids without a body) whose boxes reach into `lo`..`hi`, as the
    // fixed world stood at `generation`: a moving camera's sweeps stay inside one such box for
    // many frames, and one that meets none of those boxes cannot touch a fixed collider. A few
    // are kept, for the few cameras that sweep in different places.
    struct FixedBox {
        glm::vec3 lo{0.0f}, hi{0.0f};  // the broadphase's box of it
        btCollisionObject* object = nullptr;
    };
    struct NearFixed {
        glm::vec3 lo{0.0f}, hi{0.0f};
        std::uint64_t generation = 0;  // 0: not looked for yet
        std::vector<FixedBox> boxes;
    };
    NearFixed nearFixed[4];
    unsigned nextNearFixed = 0;
    // The fixed colliders kept for a box that holds `lo`..`hi` (finite, already grown by the
    // swept ball's radius and a margin): those whose own boxes reach into it are the only ones
    // a sweep inside it can touch. Valid until the fixed world changes.
    const NearFixed& fixedNear(const glm::vec3& lo, const glm::vec3& hi);

    Impl();
    ~Impl();
    Body* body(BodyId id) { return bodies.find(id.value); }
    const Body* body(BodyId id) const { return bodies.find(id.value); }
    Collider* collider(ColliderId id) { return colliders.find(id.value); }
    const Collider* collider(ColliderId id) const { return colliders.find(id.value); }
    static bool inCompound(const Collider& c) { return c.enabled && !c.trigger && c.body; }
    static bool ownsObject(const Collider& c) { return c.enabled && (c.trigger || !c.body); }
    Pose worldPose(const Collider& c) const;
    void removeObject(Collider& c);
    // (Re)creates the collider's own Bullet object if it needs one.
    void placeObject(Collider& c);
    void applyMass(Body& b);
    void applyGravity(Body& b);
    void addBody(Body& b);
    // Rebuilds the body's compound from its enabled solid colliders. The body leaves and
    // re-enters the world; its pairs are found again by the next step, so no report changes.
    void rebuild(Body& b);
    // Puts a collider's Bullet state right after a change to it; `wasChild` is whether it
    // sat in its body's compound before the change.
    void refresh(Collider& c, bool wasChild);
    void syncTriggers(Body& b);
    ColliderId resolve(const btCollisionObject* o, int childIndex) const;
    // Reads Bullet's contact manifolds (one per shape pair, possibly several per collider
    // pair) into collider pairs, then into reports.
    void gatherReports();
};

}  // namespace physics
