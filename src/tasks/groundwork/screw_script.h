// screw_script.h — track screwing: three sections, a screw each from the screw button; the third wins.
#pragma once
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

// Sits on the track machine's object, which has a trigger volume. Section reports come on
// the physics clock; a fitting is a timed sequence in game time.
class Screw_Script : public Behaviour {
public:
    static constexpr float kToolDelay = 0.1f;       // game seconds from the press to the tool working
    static constexpr float kFitSeconds = 1.5f;      // screws 1 and 2: tool working until fitted
    static constexpr float kLastFitSeconds = 1.0f;  // screw 3: tool working until fitted
    static constexpr float kWinDelay = 1.0f;        // screw 3: from fitted to the win

    Ref<Object> Player;                              // the machine; its Animator has the bool "Tool"
    Ref<Object> screw_btn;                           // the screw button, shown when a section is reached
    Ref<Object> Screw_Obj1, Screw_Obj2, Screw_Obj3;  // the fitted screws, hidden at first
    Ref<Object> Camera_on;                           // close-up camera while a screw is fitted
    int32_t count = 0;                               // sections reached after the first
    bool s1 = false, s2 = false, s3 = false;         // section N reached, its screw not fitted yet
    Ref<Object> Position1, Position2, Position3;     // where Player stands to fit screw N

    void onTriggerStay(Collider& other) override;
    // Deactivation ends a fitting for good; the next press may start another.
    void onDisable() override { fitting_ = false; }

    void Processing_screw();  // the screw button
    Sequence Processing();

    bool fitting() const { return fitting_; }
    bool fitted(int screw) const { return screw >= 1 && screw <= 3 && fitted_[screw - 1]; }

private:
    void standAt(const Ref<Object>& spot);
    void setTool(bool on);

    bool fitting_ = false;  // a press is fitting screws; further presses wait for it to end
    bool fitted_[3] = {false, false, false};
};
