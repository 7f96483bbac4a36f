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
    Ref<Object> Mat;           // the result, shown when the work starts
    Ref<Object> MainCam, Cam;  // the driving camera, the truck's work camera
    Ref<Object> Spray_obj;     // kept for the scene; no step uses it
    int count = 0;             // kept for the scene; no step uses it
    bool isok_look = false, Starting_Look = false;

    void onTriggerEnter(Collider& other) override;

    void Sprite_Off();       // hides the mixer button's icon
    void Sprite_Off_Look();  // hides the look-spray button's icon

protected:
    // What one mixer's zone shows: the controller's button and hint icon, the delayed call
    // that hides the hint, and whether the guide leads on before or after the work camera.
    struct Task {
        const char* zoneTag;
        Ref<Object> Game_control::*button;
        Ref<Object> Game_control::*icon;
        const char* hint;
        float hintAfter;  // game seconds
        bool leadBeforeCamera;
    };
    virtual const Task& task() const = 0;
    void arrive(Game_control& gc, Object& zone);
    // The spray mixers' press: their button goes, the truck drives on, result and spray show.
    void spray(const Ref<Object>& particle);
    void workCamera(bool on);
};

// Zone "Eng": the drum turns on the mixer button.
class Mixer_Scp : public MixerWork {
public:
    static Ref<Mixer_Scp> _ins;  // the first of its kind to become active; nothing reads it
    void onEnable() override {
        if (!_ins) _ins.reset(this);
    }

    Ref<Object> Mix_Back;       // the drum; its Rotate component turns it
    Ref<Object> Look_particle;  // kept for the scene; no step uses it
    bool isok = false, Starting = false;

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void Rotation();  // releases the truck, turns the drum, shows the result
    void Rotation_Look() { Starting_Look = true; }

protected:
    const Task& task() const override;
};

// Zone "Public": the look spray on its button.
class Mixer_Scp1 : public MixerWork {
public:
    static Ref<Mixer_Scp1> _ins;  // the first of its kind to become active; nothing reads it
    void onEnable() override {
        if (!_ins) _ins.reset(this);
    }
    Ref<Object> Look_particle;  // the spray effect

    void Rotation_Look() { spray(Look_particle); }

protected:
    const Task& task() const override;
};

// Zone "buildTrack2": the road spray on its button.
class Mixer_Scp2 : public MixerWork {
public:
    static Ref<Mixer_Scp2> _ins;  // the first of its kind to become active; nothing reads it
    void onEnable() override {
        if (!_ins) _ins.reset(this);
    }
    Ref<Object> Look_particle;  // the spray effect

    void Rotation_Look() { spray(Look_particle); }
    void Sprite_Off_Road();  // hides the road-spray button's icon

protected:
    const Task& task() const override;
};
