// ref.h — weak handles to objects and components that test empty once their target is gone.
#pragma once
#include <memory>

// Every Object and Behaviour owns a Lifetime; destroying the target (or unloading its
// scene) drops the token, and every Ref to it then reads empty.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new life, never shared
    Lifetime& operator=(const Lifetime&) { return *this; }
    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<char> watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? target->lifetime().watch() : std::weak_ptr<char>();
    }
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};
