#include "platform/physics/physics_system.h"

#include <algorithm>
#include <chrono>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/object.h"
#include "platform/core/scene.h"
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
LocalPose localPoseOf(const Object& o) {
    const Transform& t = o.transform();
    return {t.localPosition, t.localRotation, t.localScale};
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
    std::vector<const Object*> chainObjects;
    std::vector<LocalPose> chainSeen;
    glm::vec3 centerSeen{0.0f};
    glm::vec3 ownerScaleSeen{1.0f};
    glm::vec3 scale{1.0f};   // the collider's world scale, as the shape was made for
    bool poseDirty = false;  // `pose` changed since the world last had it
    ShapeKey shapeKey;       // the key of `shape`, when `keyed`
    bool keyed = false;
};

namespace {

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
        c.scale *= t.localScale;
    }
    return c;
}

Pose objectPose(const Object& o) { return {o.transform().position(), o.transform().rotation()}; }

// An object's scale in the world, axis by axis, as `chain` gives it, without the matrices.
glm::vec3 worldScale(const Object& o) {
    glm::vec3 s(1.0f);
    for (const Object* p = &o; p; p = p->parent()) s *= p->transform().localScale;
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
        if (profiling_) world_->timeQueries(&querySeconds_);
    }
    return *world_;
}

void PhysicsSystem::reset() {
    for (auto& r : colliders_)
        if (!r->dead && !r->life.expired()) r->c->id_ = {};
    for (auto& r : bodies_)
        if (!r->dead && !r->life.expired()) r->rb->id_ = {};
    colliders_.clear();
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
    c.system_ = this;
    colliderOf_[&c] = r.get();
    colliders_.push_back(std::move(r));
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
    BodyRec& r = *it->second;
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
        std::erase_if(colliders_, [](const auto& r) { return r->dead; });
        std::erase_if(bodies_, [](const auto& r) { return r->dead; });
        dropped_ = false;
    }

    bodyAt_.clear();
    for (auto& r : bodies_) syncBody(*r);
    // Colliders look their body up again only when the set of bodies in the world changed
    // (or, each on its own, when its scene's hierarchy did).
    const bool ownersMoved = bodiesGeneration_ != ownersGeneration_;
    ownersGeneration_ = bodiesGeneration_;
    for (auto& r : colliders_) syncCollider(*r, ownersMoved || hierarchyMoved);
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
    const Pose pose = objectPose(o);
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
        applySettings(rb);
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
    r.scale = worldScale(o);
    r.awakeBeforeStep = world().bodyAwake(r.id);
    bodyAt_[&o] = &r;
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
    r.owner = nullptr;
    r.bodyObject = nullptr;
    for (Object* p = &o; p && !r.owner; p = p->parent())
        if (auto it = bodyAt_.find(p); it != bodyAt_.end()) {
            r.owner = it->second;
            r.bodyObject = p;
        }
    r.chainObjects.clear();
    for (const Object* p = &o; p && p != r.bodyObject; p = p->parent()) r.chainObjects.push_back(p);
    r.resolved = false;  // the pose must be computed again along the new chain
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
        r.pose = {glm::vec3(in.matrix * glm::vec4(c.center, 1.0f)), in.rotation};
        r.scale = in.scale;
        if (r.owner) {  // the body's pose carries no scale: apply the body object's own here
            r.pose.position *= r.owner->scale;
            r.scale *= r.owner->scale;
        }
        r.chainSeen.clear();
        for (const Object* p : r.chainObjects) r.chainSeen.push_back(localPoseOf(*p));
        r.centerSeen = c.center;
        r.ownerScaleSeen = r.owner ? r.owner->scale : glm::vec3(1.0f);
        r.resolved = true;
        r.poseDirty = true;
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
}

// ---- step ----

void PhysicsSystem::fixedStep(Scene& scene, float dt) {
    scene_ = &scene;
    sync();
    const auto before = profiling_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    const physics::StepReports reports = world().step(dt);  // a copy: delivery may reach the world
    if (profiling_) bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    writeBack();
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
        Transform& t = r->rb->object().transform();
        if (const Transform* parent = t.parent()) {
            t.localPosition = glm::vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(p.position, 1.0f));
            t.localRotation = glm::normalize(glm::inverse(parent->rotation()) * p.rotation);
        } else {
            t.localPosition = p.position;
            t.localRotation = p.rotation;
        }
    }
    // Read back after all writes, so a body under another body sees its parent's new pose.
    for (BodyRec* r : awake_) r->lastPose = objectPose(r->rb->object());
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
