// object.h — a scene object: name, tag, active flag, transform, children and components.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

class Scene;

// An object's tag. It reads as the string it holds; every write is counted (in the whole
// process), so something that keeps what it found among tags (a task's count of its tagged
// tiles) looks again only after some tag was written.
class ObjectTag {
public:
    ObjectTag() = default;
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag&) = delete;
    ObjectTag& operator=(std::string text) {
        text_ = std::move(text);
        ++writes_;
        return *this;
    }
    operator const std::string&() const { return text_; }
    const std::string& str() const { return text_; }
    std::string_view view() const { return text_; }
    bool empty() const { return text_.empty(); }
    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.view() == b; }
    // How many tag writes there have been so far: the same number means no tag changed since.
    static std::uint64_t writes() { return writes_; }

private:
    std::string text_;
    static std::uint64_t writes_;
};
std::ostream& operator<<(std::ostream& out, const ObjectTag& tag);

class Object {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    ObjectTag tag;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Lifetime& lifetime() { return lifetime_; }

    bool activeSelf() const { return active_; }
    // Active when it and all its ancestors are active (kept as they are switched and moved).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // Read without making a string of a written tag ("Tile").
    bool compareTag(std::string_view t) const { return tag.view() == t; }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    Object* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    Object& root();
    void setParent(Object* newParent, bool keepWorldPose = false);
    // Finds a descendant by a path of names, "A/B/C", relative to this object.
    Object* findChild(const std::string& path) const;
    std::string path() const;  // "Root/Child/This"
    bool isDescendantOf(const Object& other) const;

    // Removes the object and its children at the end of the frame.
    void destroy();
    bool destroyPending() const { return destroyPending_; }

    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }
    Behaviour* getComponent(const std::string& className) const;
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (Object* c : children_) {
            if (!includeInactive && !c->activeSelf()) continue;
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned), typeid(T));
        return ref;
    }
    // Adds a component made by the registry (scene loading).
    Behaviour& attach(std::unique_ptr<Behaviour> component, const std::type_info& type);

private:
    friend class Scene;
    // Sets the parent, and the transform's link to the parent's transform with it.
    void linkParent(Object* p) {
        parent_ = p;
        transform_.parent_ = p ? &p->transform_ : nullptr;
        if (transform_.watched_) ++Transform::watchedMoves_;  // its world pose may have changed
    }
    // Brings activeInHierarchy_ in line for this object and, where it changed, its subtree.
    void followActivation();
    Scene& scene_;
    Transform transform_;
    Lifetime lifetime_;
    bool active_ = true;
    bool activeInHierarchy_ = true;  // active_ and the parent's activeInHierarchy_
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
};

// Shows or hides a referenced object (a panel, a marker); a reference the scene left empty is
// skipped, so an optional object needs no test at every use.
inline void show(const Ref<Object>& o, bool on) {
    if (Object* p = o.get()) p->setActive(on);
}
