// enable_order.h — picks "the player's current one" among machines or walkers: the live one
// enabled most recently (a hand-over enables the new machine after the old).
#pragma once
#include <cstdint>

#include "platform/core/scene.h"

namespace drive {

inline uint64_t nextEnableOrder() {
    static uint64_t counter = 0;
    return ++counter;
}

template <class T>
T* latestPlayer(Scene& scene) {
    T* best = nullptr;
    for (T* c : scene.componentsOfType<T>())
        if (c->player && c->isActiveAndEnabled() && (!best || c->enableOrder() > best->enableOrder())) best = c;
    return best;
}

}  // namespace drive
