// checkpoints.h — advancing the checkpoint guide from a task component.
#pragma once
#include "level/my_path_manager.h"
#include "tasks/instance_guard.h"

namespace tasks {

// Shows the next marker of the level; without a guide in the scene, logs and skips.
inline void advanceGuide(Behaviour& caller) {
    if (auto* guide = reach(MyPathManager::_instance, caller, "MyPathManager._instance", "GoToNextCheckPoint"))
        guide->GoToNextCheckPoint();
}

}  // namespace tasks
