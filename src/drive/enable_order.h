// enable_order.h — picks "the player's current one" among machines or walkers: the live one
// enabled most recently (a hand-over enables the new machine after the old). Live ones are
// kept in a short list, so the drive input never walks the whole scene each frame.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace drive {

inline uint64_t nextEnableOrder() {
    static uint64_t counter = 0;
    return ++counter;
}

// The enabled components of class T, whatever scene they are in; entries whose component
// has gone (destroyed, scene unloaded) read empty and are dropped on the next change.
template <class T>
struct LiveList {
    static std::vector<Ref<T>>& all() {
        static std::vector<Ref<T>> list;
        return list;
    }
    static void add(T* c) {
        remove(c);
        all().emplace_back(c);
    }
    static void remove(T* c) {
        auto& l = all();
        l.erase(std::remove_if(l.begin(), l.end(), [c](const Ref<T>& r) { return !r || r.get() == c; }), l.end());
    }
    // The live ones of `scene`.
    static std::vector<T*> in(Scene& scene) {
        std::vector<T*> out;
        each(scene, [&](T* c) { out.push_back(c); });
        return out;
    }
    // fn(c) for each live one of `scene`, in the same order, with no list made.
    template <class Fn>
    static void each(Scene& scene, Fn&& fn) {
        for (const Ref<T>& r : all())
            if (T* c = r.get(); c && &c->scene() == &scene && c->isActiveAndEnabled()) fn(c);
    }
};

template <class T>
T* latestPlayer(Scene& scene) {
    T* best = nullptr;
    LiveList<T>::each(scene, [&](T* c) {
        if (c->player && (!best || c->enableOrder() > best->enableOrder())) best = c;
    });
    return best;
}

}  // namespace drive
