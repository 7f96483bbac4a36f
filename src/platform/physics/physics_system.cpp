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
    BodyId id;            // empty while out of the world
    Pose lastPose;        // the Transform's pose as last applied or written back
    bool kinematic = false, gravity = true, frozen = false;
    float mass = 1.0f;    // settings as the world has them
    glm::vec3 scale{1.0f};  // the object's scale in the world, this step
    bool teleport = false;
    bool dead = false;
};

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

}  // namespace

PhysicsSystem& PhysicsSystem::of(Engine& engine) {
    if (PhysicsSystem* s = engine.system<PhysicsSystem>()) return *s;
    engine.addSystem(std::make_unique<PhysicsSystem>());
    return *engine.system<PhysicsSystem>();
}

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics::PhysicsWorld>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::sceneLoaded(Scene&) { reset(); }
void PhysicsSystem::sceneUnloaded() { reset(); }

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
    world_ = std::make_unique<physics::PhysicsWorld>();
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
        world_->destroyCollider(r.id);
        byId_[r.id.value] = nullptr;
    }
    colliderOf_.erase(r.c);
    r.dead = true;
}

void PhysicsSystem::add(RigidBody& rb) {
    if (bodyOf_.count(&rb)) return;
    auto r = std::make_unique<BodyRec>();
    r->rb = &rb;
    r->life = rb.lifetime().watch();
    rb.system_ = this;
    bodyOf_[&rb] = r.get();
    bodies_.push_back(std::move(r));
}

void PhysicsSystem::remove(RigidBody& rb) {
    auto it = bodyOf_.find(&rb);
    if (it == bodyOf_.end()) return;
    BodyRec& r = *it->second;
    if (r.id) world_->destroyBody(r.id);  // its colliders stay, static, until the next sync
    r.dead = true;
    rb.id_ = {};
    for (auto at = bodyAt_.begin(); at != bodyAt_.end();)
        at = at->second == &r ? bodyAt_.erase(at) : std::next(at);
    bodyOf_.erase(it);
}

void PhysicsSystem::applySettings(RigidBody& rb) {
    auto it = bodyOf_.find(&rb);
    if (it == bodyOf_.end() || !it->second->id) return;
    BodyRec& r = *it->second;
    if (rb.isKinematic != r.kinematic) world_->setKinematic(r.id, r.kinematic = rb.isKinematic);
    if (rb.useGravity != r.gravity) world_->setUseGravity(r.id, r.gravity = rb.useGravity);
    if (rb.mass != r.mass) world_->setMass(r.id, r.mass = rb.mass);
    if (rb.freezeRotation != r.frozen) world_->setFreezeRotation(r.id, r.frozen = rb.freezeRotation);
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
    // A component that vanished without onDestroy (never expected) is dropped like a removal.
    for (auto& r : colliders_)
        if (!r->dead && r->life.expired()) drop(*r);
    for (auto& r : bodies_)
        if (!r->dead && r->life.expired()) {
            if (r->id) world_->destroyBody(r->id);
            bodyOf_.erase(r->rb);
            r->dead = true;
        }
    std::erase_if(colliders_, [](const auto& r) { return r->dead; });
    std::erase_if(bodies_, [](const auto& r) { return r->dead; });

    bodyAt_.clear();
    for (auto& r : bodies_) syncBody(*r);
    for (auto& r : colliders_) syncCollider(*r);
}

void PhysicsSystem::syncBody(BodyRec& r) {
    RigidBody& rb = *r.rb;
    if (!rb.isActiveAndEnabled()) {
        if (r.id) world_->destroyBody(r.id);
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
        r.id = world_->createBody({rb.mass, rb.isKinematic, rb.useGravity, pose});
        rb.id_ = r.id;
        world_->setFreezeRotation(r.id, r.frozen);
        world_->setLinearVelocity(r.id, rb.pendingVelocity_);
        world_->setAngularVelocity(r.id, rb.pendingAngular_);
        rb.pendingVelocity_ = rb.pendingAngular_ = glm::vec3(0.0f);
    } else {
        applySettings(rb);
        // Kinematic bodies sweep to their Transform (pushing what is in the way); a dynamic
        // body whose Transform game code moved jumps there.
        if (!(pose == r.lastPose)) world_->setBodyPose(r.id, pose, r.teleport || !r.kinematic);
        if (r.teleport && !r.kinematic) {
            world_->setLinearVelocity(r.id, glm::vec3(0.0f));
            world_->setAngularVelocity(r.id, glm::vec3(0.0f));
        }
    }
    r.lastPose = pose;
    r.teleport = false;
    r.scale = chain(o).scale;
    bodyAt_[&o] = &r;
}

void PhysicsSystem::syncCollider(ColliderRec& r) {
    Collider& c = *r.c;
    if (!c.isActiveAndEnabled()) {
        if (r.id && r.enabled) world_->setEnabled(r.id, false);
        r.enabled = false;
        return;
    }
    Object& o = c.object();
    BodyRec* owner = nullptr;
    Object* ownerObject = nullptr;
    for (Object* p = &o; p && !owner; p = p->parent())
        if (auto it = bodyAt_.find(p); it != bodyAt_.end()) {
            owner = it->second;
            ownerObject = p;
        }
    const BodyId body = owner ? owner->id : BodyId{};
    const Chain in = chain(o, ownerObject);  // to the body's object, or to the world
    Pose pose{glm::vec3(in.matrix * glm::vec4(c.center, 1.0f)), in.rotation};
    glm::vec3 scale = in.scale;
    if (owner) {  // the body's pose carries no scale: apply the body object's own here
        pose.position *= owner->scale;
        scale *= owner->scale;
    }
    physics::Shape& shape = scratch_;
    c.writeShape(scale, shape);
    if (!r.id) {
        physics::ColliderSettings s;
        s.shape = shape;
        s.body = body;
        s.pose = pose;
        s.isTrigger = c.isTrigger;
        r.id = world_->createCollider(s);
        c.id_ = r.id;
        if (byId_.size() <= r.id.value) byId_.resize(r.id.value + 1, nullptr);
        byId_[r.id.value] = &r;
    } else {
        if (world_->bodyOf(r.id) != body) world_->attachCollider(r.id, body, pose);
        else if (!(pose == r.pose)) world_->setColliderPose(r.id, pose);
        if (!(shape == r.shape)) world_->setShape(r.id, shape);
        if (c.isTrigger != r.trigger) world_->setTrigger(r.id, c.isTrigger);
        if (!r.enabled) world_->setEnabled(r.id, true);
    }
    r.pose = pose;
    if (!(shape == r.shape)) r.shape = shape;  // copies only on change
    r.trigger = c.isTrigger;
    r.enabled = true;
    r.bodyObject = ownerObject;
}

// ---- step ----

void PhysicsSystem::fixedStep(Scene&, float dt) {
    sync();
    const auto before = profiling_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    const physics::StepReports reports = world_->step(dt);  // a copy: delivery may reach the world
    if (profiling_) bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    writeBack();
    deliver(reports);
}

void PhysicsSystem::writeBack() {
    for (auto& r : bodies_) {
        if (r->dead || !r->id || r->kinematic) continue;
        const Pose p = world_->bodyPose(r->id);
        Transform& t = r->rb->object().transform();
        t.setPosition(p.position);
        t.setRotation(p.rotation);
    }
    // Read back after all writes, so a body under another body sees its parent's new pose.
    for (auto& r : bodies_)
        if (!r->dead && r->id && !r->kinematic) r->lastPose = objectPose(r->rb->object());
}

void PhysicsSystem::deliver(const physics::StepReports& reports) {
    for (const auto& p : reports.triggerExit) deliver(Report::Exit, p);
    for (const auto& p : reports.triggerEnter) deliver(Report::Enter, p);
    for (const auto& p : reports.triggerStay) deliver(Report::Stay, p);
    for (const auto& p : reports.collisionEnter) deliver(Report::CollisionEnter, p);
}

void PhysicsSystem::deliver(Report kind, physics::ColliderPair pair) {
    auto record = [this](ColliderId id) -> ColliderRec* {
        return id.value < byId_.size() ? byId_[id.value] : nullptr;
    };
    ColliderRec* a = record(pair.a);
    ColliderRec* b = record(pair.b);
    if (!a || !b || a->dead || b->dead) return;  // destroyed: nothing left to name
    // A collider switched off earlier in this delivery takes part in nothing more.
    if (kind != Report::Exit && (!a->c->isActiveAndEnabled() || !b->c->isActiveAndEnabled())) return;
    tell(kind, *a, *b->c);
    tell(kind, *b, *a->c);
}

void PhysicsSystem::tell(Report kind, ColliderRec& self, Collider& other) {
    // Copy first: a callback may add components to these objects.
    std::vector<Behaviour*> hearers;
    Object& own = self.c->object();
    for (auto& comp : own.components()) hearers.push_back(comp.get());
    if (self.bodyObject && self.bodyObject != &own)
        for (auto& comp : self.bodyObject->components()) hearers.push_back(comp.get());
    for (Behaviour* h : hearers) {
        if (!h->isActiveAndEnabled()) continue;  // switched off, or its object deactivated
        switch (kind) {
        case Report::Exit: h->onTriggerExit(other); break;
        case Report::Enter: h->onTriggerEnter(other); break;
        case Report::Stay: h->onTriggerStay(other); break;
        case Report::CollisionEnter: h->onCollisionEnter(other); break;
        }
    }
}
