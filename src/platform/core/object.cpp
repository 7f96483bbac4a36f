/*
 * Keeps the object tree and each object's active state in step with the scene. A change of flag or
 * parent first settles activeInHierarchy_ through the subtree, then tells the scene its cached
 * lists are stale, and last lets a set-up scene run the component callbacks. Child and root lists
 * hold plain pointers; components are owned by their object. Destruction is only queued here and
 * carried out by the scene.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <ostream>

#include "platform/content/registry.h"
#include "platform/core/scene.h"

std::uint64_t ObjectTag::writes_ = 0;

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) { return out << tag.str(); }

Object::Object(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(scene), transform_(*this) {}

Object::~Object() {
    if (transform_.watched_) ++Transform::watchedMoves_;  // a watched transform's end
}

void Object::followActivation() {
    // Below an object whose flag did not change, nothing changes either.
    std::vector<Object*>& stack = scene_.walkStack();
    // The stack is shared, so this walk stops at the height it found and leaves entries below that
    // alone.
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        Object* o = stack.back();
        stack.pop_back();
        // A parent is popped and updated before its children are pushed, so its flag is already
        // settled when they read it.
        const bool on = o->active_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (on == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = on;
        stack.insert(stack.end(), o->children_.begin(), o->children_.end());
    }
}

void Object::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    // The whole subtree's flags are settled before any callback runs, so an onEnable() that asks
    // about a descendant gets the new state.
    followActivation();
    scene_.activationChanged();
    if (scene_.isSetUp()) scene_.syncActivation(*this);
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->isDescendantOf(*this)) return;  // would make a cycle
    // The world pose is worked out through the parent, so it must be read before the link changes.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    auto& oldList = parent_ ? parent_->children_ : scene_.roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), this), oldList.end());
    // Must precede followActivation(), which reads the new parent's state.
    linkParent(newParent);
    followActivation();
    (parent_ ? parent_->children_ : scene_.roots_).push_back(this);
    scene_.hierarchyChanged();
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    if (scene_.isSetUp()) scene_.syncActivation(*this);
}

// Takes one name per level: "A/B" looks for "A" among the children here, then "B" among that
// child's. The first sibling with a matching name is the one followed, and a missing level gives
// null.
Object* Object::findChild(const std::string& path) const {
    const Object* cur = this;
    size_t begin = 0;
    while (cur && begin <= path.size()) {
        const size_t slash = path.find('/', begin);
        const std::string part = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        const Object* next = nullptr;
        for (Object* c : cur->children_)
            if (c->name == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        begin = slash + 1;
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name : name; }

bool Object::isDescendantOf(const Object& other) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void Object::destroy() {
    if (destroyPending_) return;
    // Repeated calls queue the object once; it stays in the tree, with its components running,
    // until applyDestroys().
    destroyPending_ = true;
    scene_.queueDestroy(*this);
}

Behaviour* Object::getComponent(const std::string& className) const {
    for (auto& c : components_)
        if (c->className() == className) return c.get();
    return nullptr;
}

Behaviour& Object::attach(std::unique_ptr<Behaviour> component, const std::type_info& type) {
    Behaviour& b = *component;
    b.object_ = this;
    b.transform_ = &transform_;
    b.scene_ = &scene_;
    b.engine_ = &scene_.engine();
    if (!b.classInfo_) b.classInfo_ = Registry::instance().findByType(type);
    // Listed before syncComponent() runs, so awake() can already find the component through its
    // object.
    components_.push_back(std::move(component));
    scene_.structureChanged();
    if (scene_.isSetUp()) scene_.syncComponent(b);  // added at run time: awake + onEnable now
    return b;
}
