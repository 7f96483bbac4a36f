/*
 * Owns a scene's objects and takes their components through awake, enable, start, update, disable
 * and destroy. Before setUp() objects are only linked together; from then on each change of
 * activation or enabling goes through syncComponent(), which compares the wanted state with live_
 * and runs the callbacks. The frame passes work from cached lists, marked stale by changes and
 * rebuilt when next asked for. Because callbacks can change the scene in the middle of a walk,
 * loops work on copies, indices or swapped queues, and destruction waits for applyDestroys().
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/engine.h"

namespace {
unsigned long nextSceneSerial = 0;
}

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), serial_(++nextSceneSerial), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { unload(); }

Object& Scene::createObject(const std::string& objectName, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, objectName));
    Object& o = *objects_.back();
    o.linkParent(parent);
    // Reads the parent's state, so it needs the link made above: an object created under an
    // inactive parent starts out inactive in the hierarchy.
    o.followActivation();
    (parent ? parent->children_ : roots_).push_back(&o);
    hierarchyChanged();
    if (setUp_) syncActivation(o);
    return o;
}

// Gives out the cache itself, so the contents of a held reference change at the next rebuild.
const std::vector<Object*>& Scene::objectsInOrder() const {
    if (!orderDirty_) return ordered_;
    orderDirty_ = false;
    ordered_.clear();
    forEachObject([&](Object& o) { ordered_.push_back(&o); });
    return ordered_;
}

// Ignores activation. For a path, each root with the right first name is tried in turn, so a root
// "A" without a child "B" does not hide a later "A" that has one.
Object* Scene::findAny(const std::string& nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        const std::string head = nameOrPath.substr(0, slash);
        for (Object* r : roots_)
            if (r->name == head)
                if (Object* o = r->findChild(nameOrPath.substr(slash + 1))) return o;
        return nullptr;
    }
    for (Object* o : objectsInOrder())
        if (named(*o, nameOrPath)) return o;
    return nullptr;
}

std::vector<Object*> Scene::findAllNamed(const std::string& nameOrPath) const {
    std::vector<Object*> out;
    if (nameOrPath.find('/') != std::string::npos) {
        if (Object* o = findAny(nameOrPath)) out.push_back(o);
        return out;
    }
    for (Object* o : objectsInOrder())
        if (named(*o, nameOrPath)) out.push_back(o);
    // Active ones first, each group keeping hierarchy order.
    std::stable_partition(out.begin(), out.end(), [](const Object* o) { return o->activeInHierarchy(); });
    return out;
}

// A path is resolved first and gives null if that object is inactive; a plain name passes over
// inactive objects to the first active match.
Object* Scene::find(const std::string& nameOrPath) const {
    if (nameOrPath.find('/') != std::string::npos) {
        Object* o = findAny(nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    return firstActive([&](const Object& o) { return named(o, nameOrPath); });
}

Object* Scene::findWithTag(const std::string& tag) const {
    return firstActive([&](const Object& o) { return o.compareTag(tag); });
}

std::vector<Object*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    forEachWithTag(tag, [&](Object& o) { out.push_back(&o); });
    return out;
}

// Brings one component in line with its flags. awake() runs once, when the object is first active,
// even if the component is disabled; onEnable() and onDisable() run only when live_ really
// changes, so repeated calls do nothing.
void Scene::syncComponent(Behaviour& b) {
    Object& o = b.object();
    if (!o.lifetime().alive()) return;
    if (o.activeInHierarchy() && !b.awoken_) {
        b.awoken_ = true;
        b.awake();
    }
    // Worked out after awake(), which may itself disable the component or deactivate the object.
    const bool want = b.enabled_ && o.activeInHierarchy();
    if (want && !b.live_) {
        noteLiveChange(b);
        // Set before onEnable(): if that callback disables the component, the nested call finds it
        // live and runs the matching onDisable().
        b.live_ = true;
        if (!b.started_) startsPending_ = true;
        liveChanged(b);
        b.onEnable();
    } else if (!want && b.live_) {
        noteLiveChange(b);
        b.live_ = false;
        liveChanged(b);
        b.onDisable();
    }
    // Only a component that ever started a sequence can own one (most never do: no scan of them).
    if (b.ranSequence_ && !o.activeInHierarchy()) sequences_.endOwnedBy(&b);
}

void Scene::syncActivation(Object& root) {
    // The subtree in hierarchy order, in a buffer kept from call to call (an object switched on
    // and off every frame allocates nothing). A callback below may switch another subtree: that
    // call takes the part of the buffer past this one's and gives it back.
    std::vector<Object*>& subtree = activationScratch_;
    const size_t from = subtree.size();
    std::vector<Object*>& stack = walkStack();
    const size_t base = stack.size();
    stack.push_back(&root);
    while (stack.size() > base) {
        Object* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        // Reversed so that the first child is popped first: children A, B are pushed as B, A.
        pushReversed(stack, o->children_);
    }
    const size_t to = subtree.size();
    for (size_t k = from; k < to; ++k) {
        Object* o = subtree[k];
        // Walked by index with the size read again each time, since a callback may add a component
        // and move the vector's storage. The subtree buffer is indexed for the same reason: nested
        // calls may grow it.
        for (size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
    }
    subtree.resize(from);
}

void Scene::setUp() {
    // Set before the walk, so objects that callbacks create or switch are synced at once.
    setUp_ = true;
    inSetUpPass_ = true;
    // A copy, because awake() may add roots or move them under a parent.
    const std::vector<Object*> roots = roots_;
    for (Object* r : roots) syncActivation(*r);
    inSetUpPass_ = false;
}

const std::vector<Behaviour*>& Scene::liveComponents() {
    if (!liveDirty_) return live_;
    liveDirty_ = false;
    // Both pass lists are filtered from this one, so they go stale with it.
    updatersDirty_ = lateUpdatersDirty_ = true;
    live_.clear();
    ++liveLists_;
    // Every object of the active part of the tree: an inactive object hides its whole subtree.
    forEachActive([&](Object& o) {
        for (auto& c : o.components_)
            if (c->live_) {
                live_.push_back(c.get());
                c->listedIn_ = liveLists_;
            }
    });
    return live_;
}

void Scene::startPending() {
    // Only a component that went live since the last pass can still wait for its start().
    if (!startsPending_) return;
    // Cleared before any start() runs: a component that goes live inside one raises it again and
    // is picked up next pass.
    startsPending_ = false;
    // A copy: start() may activate objects, and those wait for the next pass.
    std::vector<Behaviour*>& live = startScratch_;
    live.clear();
    for (Behaviour* b : liveComponents())
        if (b->live_ && !b->started_) live.push_back(b);
    for (Behaviour* b : live) {
        // An earlier start() may have switched this one off. It stays unstarted, and going live
        // later raises startsPending_ again.
        if (!b->live_ || b->started_) continue;
        b->started_ = true;
        b->start();
    }
}

const std::vector<Behaviour*>& Scene::makePassList(bool late) {
    const std::vector<Behaviour*>& live = liveComponents();
    std::vector<Behaviour*>& list = late ? lateUpdaters_ : updaters_;
    bool& dirty = late ? lateUpdatersDirty_ : updatersDirty_;
    if (dirty) {
        dirty = false;
        list.clear();
        for (Behaviour* b : live)
            if (!(late ? b->noLateUpdate_ : b->noUpdate_)) list.push_back(b);
    }
    return list;
}

template <bool Late>
void Scene::runPass() {
    const std::vector<Behaviour*>& list = passList(Late);
    inPass_ = true;
    // A component switched off and on again during the pass has liveAtPass_ set and still runs;
    // one that was off when the pass began does not.
    for (Behaviour* b : list) {
        // Live now, and live as the pass began (one switched on during it waits for the next).
        if (!b->live_ || (b->changedInPass_ && !b->liveAtPass_) || !b->started_) continue;
        if (Late) {
            if (b->noLateUpdate_) continue;
            b->lateUpdate();
            if (b->noLateUpdate_) lateUpdatersDirty_ = true;  // the default ran: leave it out from now on
        } else {
            if (b->noUpdate_) continue;
            b->update();
            // Only marks the list stale; it is not rebuilt while this loop is walking it.
            if (b->noUpdate_) updatersDirty_ = true;
        }
    }
    inPass_ = false;
    for (Behaviour* b : changedInPass_) b->changedInPass_ = false;
    changedInPass_.clear();
}

void Scene::updatePass() {
    startPending();
    runPass<false>();
}

void Scene::lateUpdatePass() { runPass<true>(); }

// Callbacks run over the subtree first, parents before their children, while all its objects still
// exist. Each component's life ends after its own callbacks, the objects' lives only after
// everyone's.
void Scene::destroyObject(Object& target) {
    std::vector<Object*> subtree;
    std::vector<Object*> stack{&target};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
    for (Object* o : subtree)
        for (auto& c : o->components_) {
            if (c->live_) {
                c->live_ = false;
                c->onDisable();
            }
            if (c->awoken_) c->onDestroy();
            if (c->ranSequence_) sequences_.endOwnedBy(c.get());
            c->lifetime_.end();
        }
    // Also marks the objects for the erase below, which removes those whose life has ended.
    for (Object* o : subtree) o->lifetime_.end();
    hierarchyChanged();
    // Only the target needs unlinking; its descendants are listed within the subtree that goes
    // with it.
    auto& siblings = target.parent_ ? target.parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &target), siblings.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<Object>& o) { return !o->lifetime_.alive(); }),
                   objects_.end());
}

void Scene::applyDestroys() {
    // Repeats because onDisable() or onDestroy() may queue more objects; the swap keeps those
    // additions out of the vector being walked.
    while (!destroyQueue_.empty()) {
        std::vector<Object*> queue;
        queue.swap(destroyQueue_);
        for (Object* o : queue) {
            // With a parent and its child both queued, the child is gone once the parent is
            // destroyed. Its pointer is only compared here, not followed.
            const bool stillHere = std::any_of(objects_.begin(), objects_.end(),
                                               [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
            if (stillHere) destroyObject(*o);
        }
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.life.expired(); }),
                 calls_.end());
}

void Scene::scheduleCall(Behaviour& owner, const std::string& operation, double dueAt) {
    calls_.push_back({&owner, owner.lifetime().watch(), operation, dueAt, callOrder_++});
}

void Scene::cancelCalls(const Behaviour& owner, const std::string& operation) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const DelayedCall& c) { return c.owner == &owner && c.operation == operation; }),
                 calls_.end());
}

bool Scene::hasCall(const Behaviour& owner, const std::string& operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return c.owner == &owner && c.operation == operation && !c.life.expired();
    });
}

void Scene::runDueCalls(double now) {
    constexpr double slack = 1e-6;
    // Due calls leave calls_ before any runs, so an operation can schedule or cancel without
    // disturbing this walk. A call it schedules with no delay waits for the next run.
    std::vector<DelayedCall> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        if (it->dueAt <= now + slack) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            ++it;
        }
    }
    // Earliest first, and for equal times in the order scheduled: due times 2.0, 1.5, 2.0 with
    // orders 3, 4, 5 run as 4, 3, 5.
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.order < b.order;
    });
    for (DelayedCall& c : due) {
        // Checked before the owner pointer is followed, since the pointer alone does not tell
        // whether its component still exists.
        if (c.life.expired()) continue;
        if (!Registry::instance().invoke(*c.owner, c.operation, OpArg{}))
            engine_.log().error(c.owner->className() + ": no operation \"" + c.operation + "\" to call later");
    }
}

// Ends the scene in two walks, so every live component has had onDisable() before the first
// onDestroy() runs. A second call, such as the destructor's after an explicit unload, finds no
// objects and returns.
void Scene::unload() {
    if (objects_.empty() && !setUp_) return;
    setUp_ = false;  // callbacks below must not wake anything up again
    forEachObject([&](Object& o) {
        for (auto& c : o.components_)
            if (c->live_) {
                c->live_ = false;
                c->onDisable();
            }
    });
    forEachObject([&](Object& o) {
        for (auto& c : o.components_)
            if (c->awoken_) c->onDestroy();
    });
    // Cleared after the callbacks, so timed work they added goes too, and while the owning
    // components still exist.
    sequences_.clear();
    calls_.clear();
    // All lives end before the first object is freed, so a Ref read during the destructors is
    // already empty.
    for (auto& o : objects_) {
        for (auto& c : o->components_) c->lifetime_.end();
        o->lifetime_.end();
    }
    roots_.clear();
    destroyQueue_.clear();
    moved_.clear();
    objects_.clear();
    hierarchyChanged();
}
