// drilling.h — mode One drilling: the bit breaks rock groups loose; two drilled groups win the level.
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Sits on the drill bit's trigger volume. Reports come on the physics clock; the win check
// runs on the frame loop; the group releases wait in game time.
class Drilling : public Behaviour {
public:
    static constexpr float kReleaseDelay = 2.0f;  // game seconds from a touch to the group falling
    static constexpr float kWinDelay = 2.5f;      // game seconds from the second group to the win
    static constexpr int32_t kGroupsToWin = 2;

    // The pieces of groups 1..4 (tags "Stones", "Stones2", "Stones3", "Stones4"): every
    // active object of the tag when the component starts.
    std::vector<Ref<Object>> Stones_Obj1, Stones_Obj2, Stones_Obj3, Stones_Obj4;
    int32_t count = 0;                                    // groups counted as drilled
    bool S1 = false, S2 = false, S3 = false, S4 = false;  // group N has been counted
    Ref<Object> Sound1, Sound2;                           // drilling sounds of groups 1 and 2 (play while active)

    void start() override;
    void update() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Finishing();  // the win; reached by the delayed call "Finishing"
    Sequence Drilling_Process1() { return drillingProcess(1); }
    Sequence Drilling_Process2() { return drillingProcess(2); }
    Sequence Drilling_Process3() { return drillingProcess(3); }
    Sequence Drilling_Process4() { return drillingProcess(4); }

private:
    Sequence drillingProcess(int group);
    std::vector<Ref<Object>>& pieces(int group);
    bool& counted(int group);
    const Ref<Object>& sound(int group) const;

    // The game time each group's latest waiting release was started at (kNone: none waits).
    // The stay reports of one frame all come due in the same later frame, where a second
    // release of the group would only repeat the first's work: one a group a frame is started.
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    std::array<double, 4> waitingFrom_{kNone, kNone, kNone, kNone};

    // The delayed "Finishing" has been asked for. Once is enough: asking again in every
    // frame while count stays 2 would pile up calls while the win panel holds time at 0.
    bool winScheduled_ = false;
};
