#include "platform/physics/world_impl.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

#include "platform/physics/bullet_convert.h"

namespace physics {

void LevelWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        const bool placedByUs =
            o->isStaticObject() && !o->isKinematicObject();  // mass 0 marks kinematic bodies static too
        if (!placedByUs && o->isActive()) updateSingleAabb(o);
    }
}

btDefaultCollisionConfiguration& sharedCollisionConfiguration() {
    // Bullet's pools start at 4 096 contact manifolds and pair algorithms, every one touched when
    // the pool is made; a level holds a few hundred pairs, and past the pool Bullet allocates.
    static btDefaultCollisionConfiguration& config = *new btDefaultCollisionConfiguration([] {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }());  // kept to the end of the run
    return config;
}

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world walks its objects when it dies, so none may outlive their removal.
    colliders.forEach([this](Collider& c) { removeObject(c); });
    terrains.forEach([this](Terrain& t) { world.removeCollisionObject(t.object.get()); });
    bodies.forEach([this](Body& b) {
        if (b.rb->isInWorld()) world.removeRigidBody(b.rb.get());
    });
}

Pose PhysicsWorld::Impl::worldPose(const Collider& c) const {
    if (const Body* b = body(c.body)) return toPose(b->rb->getWorldTransform()) * c.pose;
    return c.pose;
}

void PhysicsWorld::Impl::removeObject(Collider& c) {
    if (!c.object) return;
    if (Body* b = body(c.body)) --b->riders;
    const bool fixed = sweepsMeet(*c.object);
    world.removeCollisionObject(c.object.get());
    c.object.reset();
    if (fixed) fixedChanged();
}

void PhysicsWorld::Impl::placeObject(Collider& c) {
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
    if (Body* b = body(c.body)) ++b->riders;
    if (group == kStaticGroup) fixedChanged();
}

void PhysicsWorld::Impl::applyMass(Body& b) {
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

void PhysicsWorld::Impl::applyGravity(Body& b) {
    btRigidBody& rb = *b.rb;
    if (b.gravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world.getGravity());
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::addBody(Body& b) {
    int group = b.kinematic ? kKinematicGroup : kDynamicGroup;
    int mask = b.children.empty() ? 0 : maskFor(group);  // nothing solid: nothing to touch
    world.addRigidBody(b.rb.get(), group, mask);
    applyGravity(b);  // after adding, which would impose the world's gravity
}

void PhysicsWorld::Impl::rebuild(Body& b) {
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

void PhysicsWorld::Impl::refresh(Collider& c, bool wasChild) {
    removeObject(c);
    if (Body* b = body(c.body); b && (wasChild || inCompound(c))) rebuild(*b);
    placeObject(c);
}

void PhysicsWorld::Impl::syncTriggers(Body& b) {
    if (b.riders == 0) return;
    const btTransform& t = b.rb->getWorldTransform();
    for (ColliderId cid : b.colliders) {
        Collider& c = *collider(cid);
        if (c.object) c.object->setWorldTransform(t * toBt(c.pose));
    }
}

void PhysicsWorld::Impl::Terrain::findBlockTops() {
    blocksX = (nx - 2) / kBlock + 1;  // cells 0 .. nx - 2, kBlock a block
    const int blocksZ = (nz - 2) / kBlock + 1;
    blockTop.assign(static_cast<size_t>(blocksX) * static_cast<size_t>(blocksZ), -FLT_MAX);
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            const float h = heights[static_cast<size_t>(z) * static_cast<size_t>(nx) + static_cast<size_t>(x)];
            // A sample on a block's edge belongs to the blocks on both sides.
            for (int bz = std::max(0, (z - 1) / kBlock); bz <= std::min(blocksZ - 1, z / kBlock); ++bz)
                for (int bx = std::max(0, (x - 1) / kBlock); bx <= std::min(blocksX - 1, x / kBlock); ++bx) {
                    float& top = blockTop[static_cast<size_t>(bz) * static_cast<size_t>(blocksX) + static_cast<size_t>(bx)];
                    top = std::max(top, h);
                }
        }
}

bool PhysicsWorld::Impl::Terrain::topUnder(const glm::vec3& lo, const glm::vec3& hi, float& top) const {
    const auto cellOf = [this](float at, float from) {
        return static_cast<int>(std::clamp(std::floor((at - from) / cell), -1e6f, 1e6f));
    };
    const int x0 = std::max(0, cellOf(lo.x, origin.x) - 1), x1 = std::min(nx - 2, cellOf(hi.x, origin.x) + 1);
    const int z0 = std::max(0, cellOf(lo.z, origin.z) - 1), z1 = std::min(nz - 2, cellOf(hi.z, origin.z) + 1);
    if (x0 > x1 || z0 > z1) return false;
    top = -FLT_MAX;
    for (int bz = z0 / kBlock; bz <= z1 / kBlock; ++bz)
        for (int bx = x0 / kBlock; bx <= x1 / kBlock; ++bx)
            top = std::max(top, blockTop[static_cast<size_t>(bz) * static_cast<size_t>(blocksX) + static_cast<size_t>(bx)]);
    return true;
}

bool PhysicsWorld::Impl::sweepAboveTerrain(const glm::vec3& from, const glm::vec3& to, float radius) {
    // Bullet tests the land's triangles against the sweep's box and skips those wholly below
    // it; with half a metre to spare, none would be left to test.
    constexpr float kSpare = 0.5f;
    constexpr float kAround = 3.0f;  // m the kept box reaches beyond the sweep's on every side
    if (!std::isfinite(radius) || !std::isfinite(from.x + from.y + from.z + to.x + to.y + to.z)) return false;
    const glm::vec3 lo = glm::min(from, to) - glm::vec3(radius), hi = glm::max(from, to) + glm::vec3(radius);
    // The highest of every terrain's samples under the box from a to b, if any lies under it.
    const auto highest = [this](const glm::vec3& a, const glm::vec3& b, float& top) {
        bool onLand = false;
        terrains.forEachConst([&](const Terrain& t) {
            float under = 0.0f;
            if (!t.topUnder(a, b, under)) return;
            const float y = t.origin.y + under;
            top = onLand ? std::max(top, y) : y;
            onLand = true;
        });
        return onLand;
    };
    const auto holds = [&](const LandUnder& k) {
        return k.generation == fixedGeneration && lo.x >= k.lo.x && lo.z >= k.lo.z && hi.x <= k.hi.x && hi.z <= k.hi.z;
    };
    LandUnder* kept = std::find_if(std::begin(landUnder), std::end(landUnder), holds);
    if (kept == std::end(landUnder)) {
        kept = &landUnder[nextLandUnder++ % std::size(landUnder)];
        kept->lo = lo - glm::vec3(kAround);
        kept->hi = hi + glm::vec3(kAround);
        kept->generation = fixedGeneration;
        kept->onLand = highest(kept->lo, kept->hi, kept->top);
    }
    if (!kept->onLand || kept->top + kSpare < lo.y) return true;
    // Some land near it stands high: the sweep's own box decides.
    float top = 0.0f;
    return !highest(lo, hi, top) || top + kSpare < lo.y;
}

const PhysicsWorld::Impl::NearFixed& PhysicsWorld::Impl::fixedNear(const glm::vec3& lo, const glm::vec3& hi) {
    // Fixed colliders are looked for once in a box a few metres larger all round, then only
    // when a sweep leaves it or the fixed world changes.
    constexpr float kAround = 3.0f;
    const auto holds = [&](const NearFixed& k) {
        return k.generation == fixedGeneration && glm::all(glm::greaterThanEqual(lo, k.lo)) &&
               glm::all(glm::lessThanEqual(hi, k.hi));
    };
    const NearFixed* kept = std::find_if(std::begin(nearFixed), std::end(nearFixed), holds);
    if (kept != std::end(nearFixed)) return *kept;
    NearFixed& n = nearFixed[nextNearFixed++ % std::size(nearFixed)];
    n.lo = lo - glm::vec3(kAround);
    n.hi = hi + glm::vec3(kAround);
    n.generation = fixedGeneration;
    n.boxes.clear();
    // Every proxy of the fixed group the broadphase keeps in that box, with its own box
    // (the collider's bounds and Bullet's contact margin).
    struct Collect : btBroadphaseAabbCallback {
        std::vector<FixedBox>* boxes = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            if (proxy->m_collisionFilterGroup & kStaticGroup)
                boxes->push_back({toGlm(proxy->m_aabbMin), toGlm(proxy->m_aabbMax),
                                  static_cast<btCollisionObject*>(proxy->m_clientObject)});
            return true;
        }
    } collect;
    collect.boxes = &n.boxes;
    broadphase.aabbTest(toBt(n.lo), toBt(n.hi), collect);
    return n;
}

ColliderId PhysicsWorld::Impl::resolve(const btCollisionObject* o, int childIndex) const {
    if (int id = o->getUserIndex(); id > 0) return ColliderId{static_cast<std::uint32_t>(id)};
    const Body* b = body(BodyId{static_cast<std::uint32_t>(o->getUserIndex2())});
    if (!b || childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return {};
    return b->children[static_cast<size_t>(childIndex)];
}

void PhysicsWorld::Impl::gatherReports() {
    Gathered& g = gathered;
    g.triggerTouch.clear();
    g.triggerNear.clear();
    g.solidTouch.clear();
    g.solidNear.clear();
    // A manifold's points usually name one pair: it is listed once, not once per point.
    const auto add = [](std::vector<ColliderPair>& list, ColliderPair pair) {
        if (list.empty() || !(list.back() == pair)) list.push_back(pair);
    };
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Between two objects of their own (no body's compound), every point names the same
        // pair: it is read once, touching when any point touches (touching counts as near).
        const bool onePair = m->getBody0()->getUserIndex() > 0 && m->getBody1()->getUserIndex() > 0;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            bool touching = pt.getDistance() <= 0;
            if (onePair) {
                for (int k = j + 1; k < points && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= 0;
                j = points;
            }
            ColliderId ia = resolve(m->getBody0(), pt.m_index0);
            ColliderId ib = resolve(m->getBody1(), pt.m_index1);
            const Collider* a = collider(ia);
            const Collider* b = collider(ib);
            if (!a || !b || ia == ib) continue;
            ColliderPair pair = makePair(ia, ib);
            if (a->trigger || b->trigger) {
                if (!a->body && !b->body) continue;  // zone meets zone: nobody moved in
                add(touching ? g.triggerTouch : g.triggerNear, pair);
            } else {
                add(touching ? g.solidTouch : g.solidNear, pair);
            }
        }
    }
    // The lists change places with the reports' own (cleared by the step), so both keep storage.
    triggers.update(g.triggerTouch, g.triggerNear, g.triggerChanges);
    reports.triggerEnter.swap(g.triggerChanges.begun);
    reports.triggerStay.swap(g.triggerChanges.kept);
    reports.triggerExit.swap(g.triggerChanges.ended);
    contacts.update(g.solidTouch, g.solidNear, g.contactChanges);
    reports.collisionEnter.swap(g.contactChanges.begun);
}

}  // namespace physics
