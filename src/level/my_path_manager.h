// my_path_manager.h — the checkpoint guide: shows the current level's route markers one at a time, in child order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class MyPathManager : public Behaviour {
public:
    static Ref<MyPathManager> _instance;  // the live guide; task components reach it here

    // One marker group per level index ("Level_No" − 1); its children, in order, are the
    // level's markers. A null entry is a level that has no markers yet.
    std::vector<Ref<Object>> CheckPointManage;
    std::vector<Ref<Object>> CkManagerChilds;  // the current level's markers, in child order
    Ref<Object> Target;                        // the marker now shown
    int32_t count = 0;                         // index of Target in CkManagerChilds; only grows
    int32_t count1 = 0;                        // number of markers of the current level
    int32_t count2 = 0;                        // level index, "Level_No" − 1

    // Set-up step, so the markers are in place before any component starts or any trigger reports.
    void awake() override;

    // Hides the shown marker and shows the next; at the last marker nothing changes.
    // Returns the marker shown after the call (null on a level without markers).
    Object* GoToNextCheckPoint();
    // The same, as a bindable operation (bindings and scenarios ignore the result).
    void NextCheckPoint() { GoToNextCheckPoint(); }
};
