// ref.h — weak handles to objects and components that test empty once their target is gone.
#pragma once
#include <cstdint>
#include <memory>

// Every Object and Behaviour owns a Lifetime; destroying the target (or unloading its
// scene) drops the token, and every Ref to it then reads empty.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new life, never shared
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { end(); }
    void end() {
        token_.reset();
        ++endings_;
    }
    bool alive() const { return token_ != nullptr; }
    std::weak_ptr<char> watch() const { return token_; }
    // How many lives have ended (or may have) so far in this process. A token is only ever
    // dropped by end() or the destructor, both of which count it, and nothing else holds it:
    // a target seen alive when the count was N is still alive while the count is N.
    static std::uint64_t endings() { return endings_; }

private:
    std::shared_ptr<char> token_;
    static std::uint64_t endings_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        const bool alive = target && target->lifetime().alive();
        ptr_ = alive ? target : nullptr;
        life_ = alive ? target->lifetime().watch() : std::weak_ptr<char>();
        seen_ = Lifetime::endings();
    }
    // The target's token is read only when some life has ended since the Ref last looked:
    // most frames end none, and most Refs are read every frame.
    T* get() const {
        const std::uint64_t now = Lifetime::endings();
        if (seen_ != now) {
            if (life_.expired()) ptr_ = nullptr;
            seen_ = now;
        }
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }

private:
    // Invariant: while seen_ == Lifetime::endings(), ptr_ is null or its target is alive.
    mutable T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
    mutable std::uint64_t seen_ = 0;
};
