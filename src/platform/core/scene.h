// scene.h — one loaded scene: owns its objects, runs their lifecycle, sequences and delayed calls.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sequence.h"

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return engine_; }
    // Unique to this scene among all made in the run (caches kept outside a scene tell scenes
    // apart by it, never by address).
    unsigned long serial() const { return serial_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    Object& createObject(const std::string& name, Object* parent = nullptr);
    const std::vector<Object*>& roots() const { return roots_; }

    // Active objects only, in hierarchy order. A name may be a path "A/B/C" from a root.
    Object* find(const std::string& nameOrPath) const;
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    // Calls fn for each object of the active part of the tree, in hierarchy order (an inactive
    // object hides its subtree), making no list.
    template <class Fn>
    void forEachActive(Fn&& fn) const {
        firstActive([&](Object& o) {
            fn(o);
            return false;
        });
    }
    // Calls fn for each object findAllWithTag(tag) holds, in the same order, making no list.
    template <class Fn>
    void forEachWithTag(std::string_view tag, Fn&& fn) const {
        forEachActive([&](Object& o) {
            if (o.compareTag(tag)) fn(o);
        });
    }
    // Any object, active or not (scene binding and tools).
    Object* findAny(const std::string& nameOrPath) const;
    // Every object of that name (or at that path), active ones first, each group in hierarchy
    // order: what a player's "the first active one" and tools' look-ups walk.
    std::vector<Object*> findAllNamed(const std::string& nameOrPath) const;
    // The first component T on those objects, in that order, that `accept` takes. The active
    // ones are looked for in the active part of the tree alone (asked for every frame, the
    // sought control is mostly live); the whole list only when none of them has it.
    template <class T, class Accept>
    T* findNamed(const std::string& nameOrPath, Accept&& accept) const {
        T* found = nullptr;
        auto takes = [&](Object& o) {
            T* c = o.template getComponent<T>();
            if (!c || !accept(*c)) return false;
            found = c;
            return true;
        };
        if (nameOrPath.find('/') != std::string::npos) {
            Object* o = findAny(nameOrPath);
            return o && takes(*o) ? found : nullptr;
        }
        if (firstActive([&](Object& o) { return named(o, nameOrPath) && takes(o); })) return found;
        for (Object* o : objectsInOrder())
            if (named(*o, nameOrPath) && !o->activeInHierarchy() && takes(*o)) return found;
        return nullptr;
    }
    // Every object in hierarchy order (depth first, children in order), kept until objects are
    // created, destroyed or moved to another parent: look-ups by name or tag scan it instead of
    // walking the tree. Not for walks that change the hierarchy (use forEachObject).
    const std::vector<Object*>& objectsInOrder() const;
    // Calls fn for every object in hierarchy order (depth first, children in order).
    template <class Fn>
    void forEachObject(Fn&& fn) const {
        std::vector<Object*>& stack = walkStack();
        const size_t base = stack.size();  // a walk inside a walk keeps its own part of the stack
        pushReversed(stack, roots_);
        while (stack.size() > base) {
            Object* o = stack.back();
            stack.pop_back();
            fn(*o);
            pushReversed(stack, o->children());
        }
    }
    template <class T>
    std::vector<T*> componentsOfType(bool activeOnly = true) const {
        std::vector<T*> out;
        forEachObject([&](Object& o) {
            if (activeOnly && !o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }

    // componentsOfType<T>().front() (null when there is none), found again only when the
    // structure moved: for a scene's one-of-a-kind parts asked for every frame.
    template <class T>
    T* firstOfType() const {
        static unsigned long scene = 0, epoch = 0;
        static T* found = nullptr;
        if (scene == serial_ && epoch == structureEpoch_) return found;
        scene = serial_;
        epoch = structureEpoch_;
        found = nullptr;
        firstActive([&](Object& o) {
            for (auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) return (found = t) != nullptr;
            return false;
        });
        return found;
    }

    bool isSetUp() const { return setUp_; }
    // True only while the set-up pass of a loading scene runs (before its start step).
    bool inSetUpPass() const { return inSetUpPass_; }

    SequenceRunner& sequences() { return sequences_; }
    void scheduleCall(Behaviour& owner, const std::string& operation, double dueAt);
    void cancelCalls(const Behaviour& owner, const std::string& operation);
    bool hasCall(const Behaviour& owner, const std::string& operation) const;
    size_t pendingCalls() const { return calls_.size(); }

    void queueDestroy(Object& o) { destroyQueue_.push_back(&o); }
    // Bumped whenever the hierarchy or what is live in it changes: objects created, destroyed,
    // moved to another parent, activated or deactivated, components enabled or disabled.
    // Systems that cache per-object facts (a collider's body) compare it to know when to look again.
    unsigned long structureEpoch() const { return structureEpoch_; }
    // Bumped only when the tree itself changes: objects created, destroyed or moved to another
    // parent, components added. What hangs under what, and what each object holds, stays while
    // it stands (switching things on and off does not move it).
    unsigned long treeEpoch() const { return treeEpoch_; }
    void structureChanged() {
        ++structureEpoch_;
        ++treeEpoch_;
        liveDirty_ = true;
    }
    // The transforms written since the physics last looked (it clears the list).
    MovedTransforms& movedTransforms() { return moved_; }

private:
    // The engine's passes: the frame loop, scene loads and activation changes drive them;
    // components never do (tests reach them through SceneDriver).
    void setUp();         // awake() + onEnable() for everything active in the hierarchy
    void startPending();  // start() for enabled components that have not started
    void updatePass();
    void lateUpdatePass();
    void applyDestroys();
    void runDueCalls(double now);
    // Brings the components under `root` in line with their active/enabled state.
    void syncActivation(Object& root);
    void syncComponent(Behaviour& b);
    // Ends every object: onDisable/onDestroy, lifetimes dropped, sequences and calls gone.
    void unload();

    // Reused by every walk, so a walk allocates nothing once the stack has grown.
    std::vector<Object*>& walkStack() const { return walkStack_; }
    // The first object of the active part of the tree, in hierarchy order, that `fn` takes (an
    // inactive object hides its subtree), or null.
    template <class Fn>
    Object* firstActive(Fn&& fn) const {
        std::vector<Object*>& stack = walkStack();
        const size_t base = stack.size();  // a walk inside a walk keeps its own part of the stack
        pushReversed(stack, roots_);
        while (stack.size() > base) {
            Object* o = stack.back();
            stack.pop_back();
            if (!o->activeSelf()) continue;
            if (fn(*o)) {
                stack.resize(base);
                return o;
            }
            pushReversed(stack, o->children());
        }
        return nullptr;
    }
    // Names differ mostly in length or at an end ("Level_1", "Level_2"): those are told apart
    // before a full compare.
    static bool named(const Object& o, const std::string& name) {
        const std::string& n = o.name;
        return n.size() == name.size() && (n.empty() || (n.back() == name.back() && n.front() == name.front())) &&
               n == name;
    }
    // Children go on the walk's stack last first, so the first child is visited next.
    static void pushReversed(std::vector<Object*>& stack, const std::vector<Object*>& kids) {
        for (size_t i = kids.size(); i-- > 0;) stack.push_back(kids[i]);
    }
    // A component went live or stopped being live. The lists may hold components that are not
    // live (each pass takes only the live ones, in list order), so one going out leaves them as
    // they are, and one coming back that the current list still holds is already in its place
    // (anything that moves it in the hierarchy order makes the list again). One that has started
    // and runs in neither pass (a renderer, a label) changes nothing the passes walk either (the
    // list may miss it while it is live). Every other change makes the lists again.
    void liveChanged(const Behaviour& b) {
        ++structureEpoch_;
        if (!b.live_ || (liveLists_ != 0 && b.listedIn_ == liveLists_)) return;
        if (!(b.started_ && b.noUpdate_ && b.noLateUpdate_)) liveDirty_ = true;
    }
    // A component's enabled flag was written: counted even when nothing goes live or out (a
    // component of an inactive object), so whoever keeps what it read from the flag looks again.
    void enabledChanged() { ++structureEpoch_; }
    // An object activated or deactivated: what that changes for the passes is told component
    // by component (liveChanged) as the scene brings them in line.
    void activationChanged() {
        ++structureEpoch_;
        if (!setUp_) liveDirty_ = true;
    }
    // Objects created, destroyed or re-parented: the order of objectsInOrder() is stale.
    void hierarchyChanged() {
        orderDirty_ = true;
        structureChanged();
    }

    struct DelayedCall {
        Behaviour* owner;
        std::weak_ptr<char> life;
        std::string operation;
        double dueAt;
        long order;
    };
    // The live components in hierarchy order, rebuilt only after the structure changed: a frame
    // costs by what is live, not by how many inactive objects the scene holds.
    const std::vector<Behaviour*>& liveComponents();
    // The live components a pass calls, in the same order: those whose update() (or
    // lateUpdate()) is the empty default are left out once it has run.
    const std::vector<Behaviour*>& passList(bool late) {
        if (!liveDirty_ && !(late ? lateUpdatersDirty_ : updatersDirty_)) return late ? lateUpdaters_ : updaters_;
        return makePassList(late);
    }
    const std::vector<Behaviour*>& makePassList(bool late);
    // update() (or lateUpdate()) on each component of the pass's list that is live as the pass
    // begins and still live at its turn.
    template <bool Late>
    void runPass();
    // Called just before b goes live or out: during a pass, the first change of the pass keeps
    // whether b was live as the pass began.
    void noteLiveChange(Behaviour& b) {
        if (!inPass_ || b.changedInPass_) return;
        b.changedInPass_ = true;
        b.liveAtPass_ = b.live_;
        changedInPass_.push_back(&b);
    }
    void destroyObject(Object& o);

    Engine& engine_;
    unsigned long serial_;
    std::string name_;
    int buildIndex_;
    bool setUp_ = false;
    bool inSetUpPass_ = false;
    MovedTransforms moved_;  // before the objects: their transforms leave it as they go
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Object*> destroyQueue_;
    SequenceRunner sequences_;
    std::vector<DelayedCall> calls_;
    long callOrder_ = 0;
    mutable std::vector<Object*> walkStack_;
    std::vector<Object*> activationScratch_;  // syncActivation's subtrees, nested calls one after another
    mutable std::vector<Object*> ordered_;
    mutable bool orderDirty_ = true;
    std::vector<Behaviour*> live_;
    unsigned long liveLists_ = 0;  // how many times live_ was made: the number of the current one
    bool liveDirty_ = true;
    bool startsPending_ = true;  // a component went live since the last start pass
    std::vector<Behaviour*> updaters_, lateUpdaters_;
    bool updatersDirty_ = true, lateUpdatersDirty_ = true;
    // The start pass walks a copy of what is live as it begins (what a start() enables waits for
    // the next pass), in a buffer kept from pass to pass.
    std::vector<Behaviour*> startScratch_;
    // The update and late passes walk their lists as they are (nothing changes a list during a
    // pass): a component switched on during the pass is told apart by the note it gets
    // (noteLiveChange), so it waits for the next pass; the notes are cleared as the pass ends.
    bool inPass_ = false;
    std::vector<Behaviour*> changedInPass_;
    unsigned long structureEpoch_ = 0;
    unsigned long treeEpoch_ = 0;
    friend class Object;
    friend class Behaviour;
    friend class Engine;
    friend class SceneManager;
    friend struct SceneDriver;
};
