// dumper_tipping.h — a dumper's bed tilted by its slider, dropping one load per drop spot
// when tipped far enough; the counting twin wins a mode Two level after fifteen drops.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/ui/binding.h"

class Slider;

// What both dumpers share. The tilt is applied on the frame loop; stay reports come on the
// physics clock, each starting its own drop sequence that waits in game time.
class DumperTipping : public Behaviour {
public:
    static constexpr float kDustSeconds = 2.0f;         // the drop's dust, game seconds
    static constexpr float kFinishCheckSeconds = 1.0f;  // the finish check's closing wait

    Ref<Slider> mySlider;                         // the tilt in degrees about the bed's local x axis
    Ref<Object> dumper;                           // the tipping bed
    Ref<Object> slider;                           // what carries the slider on screen; hidden until ShowDumperButton
    Ref<Object> Btn;                              // shown while the truck stands on a drop spot (DumperSlider only)
    Ref<Object> parti;                            // the dust shown at each drop
    float temp = 0.0f;                            // the tilt applied in the last frame, degrees
    std::vector<Ref<Object>> arr_of_stones;       // the level's drop spots
    std::vector<Ref<Object>> arr_of_stones_Temp;  // the bed stones, in the order they go
    std::vector<Binding> onDrop;                  // run at each drop (the scene binds the route guide)

    void awake() override;
    void update() override;
    void onTriggerStay(Collider& other) override;

    void ShowDumperButton() { show(slider, true); }

    // Recorded when the truck stands in the "finish" volume: some drop spot was left unserved.
    bool failed() const { return isFail; }
    int32_t drops() const { return Counter; }

protected:
    virtual bool tipped() const = 0;
    virtual bool showsButton() const { return false; }
    virtual void dropDone() {}

private:
    Sequence stayReport(Ref<Object> other);
    void drop(Object& spot);

    bool isFail = false;
    int32_t Counter = 0;  // drops so far: the index of the next bed stone to hide
};

// The ballast dumper of mode One: drops at a slider value of -100 or lower; ends nothing.
class DumperSlider : public DumperTipping {
public:
    static constexpr float kTipAt = -100.0f;  // degrees, this or lower

protected:
    bool tipped() const override;
    bool showsButton() const override { return true; }
};

// The counting dumper: drops while the applied tilt lies strictly between -121 and -90;
// at fifteen drops the finishing camera takes over and the mode Two win follows 6.5 s later.
class DumperSlider_level3 : public DumperTipping {
public:
    static constexpr float kTipFrom = -121.0f, kTipTo = -90.0f;  // degrees, both excluded
    static constexpr int32_t kDropsToFinish = 15;
    static constexpr float kWinDelay = 6.5f;  // game seconds

    int32_t count = 0;  // drops completed (counted when the dust ends); the scene may preset it
    Ref<Object> MainCam, FinishCam;

    void update() override;
    Sequence Finishing();

    bool finishing() const { return isok; }

protected:
    bool tipped() const override { return temp > kTipFrom && temp < kTipTo; }
    void dropDone() override { ++count; }

private:
    bool isok = false;  // the finish has started
};
