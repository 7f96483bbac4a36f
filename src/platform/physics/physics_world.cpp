#include "platform/physics/physics_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/bullet_shapes.h"
#include "platform/physics/world_impl.h"

namespace physics {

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
    impl_->bodies.put(id.value, std::move(b));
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
    impl_->bodies.take(id.value);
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
    impl_->applyGravity(*b);  // Bullet stores gravity as a force, so it scales with mass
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

bool PhysicsWorld::bodyAwake(BodyId id) const {
    const Impl::Body* b = impl_->body(id);
    return b && b->rb->isActive();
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
    impl_->colliders.put(id.value, std::move(c));
    if (b) b->colliders.push_back(id);
    impl_->refresh(ref, false);
    return id;
}

void PhysicsWorld::destroyCollider(ColliderId id) {
    std::unique_ptr<Impl::Collider> owned = impl_->colliders.take(id.value);  // its shape outlives the rebuild
    if (!owned) return;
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
    if (c->object) {
        c->object->setWorldTransform(toBt(impl_->worldPose(*c)));
        impl_->world.updateSingleAabb(c->object.get());  // static ones are not refreshed by the step
        if (Impl::sweepsMeet(*c->object)) impl_->fixedChanged();
    }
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
    const auto before = simulationClock_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    impl_->world.stepSimulation(dt, 0);  // no sub-steps: exactly one step of dt
    if (simulationClock_)
        *simulationClock_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    impl_->bodies.forEach([this](Impl::Body& b) {
        if (!b.kinematic && b.riders) impl_->syncTriggers(b);
    });
    ++impl_->steps;
    impl_->gatherReports();
    return impl_->reports;
}

const StepReports& PhysicsWorld::lastReports() const { return impl_->reports; }
std::uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
const std::vector<ColliderPair>& PhysicsWorld::triggerPairs() const { return impl_->triggers.current(); }
const std::vector<ColliderPair>& PhysicsWorld::contactPairs() const { return impl_->contacts.current(); }

}  // namespace physics

namespace physics {

// ---- terrain ----

TerrainId PhysicsWorld::createTerrain(TerrainSettings settings) {
    const size_t samples =
        static_cast<size_t>(std::max(settings.nx, 0)) * static_cast<size_t>(std::max(settings.nz, 0));
    if (settings.nx < 2 || settings.nz < 2 || settings.heights.size() < samples || !(settings.cell > 0.0f)) return {};
    auto t = std::make_unique<Impl::Terrain>();
    t->heights = std::move(settings.heights);
    t->heights.resize(samples);
    const auto [lo, hi] = std::minmax_element(t->heights.begin(), t->heights.end());
    const float minH = *lo, maxH = *hi + 0.001f;  // a flat field still gets a box
    t->shape = std::make_unique<btHeightfieldTerrainShape>(settings.nx, settings.nz, t->heights.data(), 1.0f, minH,
                                                           maxH, 1, PHY_FLOAT, false);
    t->shape->setLocalScaling(btVector3(settings.cell, 1.0f, settings.cell));
    // Bullet centres the field on its bounding box; our origin is sample (0, 0) at height 0.
    const float halfX = 0.5f * settings.cell * static_cast<float>(settings.nx - 1);
    const float halfZ = 0.5f * settings.cell * static_cast<float>(settings.nz - 1);
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(toBt(settings.origin + glm::vec3{halfX, 0.5f * (minH + maxH), halfZ}));
    t->object = std::make_unique<btCollisionObject>();
    t->object->setCollisionShape(t->shape.get());
    t->object->setWorldTransform(pose);
    t->object->setCollisionFlags(t->object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    t->object->setUserIndex(-1);  // no collider: never resolved into a report
    t->object->setUserIndex2(0);
    t->object->setFriction(0.8f);
    t->nx = settings.nx;
    t->nz = settings.nz;
    t->cell = settings.cell;
    t->origin = settings.origin;
    t->findBlockTops();
    impl_->world.addCollisionObject(t->object.get(), kTerrainGroup, maskFor(kTerrainGroup));
    const TerrainId id{impl_->nextTerrain++};
    impl_->terrains.put(id.value, std::move(t));
    impl_->fixedChanged();
    return id;
}

void PhysicsWorld::destroyTerrain(TerrainId id) {
    std::unique_ptr<Impl::Terrain> owned = impl_->terrains.take(id.value);
    if (!owned) return;
    impl_->world.removeCollisionObject(owned->object.get());
    impl_->fixedChanged();
}

bool PhysicsWorld::exists(TerrainId id) const { return impl_->terrains.find(id.value) != nullptr; }

}  // namespace physics

namespace physics {

namespace {

// The part [t0, t1] of a segment a + t·d that lies between min and max along one axis, cut
// down in place: false when none of it does. A segment that does not move along the axis
// keeps all of it or nothing.
template <class Scalar>
bool clipToSlab(Scalar a, Scalar d, Scalar min, Scalar max, Scalar& t0, Scalar& t1) {
    if (d == Scalar(0)) return !(a < min || a > max);
    Scalar enter = (min - a) / d, leave = (max - a) / d;
    if (enter > leave) std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    return !(t0 > t1);
}

// The land as one sweep meets it: Bullet's own walk over the land's cells under the sweep's
// box, leaving out the triangles the swept ball passes well clear of (Bullet would work out a
// time of impact for each and find none). The triangles left are tested by Bullet's own code,
// exactly as without the filter.
class SweptLand : public btConcaveShape {
public:
    // `from` and `to` in the land's own frame; `reach` is the ball's radius with room to spare.
    SweptLand(const btHeightfieldTerrainShape& land, const btVector3& from, const btVector3& to, btScalar reach)
        : land_(land), from_(from), to_(to), reach_(reach) {
        m_shapeType = TERRAIN_SHAPE_PROXYTYPE;
        m_collisionMargin = land.getMargin();
    }
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        Near near(*this, *callback);
        land_.processAllTriangles(&near, aabbMin, aabbMax);
    }
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        land_.getAabb(t, aabbMin, aabbMax);
    }
    void setLocalScaling(const btVector3&) override {}
    const btVector3& getLocalScaling() const override { return land_.getLocalScaling(); }
    void calculateLocalInertia(btScalar, btVector3& inertia) const override { inertia.setZero(); }
    const char* getName() const override { return "SweptLand"; }

private:
    // False only when the ball's centre never comes within `reach` of the triangle's box:
    // across the ground it passes outside it, or over it stays higher than its top by reach.
    bool mayTouch(const btVector3* tri) const {
        btVector3 lo = tri[0], hi = tri[0];
        lo.setMin(tri[1]);
        lo.setMin(tri[2]);
        hi.setMax(tri[1]);
        hi.setMax(tri[2]);
        btScalar t0 = 0, t1 = 1;
        for (int axis : {0, 2})
            if (!clipToSlab(from_[axis], to_[axis] - from_[axis], lo[axis] - reach_, hi[axis] + reach_, t0, t1))
                return false;
        const btScalar y0 = from_[1] + (to_[1] - from_[1]) * t0, y1 = from_[1] + (to_[1] - from_[1]) * t1;
        return !(std::min(y0, y1) - reach_ > hi[1]);
    }
    struct Near : btTriangleCallback {
        Near(const SweptLand& l, btTriangleCallback& n) : land(l), next(n) {}
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
            if (land.mayTouch(triangle)) next.processTriangle(triangle, partId, triangleIndex);
        }
        const SweptLand& land;
        btTriangleCallback& next;
    };

    const btHeightfieldTerrainShape& land_;
    btVector3 from_, to_;
    btScalar reach_;
};

}  // namespace

std::uint64_t PhysicsWorld::fixedGeneration() const { return impl_->fixedGeneration; }

float PhysicsWorld::sphereCast(const glm::vec3& from, const glm::vec3& to, float radius) const {
    if (glm::length(to - from) < 1e-5f || !(radius > 0.0f)) return 1.0f;
    // A camera at rest asks the same sweep frame after frame.
    const std::uint64_t generation = impl_->fixedGeneration;
    if (shortcuts_)
        for (const Impl::Sweep& s : impl_->sweeps)
            if (s.generation == generation && s.radius == radius && s.from == from && s.to == to)
                return s.fraction;
    constexpr int kQuerySampling = 8;
    if (queryClock_) queryDraw_ = queryDraw_ * 1664525u + 1013904223u;
    const bool timed = queryClock_ && (queryDraw_ >> 29) == 0;  // the top three bits: one in eight
    const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    // The fixed colliders a sweep inside the box from lo to hi can touch: those whose own
    // boxes come within 0.1 m of the sweep's box. One further off cannot be touched, so
    // Bullet's sweep of it would leave the answer as it is.
    const glm::vec3 reach(radius + 0.1f);
    const glm::vec3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
    const bool finite = std::isfinite(lo.x + lo.y + lo.z + hi.x + hi.y + hi.z);
    const Impl::NearFixed* near = shortcuts_ && finite ? &impl_->fixedNear(lo, hi) : nullptr;
    const auto touches = [&](const Impl::FixedBox& b) {
        return glm::all(glm::lessThanEqual(lo, b.hi)) && glm::all(glm::lessThanEqual(b.lo, hi));
    };
    const bool fixedNear = !near || std::any_of(near->boxes.begin(), near->boxes.end(), touches);
    // Asked once, and only where it can spare a query.
    const bool landAsked = !fixedNear;
    const bool aboveLand = landAsked && impl_->sweepAboveTerrain(from, to, radius);
    float fraction = 1.0f;
    if (fixedNear || !aboveLand) {
        btSphereShape sphere(radius);
        btTransform start(btQuaternion::getIdentity(), toBt(from));
        btTransform end(btQuaternion::getIdentity(), toBt(to));
        btCollisionWorld::ClosestConvexResultCallback hit(start.getOrigin(), end.getOrigin());
        // Posing as a dynamic body meets statics and terrain; the mask keeps bodies and triggers out.
        hit.m_collisionFilterGroup = kDynamicGroup;
        // Bullet meets the fixed colliders; the land is met apart, through SweptLand, unless the
        // sweep stays high above it. The nearest hit of the two is what one sweep of both finds.
        hit.m_collisionFilterMask = kStaticGroup | (shortcuts_ ? 0 : kTerrainGroup);
        if (!near) {
            impl_->world.convexSweepTest(&sphere, start, end, hit);
        } else if (fixedNear) {
            // What Bullet's sweep does for each object its broadphase finds on the way, for
            // the kept ones near it. Each object's time of impact is found on its own and the
            // nearest is kept, so the answer does not hang on the order they are met in.
            // Bullet's broadphase meets only the objects whose boxes, grown by the ball's, the
            // sweep's line passes through; the rest lie clear of the ball by Bullet's contact
            // margin and give no hit. The same test, with a centimetre to spare.
            const glm::vec3 way = to - from, grow(radius + 0.01f);
            const auto onTheWay = [&](const Impl::FixedBox& b) {
                float t0 = 0.0f, t1 = 1.0f;
                for (int axis = 0; axis < 3; ++axis)
                    if (!clipToSlab(from[axis], way[axis], b.lo[axis] - grow[axis], b.hi[axis] + grow[axis], t0, t1))
                        return false;
                return true;
            };
            for (const Impl::FixedBox& b : near->boxes) {
                if (!(hit.m_closestHitFraction > 0.0f)) break;
                btCollisionObject& o = *b.object;
                if (touches(b) && onTheWay(b) && hit.needsCollision(o.getBroadphaseHandle()))
                    btCollisionWorld::objectQuerySingle(&sphere, start, end, &o, o.getCollisionShape(),
                                                        o.getWorldTransform(), hit, 0.0f);
            }
        }
        if (shortcuts_ && hit.m_closestHitFraction > 0.0f &&
            !(landAsked ? aboveLand : impl_->sweepAboveTerrain(from, to, radius))) {
            hit.m_collisionFilterMask = kTerrainGroup;
            impl_->terrains.forEachConst([&](const Impl::Terrain& t) {
                btCollisionObject& land = *t.object;
                if (!(hit.m_closestHitFraction > 0.0f) || !hit.needsCollision(land.getBroadphaseHandle())) return;
                const btTransform toLand = land.getWorldTransform().inverse();
                // The ball's radius, the land's margin and half a metre for Bullet's tolerances.
                const SweptLand swept(*t.shape, toLand * start.getOrigin(), toLand * end.getOrigin(),
                                      radius + t.shape->getMargin() + 0.5f);
                btCollisionWorld::objectQuerySingle(&sphere, start, end, &land, &swept, land.getWorldTransform(), hit,
                                                    0.0f);
            });
        }
        if (hit.hasHit()) fraction = std::clamp(hit.m_closestHitFraction, 0.0f, 1.0f);
    }
    if (timed)
        *queryClock_ += kQuerySampling * std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    impl_->sweeps[impl_->nextSweep++ % std::size(impl_->sweeps)] = {from, to, radius, generation, fraction};
    return fraction;
}

}  // namespace physics
