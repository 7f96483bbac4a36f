// docking.h — a machine arriving at a task zone: hold it still, take the marker away, lead on.
#pragma once
#include "platform/core/behaviour.h"
#include "tasks/bodies.h"
#include "tasks/checkpoints.h"

namespace tasks {

// Docks: the caller's own body turns kinematic, the zone marker goes (its trigger with it,
// so it can never act twice), and the guide shows the next marker; in that order.
inline void dock(Behaviour& caller, Object& marker) {
    setKinematic(caller.object(), true);
    marker.setActive(false);
    advanceGuide(caller);
}

}  // namespace tasks
