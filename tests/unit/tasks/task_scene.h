// task_scene.h — building blocks for task tests: tagged objects with colliders, the live controllers and guide.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "level/game_control.h"
#include "level/game_manager.h"
#include "level/my_path_manager.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "shell/progress.h"
#include "test_world.h"

namespace tasktest {

inline Object& object(Scene& s, const std::string& name, const std::string& tag = "", Object* parent = nullptr,
                      bool active = true) {
    Object& o = s.createObject(name, parent);
    o.tag = tag;
    o.setActive(active);
    return o;
}

// A tagged object with a box collider: what a task component's trigger is told it met.
inline Collider& touch(Scene& s, const std::string& name, const std::string& tag, bool trigger = true,
                       Object* parent = nullptr) {
    Object& o = object(s, name, tag, parent);
    auto& c = o.addComponent<BoxCollider>();
    c.isTrigger = trigger;
    return c;
}

// The mode One controller, started on `level` (Level_No is written before it starts).
inline GameManager& modeOne(Scene& s, int level = 3) {
    s.engine().prefs().setInt(progress::kLevelNo, level);
    Object& o = object(s, "ModeOne");
    auto& gm = o.addComponent<GameManager>();
    gm.Win_Panel = &object(s, "Win_Panel", "", &o, false);
    gm.charCanvas = &object(s, "charCanvas", "", &o);
    gm.Left_Joy = &object(s, "Left_Joy", "", &o);
    gm.Right_Joy = &object(s, "Right_Joy", "", &o);
    gm.Drill_Controll_F_icon = &object(s, "Drill_Controll_F_icon", "", &o);
    return gm;
}

// The mode Two controller, started on `level`, with its task buttons and panels hidden.
inline Game_control& modeTwo(Scene& s, int level = 15) {
    s.engine().prefs().setInt(progress::kLevelNo, level);
    Object& o = object(s, "ModeTwo");
    auto& gc = o.addComponent<Game_control>();
    for (auto [field, name] : {std::pair{&gc.Win_Panel, "Win_Panel"},
                               {&gc.Loading_Ads_Wait, "Loading_Ads_Wait"},
                               {&gc.Drill_Control_Btn, "Drill_Control_Btn"},
                               {&gc.Crane_Control_Btn, "Crane_Control_Btn"},
                               {&gc.Light_Crane_Controll, "Light_Crane_Controll"},
                               {&gc.Dump_Btn, "Dump_Btn"},
                               {&gc.Hook_Crane_Controll, "Hook_Crane_Controll"},
                               {&gc.Hook_Crane_Controll_L17, "Hook_Crane_Controll_L17"},
                               {&gc.Hook_Crane_Controll_L18, "Hook_Crane_Controll_L18"}})
        *field = &object(s, name, "", &o, false);
    gc.Controll_btn = &object(s, "Controll_btn", "", &o);
    return gc;
}

// The checkpoint guide with `markers` route markers for `level`; returns the markers.
inline std::vector<Object*> guide(Scene& s, int level, int markers) {
    s.engine().prefs().setInt(progress::kLevelNo, level);
    Object& o = object(s, "Guide");
    auto& g = o.addComponent<MyPathManager>();
    g.CheckPointManage.resize(static_cast<size_t>(level));
    Object& group = object(s, "Route", "", &o);
    g.CheckPointManage[static_cast<size_t>(level - 1)] = &group;
    std::vector<Object*> out;
    for (int i = 0; i < markers; ++i) out.push_back(&object(s, "Marker" + std::to_string(i), "Path", &group));
    return out;
}

inline bool active(const Object* o) { return o && o->activeInHierarchy(); }
inline bool kinematic(const Object& o) {
    auto* rb = o.getComponent<RigidBody>();
    return rb && rb->isKinematic;
}

}  // namespace tasktest
