#include "level/my_path_manager.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "shell/progress.h"

Ref<MyPathManager> MyPathManager::_instance;

void MyPathManager::awake() {
    if (!_instance) _instance.reset(this);
    // A clean route on every load: the guide's counters never carry scene values over.
    count = 0;
    count1 = 0;
    CkManagerChilds.clear();
    Target.reset();
    count2 = engine().prefs().getInt(progress::kLevelNo) - 1;

    if (count2 < 0 || count2 >= static_cast<int32_t>(CheckPointManage.size())) {
        engine().log().error("MyPathManager: no marker group for level " + std::to_string(count2 + 1) +
                             " in CheckPointManage (" + std::to_string(CheckPointManage.size()) + " groups)");
        return;
    }
    const Object* group = CheckPointManage[static_cast<size_t>(count2)].get();
    if (!group) return;  // this level has no route markers

    const std::vector<Object*> markers = group->children();
    for (Object* marker : markers) {
        CkManagerChilds.emplace_back(marker);
        marker->setActive(false);
        ++count1;
    }
    if (CkManagerChilds.empty()) return;
    CkManagerChilds[0]->setActive(true);
    Target = CkManagerChilds[0];
}

Object* MyPathManager::GoToNextCheckPoint() {
    if (CkManagerChilds.empty()) {
        // A trigger may ask in every physics step: the line is written once per run.
        engine().log().errorOnce("MyPathManager: level " + std::to_string(count2 + 1) +
                                 " has no route markers; GoToNextCheckPoint changes nothing");
        return nullptr;
    }
    // At the last marker further calls are ignored and that marker stays shown.
    if (count >= count1 - 1) return Target.get();
    if (Object* shown = CkManagerChilds[static_cast<size_t>(count)].get()) shown->setActive(false);
    ++count;
    Target = CkManagerChilds[static_cast<size_t>(count)];
    if (Target) Target->setActive(true);
    return Target.get();
}

REGISTER_COMPONENT(MyPathManager) {
    FIELDS(CheckPointManage, count, count1, count2);
    c.op("GoToNextCheckPoint", &Self::NextCheckPoint);
}
