#include "platform/physics/physics_world.h"

#include <algorithm>
#include <map>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/trigger_reports.h"

namespace physics {

namespace {

// Bullet's default filters never pair kinematic or static objects with each other, so a
// kinematic machine parked in a static zone would go silent. We set groups and masks
// ourselves; triggers get groups of their own.
enum Group : int {
    kDynamicGroup = 1 << 0,
    kKinematicGroup = 1 << 1,
    kStaticGroup = 1 << 2,       // solid colliders without a body
    kBodyTriggerGroup = 1 << 3,  // triggers on a body, kinematic or dynamic
    kFreeTriggerGroup = 1 << 4,  // triggers without a body
};
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup | kBodyTriggerGroup | kFreeTriggerGroup;

int maskFor(int group) {
    switch (group) {
    case kDynamicGroup: return kAllGroups;
    case kKinematicGroup: return kDynamicGroup | kBodyTriggerGroup | kFreeTriggerGroup;
    case kStaticGroup: return kDynamicGroup | kBodyTriggerGroup;
    case kBodyTriggerGroup: return kAllGroups;
    case kFreeTriggerGroup: return kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
    default: return 0;
    }
}

constexpr float kMinMass = 0.001f;         // kg
constexpr float kAngularDamping = 0.05f;   // fraction of spin lost per second
constexpr float kSleepLinear = 0.05f;      // m/s; Bullet's 0.8 would put a creeping machine to sleep
constexpr float kSleepAngular = 0.05f;     // rad/s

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

}  // namespace

struct PhysicsWorld::Impl {
    struct Collider {
        ColliderId id;
        Shape shape;
        Pose pose;                                  // in the body's frame, or world if no body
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
        std::vector<ColliderId> colliders;          // attached, in attach order
        std::vector<ColliderId> children;           // compound child index -> collider
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::map<std::uint32_t, std::unique_ptr<Body>> bodies;
    std::map<std::uint32_t, std::unique_ptr<Collider>> colliders;
    std::uint32_t nextBody = 1;
    std::uint32_t nextCollider = 1;
    PairTracker triggers;   // trigger pairs
    PairTracker contacts;   // solid pairs
    StepReports reports;
    std::uint64_t steps = 0;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    ~Impl() {
        // Bullet's world walks its objects when it dies, so none may outlive their removal.
        for (auto& [id, c] : colliders) removeObject(*c);
        for (auto& [id, b] : bodies)
            if (b->rb->isInWorld()) world.removeRigidBody(b->rb.get());
    }

    Body* body(BodyId id) {
        auto it = bodies.find(id.value);
        return it == bodies.end() ? nullptr : it->second.get();
    }
    const Body* body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }
    Collider* collider(ColliderId id) {
        auto it = colliders.find(id.value);
        return it == colliders.end() ? nullptr : it->second.get();
    }
    const Collider* collider(ColliderId id) const { return const_cast<Impl*>(this)->collider(id); }

    static bool inCompound(const Collider& c) { return c.enabled && !c.trigger && c.body; }
    static bool ownsObject(const Collider& c) { return c.enabled && (c.trigger || !c.body); }

    Pose worldPose(const Collider& c) const {
        if (const Body* b = body(c.body)) return toPose(b->rb->getWorldTransform()) * c.pose;
        return c.pose;
    }

    void removeObject(Collider& c) {
        if (!c.object) return;
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }

    // (Re)creates the collider's own Bullet object if it needs one.
    void placeObject(Collider& c) {
        removeObject(c);
        if (!ownsObject(c)) return;
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(c.btShape.get());
        obj->setWorldTransform(toBt(worldPose(c)));
        obj->setUserIndex(static_cast<int>(c.id.value));
        obj->setUserIndex2(static_cast<int>(c.body.value));
        int group = kStaticGroup;
        if (c.trigger) {
            int kind = c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | kind);
            // An awake trigger keeps its pairs checked even while the body inside sleeps.
            obj->forceActivationState(DISABLE_DEACTIVATION);
            group = c.body ? kBodyTriggerGroup : kFreeTriggerGroup;
        } else {
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        world.addCollisionObject(obj.get(), group, maskFor(group));
        c.object = std::move(obj);
    }

    void applyMass(Body& b) {
        btRigidBody& rb = *b.rb;
        if (b.kinematic) {
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet skips sleeping kinematic bodies when it reads their motion.
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
            rb.setMassProps(b.mass, inertia);
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0);
        }
        rb.updateInertiaTensor();
    }

    void applyGravity(Body& b) {
        btRigidBody& rb = *b.rb;
        if (b.gravity) {
            rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(world.getGravity());
        } else {
            rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb.setGravity(btVector3(0, 0, 0));
        }
    }

    void addBody(Body& b) {
        int group = b.kinematic ? kKinematicGroup : kDynamicGroup;
        int mask = b.children.empty() ? 0 : maskFor(group);  // nothing solid: nothing to touch
        world.addRigidBody(b.rb.get(), group, mask);
        applyGravity(b);  // after adding, which would impose the world's gravity
    }

    // Rebuilds the body's compound from its enabled solid colliders. The body leaves and
    // re-enters the world; its pairs are found again by the next step, so no report changes.
    void rebuild(Body& b) {
        if (b.rb->isInWorld()) world.removeRigidBody(b.rb.get());
        auto compound = std::make_unique<btCompoundShape>();
        b.children.clear();
        for (ColliderId cid : b.colliders) {
            Collider& c = *collider(cid);
            if (!inCompound(c)) continue;
            compound->addChildShape(toBt(c.pose), c.btShape.get());
            b.children.push_back(cid);
        }
        b.rb->setCollisionShape(compound.get());
        b.compound = std::move(compound);
        applyMass(b);
        addBody(b);
    }

    // Puts a collider's Bullet state right after a change to it; `wasChild` is whether it
    // sat in its body's compound before the change.
    void refresh(Collider& c, bool wasChild) {
        removeObject(c);
        if (Body* b = body(c.body); b && (wasChild || inCompound(c))) rebuild(*b);
        placeObject(c);
    }

    void syncTriggers(Body& b) {
        const btTransform& t = b.rb->getWorldTransform();
        for (ColliderId cid : b.colliders) {
            Collider& c = *collider(cid);
            if (c.object) c.object->setWorldTransform(t * toBt(c.pose));
        }
    }

    ColliderId resolve(const btCollisionObject* o, int childIndex) const {
        if (int id = o->getUserIndex(); id > 0) return ColliderId{static_cast<std::uint32_t>(id)};
        const Body* b = body(BodyId{static_cast<std::uint32_t>(o->getUserIndex2())});
        if (!b || childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return {};
        return b->children[static_cast<size_t>(childIndex)];
    }

    // Reads Bullet's contact manifolds (one per shape pair, possibly several per collider
    // pair) into collider pairs, then into reports.
    void gatherReports() {
        std::vector<ColliderPair> triggerTouch, triggerNear, solidTouch, solidNear;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderId ia = resolve(m->getBody0(), pt.m_index0);
                ColliderId ib = resolve(m->getBody1(), pt.m_index1);
                const Collider* a = collider(ia);
                const Collider* b = collider(ib);
                if (!a || !b || ia == ib) continue;
                bool touching = pt.getDistance() <= 0;
                ColliderPair pair = makePair(ia, ib);
                if (a->trigger || b->trigger) {
                    if (!a->body && !b->body) continue;  // zone meets zone: nobody moved in
                    (touching ? triggerTouch : triggerNear).push_back(pair);
                } else {
                    (touching ? solidTouch : solidNear).push_back(pair);
                }
            }
        }
        PairTracker::Changes t = triggers.update(std::move(triggerTouch), std::move(triggerNear));
        reports.triggerEnter = std::move(t.begun);
        reports.triggerStay = std::move(t.kept);
        reports.triggerExit = std::move(t.ended);
        reports.collisionEnter = contacts.update(std::move(solidTouch), std::move(solidNear)).begun;
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(toBt(g));  // reaches every dynamic body that uses gravity
}

glm::vec3 PhysicsWorld::gravity() const { return toGlm(impl_->world.getGravity()); }

// ---- bodies ----

BodyId PhysicsWorld::createBody(const BodySettings& s) {
    BodyId id{impl_->nextBody++};
    auto b = std::make_unique<Impl::Body>();
    b->id = id;
    b->mass = std::max(s.mass, kMinMass);
    b->kinematic = s.kinematic;
    b->gravity = s.useGravity;
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(b->mass, nullptr, b->compound.get());
    info.m_startWorldTransform = toBt(s.pose);
    info.m_angularDamping = kAngularDamping;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b->rb = std::make_unique<btRigidBody>(info);
    b->rb->setUserIndex(0);
    b->rb->setUserIndex2(static_cast<int>(id.value));
    Impl::Body& ref = *b;
    impl_->bodies.emplace(id.value, std::move(b));
    impl_->applyMass(ref);
    impl_->addBody(ref);
    return id;
}

void PhysicsWorld::destroyBody(BodyId id) {
    Impl::Body* b = impl_->body(id);
    if (!b) return;
    Pose bodyPose = toPose(b->rb->getWorldTransform());
    std::vector<ColliderId> orphans = b->colliders;
    for (ColliderId cid : orphans) {
        Impl::Collider& c = *impl_->collider(cid);
        impl_->removeObject(c);
        c.pose = bodyPose * c.pose;
        c.body = {};
    }
    impl_->world.removeRigidBody(b->rb.get());
    impl_->bodies.erase(id.value);
    for (ColliderId cid : orphans) impl_->placeObject(*impl_->collider(cid));
}

bool PhysicsWorld::exists(BodyId id) const { return impl_->body(id) != nullptr; }

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
    Impl::Body* b = impl_->body(id);
    if (!b || b->kinematic == kinematic) return;
    btRigidBody& rb = *b->rb;
    impl_->world.removeRigidBody(&rb);  // Bullet wants flag changes made outside the world
    b->kinematic = kinematic;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    impl_->applyMass(*b);
    impl_->addBody(*b);
}

bool PhysicsWorld::isKinematic(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b && b->kinematic;
}

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
    Impl::Body* b = impl_->body(id);
    if (!b) return;
    b->gravity = on;
    impl_->applyGravity(*b);
    b->rb->activate(true);
}

bool PhysicsWorld::usesGravity(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b && b->gravity;
}

void PhysicsWorld::setMass(BodyId id, float kg) {
    Impl::Body* b = impl_->body(id);
    if (!b) return;
    b->mass = std::max(kg, kMinMass);
    if (b->kinematic) return;  // kept for when it becomes dynamic
    impl_->applyMass(*b);
    impl_->applyGravity(*b);   // Bullet stores gravity as a force, so it scales with mass
}

float PhysicsWorld::mass(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b ? b->mass : 0.0f;
}

void PhysicsWorld::setFreezeRotation(BodyId id, bool frozen) {
    Impl::Body* b = impl_->body(id);
    if (!b) return;
    b->frozen = frozen;
    b->rb->setAngularFactor(frozen ? 0.0f : 1.0f);
    if (frozen) b->rb->setAngularVelocity(btVector3(0, 0, 0));
}

bool PhysicsWorld::rotationFrozen(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b && b->frozen;
}

Pose PhysicsWorld::bodyPose(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b ? toPose(b->rb->getWorldTransform()) : Pose{};
}

void PhysicsWorld::setBodyPose(BodyId id, const Pose& pose, bool teleport) {
    Impl::Body* b = impl_->body(id);
    if (!b) return;
    btTransform t = toBt(pose);
    btRigidBody& rb = *b->rb;
    rb.setWorldTransform(t);
    // A kinematic body's velocity for the next step comes from its previous pose; a
    // teleport forgets that pose so nothing in the way is flung.
    if (teleport || !b->kinematic) rb.setInterpolationWorldTransform(t);
    if (!b->kinematic) rb.activate(true);
    impl_->syncTriggers(*b);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b ? toGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setLinearVelocity(BodyId id, const glm::vec3& v) {
    Impl::Body* b = impl_->body(id);
    if (!b || b->kinematic) return;
    b->rb->setLinearVelocity(toBt(v));
    b->rb->activate(true);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b ? toGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& w) {
    Impl::Body* b = impl_->body(id);
    if (!b || b->kinematic) return;
    b->rb->setAngularVelocity(toBt(w));
    b->rb->activate(true);
}

// ---- colliders ----

ColliderId PhysicsWorld::createCollider(const ColliderSettings& s) {
    ColliderId id{impl_->nextCollider++};
    auto c = std::make_unique<Impl::Collider>();
    c->id = id;
    c->shape = s.shape;
    c->pose = s.pose;
    c->trigger = s.isTrigger;
    c->enabled = s.enabled;
    c->btShape = makeBulletShape(s.shape);
    Impl::Body* b = impl_->body(s.body);
    c->body = b ? s.body : BodyId{};
    Impl::Collider& ref = *c;
    impl_->colliders.emplace(id.value, std::move(c));
    if (b) b->colliders.push_back(id);
    impl_->refresh(ref, false);
    return id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    auto it = impl_->colliders.find(id.value);
    if (it == impl_->colliders.end()) return;
    std::unique_ptr<Impl::Collider> owned = std::move(it->second);  // its shape outlives the rebuild
    impl_->colliders.erase(it);
    impl_->removeObject(*owned);
    if (Impl::Body* b = impl_->body(owned->body)) {
        std::erase(b->colliders, id);
        if (std::find(b->children.begin(), b->children.end(), id) != b->children.end()) impl_->rebuild(*b);
    }
    impl_->triggers.forget(id);
    impl_->contacts.forget(id);
}

bool PhysicsWorld::exists(ColliderId id) const { return impl_->collider(id) != nullptr; }

void PhysicsWorld::setShape(ColliderId id, const Shape& shape) {
    Impl::Collider* c = impl_->collider(id);
    if (!c) return;
    std::unique_ptr<btCollisionShape> old = std::move(c->btShape);  // alive until Bullet lets go
    c->shape = shape;
    c->btShape = makeBulletShape(shape);
    impl_->refresh(*c, Impl::inCompound(*c));
}

void PhysicsWorld::setColliderPose(ColliderId id, const Pose& pose) {
    Impl::Collider* c = impl_->collider(id);
    if (!c) return;
    c->pose = pose;
    if (c->object) c->object->setWorldTransform(toBt(impl_->worldPose(*c)));
    if (!Impl::inCompound(*c)) return;
    Impl::Body& b = *impl_->body(c->body);
    auto at = std::find(b.children.begin(), b.children.end(), id);
    b.compound->updateChildTransform(static_cast<int>(at - b.children.begin()), toBt(pose), true);
}

Pose PhysicsWorld::colliderPose(ColliderId id) const {
    const Impl::Collider* c = impl_->collider(id);
    return c ? c->pose : Pose{};
}

Pose PhysicsWorld::colliderWorldPose(ColliderId id) const {
    const Impl::Collider* c = impl_->collider(id);
    return c ? impl_->worldPose(*c) : Pose{};
}

void PhysicsWorld::attachCollider(ColliderId id, BodyId bodyId, const Pose& pose) {
    Impl::Collider* c = impl_->collider(id);
    if (!c) return;
    Impl::Body* from = impl_->body(c->body);
    Impl::Body* to = impl_->body(bodyId);
    bool wasChild = Impl::inCompound(*c);
    impl_->removeObject(*c);
    if (from) std::erase(from->colliders, id);
    c->body = to ? bodyId : BodyId{};
    c->pose = pose;
    if (to) to->colliders.push_back(id);
    if (from && wasChild && from != to) impl_->rebuild(*from);
    if (to && (Impl::inCompound(*c) || (wasChild && from == to))) impl_->rebuild(*to);
    impl_->placeObject(*c);
}

BodyId PhysicsWorld::bodyOf(ColliderId id) const {
    const Impl::Collider* c = impl_->collider(id);
    return c ? c->body : BodyId{};
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
    Impl::Collider* c = impl_->collider(id);
    if (!c || c->trigger == trigger) return;
    bool wasChild = Impl::inCompound(*c);
    c->trigger = trigger;
    impl_->refresh(*c, wasChild);
}

bool PhysicsWorld::isTrigger(ColliderId id) const {
    const Impl::Collider* c = impl_->collider(id);
    return c && c->trigger;
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
    Impl::Collider* c = impl_->collider(id);
    if (!c || c->enabled == enabled) return;
    bool wasChild = Impl::inCompound(*c);
    c->enabled = enabled;
    impl_->refresh(*c, wasChild);
}

bool PhysicsWorld::isEnabled(ColliderId id) const {
    const Impl::Collider* c = impl_->collider(id);
    return c && c->enabled;
}

// ---- stepping ----

const StepReports& PhysicsWorld::step(float dt) {
    impl_->reports.clear();
    if (!(dt > 0.0f)) return impl_->reports;
    impl_->world.stepSimulation(dt, 0);  // no sub-steps: exactly one step of dt
    for (auto& [id, b] : impl_->bodies)
        if (!b->kinematic) impl_->syncTriggers(*b);
    ++impl_->steps;
    impl_->gatherReports();
    return impl_->reports;
}

const StepReports& PhysicsWorld::lastReports() const { return impl_->reports; }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
const std::vector<ColliderPair>& PhysicsWorld::triggerPairs() const { return impl_->triggers.current(); }
const std::vector<ColliderPair>& PhysicsWorld::contactPairs() const { return impl_->contacts.current(); }

}  // namespace physics
