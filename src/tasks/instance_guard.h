// instance_guard.h — how task components reach a class-wide controller or guide that may not be there.
#pragma once
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace tasks {

// Returns the live instance, or logs one line naming the caller, what it looked for and the
// call it skips, and returns null. A level may lack a controller (a mode Two panel asked
// for in a mode One level): that is a scene fault, never a crash. The line is written once
// per run, since some callers ask again in every physics step.
//   if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
template <class T>
T* reach(const Ref<T>& instance, Behaviour& caller, const char* lookedFor, const char* call) {
    if (T* live = instance.get()) return live;
    caller.engine().log().errorOnce(caller.className() + ": no " + lookedFor + " here; " + call + " skipped");
    return nullptr;
}

}  // namespace tasks
