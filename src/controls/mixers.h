// mixers.h — concrete mixer trucks: stop in a work zone, show the task button, work on the press.
#pragma once
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class Game_control;

// What the three mixers share. Zone entries come on the physics clock; the hint icons go by a
// delayed call in game time. The work zone is a trigger of the level; a pedestrian (tagged
// "Public" too) walking into the truck is no zone and changes nothing.
class MixerWork : public Behaviour {
public:
    Ref<Object> Mat;              // the result, shown when the work starts
    Ref<Object> MainCam, Cam;     // the driving camera, the truck's work camera
    Ref<Object> Spray_obj;        // kept for the scene; no step uses it
    int count = 0;                // kept for the scene; no step uses it
    bool isok_look = false, Starting_Look = false;

    void onTriggerEnter(Collider& other) override;

    void Sprite_Off();       // hides the mixer button's icon
    void Sprite_Off_Look();  // hides the look-spray button's icon

protected:
    // The class's zone tag and what it shows there.
    virtual const char* zoneTag() const = 0;
    virtual void arrive(Game_control& gc, Object& zone) = 0;
    void freeze(Object& zone);  // truck held, marker away
    void workCamera(bool on);
    void release();
};

// Zone "Eng": the drum turns on the mixer button.
class Mixer_Scp : public MixerWork {
public:
    static Ref<Mixer_Scp> _ins;  // the first of its kind to become active; nothing reads it
    void onEnable() override {
        if (!_ins) _ins.reset(this);
    }
    static constexpr float kIconHint = 1.0f;  // game seconds the button's icon shows

    Ref<Object> Mix_Back;      // the drum; its Rotate component turns it
    Ref<Object> Look_particle; // kept for the scene; no step uses it
    bool isok = false, Starting = false;

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Rotation();       // releases the truck, turns the drum, shows the result
    void Rotation_Look() { Starting_Look = true; }

protected:
    const char* zoneTag() const override { return "Eng"; }
    void arrive(Game_control& gc, Object& zone) override;
};

// Zone "Public": the look spray on its button.
class Mixer_Scp1 : public MixerWork {
public:
    static Ref<Mixer_Scp1> _ins;  // the first of its kind to become active; nothing reads it
    void onEnable() override {
        if (!_ins) _ins.reset(this);
    }
    static constexpr float kIconHint = 1.0f;  // game seconds the button's icon shows

    Ref<Object> Look_particle;  // the spray effect

    void Rotation_Look();  // hides the button, releases the truck, shows result and spray

protected:
    const char* zoneTag() const override { return "Public"; }
    void arrive(Game_control& gc, Object& zone) override;
};

// Zone "buildTrack2": the road spray on its button.
class Mixer_Scp2 : public MixerWork {
public:
    static Ref<Mixer_Scp2> _ins;  // the first of its kind to become active; nothing reads it
    void onEnable() override {
        if (!_ins) _ins.reset(this);
    }
    static constexpr float kIconHint = 2.0f;  // game seconds the button's icon shows

    Ref<Object> Look_particle;  // the spray effect

    void Rotation_Look();
    void Sprite_Off_Road();  // hides the road-spray button's icon

protected:
    const char* zoneTag() const override { return "buildTrack2"; }
    void arrive(Game_control& gc, Object& zone) override;
};
