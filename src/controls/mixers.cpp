#include "controls/mixers.h"

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "tasks/bodies.h"
#include "tasks/checkpoints.h"
#include "tasks/instance_guard.h"

Ref<Mixer_Scp> Mixer_Scp::_ins;
Ref<Mixer_Scp1> Mixer_Scp1::_ins;
Ref<Mixer_Scp2> Mixer_Scp2::_ins;

namespace {

// A work zone is a trigger volume laid in the level, with no body of its own: a pedestrian
// or a car is not one, whatever its tag.
bool isWorkZone(const Collider& c) { return c.isTrigger && !c.attachedRigidBody(); }

Game_control* controller(Behaviour& caller, const char* call) {
    return tasks::reach(Game_control::instance, caller, "Game_control.instance", call);
}

}  // namespace

void MixerWork::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag(zoneTag()) && isWorkZone(other)) {
        if (auto* gc = controller(*this, "the mixer task button")) arrive(*gc, o);
    }
    if (o.compareTag("Cam_Off")) workCamera(false);
}

void MixerWork::freeze(Object& zone) {
    tasks::setKinematic(object(), true);
    zone.setActive(false);
}

void MixerWork::workCamera(bool on) {
    show(MainCam, !on);
    show(Cam, on);
}

void MixerWork::release() { tasks::setKinematic(object(), false); }

void MixerWork::Sprite_Off() {
    if (auto* gc = controller(*this, "Mixer_Btn_Icon")) show(gc->Mixer_Btn_Icon, false);
}

void MixerWork::Sprite_Off_Look() {
    if (auto* gc = controller(*this, "Look_spray_btn_icon")) show(gc->Look_spray_btn_icon, false);
}

// --- drum ---------------------------------------------------------------------------------

void Mixer_Scp::arrive(Game_control& gc, Object& zone) {
    show(gc.Mixer_Btn, true);
    show(gc.Mixer_Btn_Icon, true);
    freeze(zone);
    invokeLater("Sprite_Off", kIconHint);
    tasks::advanceGuide(*this);
    workCamera(true);
}

void Mixer_Scp::Rotation() {
    release();
    if (Object* drum = Mix_Back.get())
        if (Behaviour* spin = drum->getComponent("Rotate")) spin->setEnabled(true);
    show(Mat, true);
}

void Mixer_Scp::onTriggerStay(Collider& other) {
    if (other.object().compareTag("Mixer")) isok = true;
    if (other.object().compareTag("Concrete")) isok_look = true;
}

void Mixer_Scp::onTriggerExit(Collider& other) {
    if (other.object().compareTag("Mixer")) isok = Starting = false;
    if (other.object().compareTag("Concrete")) isok_look = Starting_Look = false;
}

// --- look spray ---------------------------------------------------------------------------

void Mixer_Scp1::arrive(Game_control& gc, Object& zone) {
    show(gc.Look_spray_btn, true);
    show(gc.Look_spray_btn_icon, true);
    freeze(zone);
    // The hint is this button's own icon (the mixer button's icon is another truck's).
    invokeLater("Sprite_Off_Look", kIconHint);
    tasks::advanceGuide(*this);
    workCamera(true);
}

void Mixer_Scp1::Rotation_Look() {
    if (auto* gc = controller(*this, "Look_spray_btn")) {
        show(gc->Look_spray_btn, false);
        show(gc->Look_spray_btn_icon, false);
    }
    release();
    show(Mat, true);
    show(Look_particle, true);
}

// --- road spray ---------------------------------------------------------------------------

void Mixer_Scp2::arrive(Game_control& gc, Object& zone) {
    show(gc.Road_spray_btn, true);
    show(gc.Road_spray_btn_icon, true);
    freeze(zone);
    invokeLater("Sprite_Off_Road", kIconHint);
    workCamera(true);
    tasks::advanceGuide(*this);
}

void Mixer_Scp2::Rotation_Look() {
    if (auto* gc = controller(*this, "Road_spray_btn")) {
        show(gc->Road_spray_btn, false);
        show(gc->Road_spray_btn_icon, false);
    }
    release();
    show(Mat, true);
    show(Look_particle, true);
}

void Mixer_Scp2::Sprite_Off_Road() {
    if (auto* gc = controller(*this, "Road_spray_btn_icon")) show(gc->Road_spray_btn_icon, false);
}

REGISTER_COMPONENT(Mixer_Scp) {
    c.field("Mat", &Mixer_Scp::Mat)
        .field("MainCam", &Mixer_Scp::MainCam)
        .field("Cam", &Mixer_Scp::Cam)
        .field("Mix_Back", &Mixer_Scp::Mix_Back)
        .field("Look_particle", &Mixer_Scp::Look_particle)
        .field("Spray_obj", &Mixer_Scp::Spray_obj)
        .field("count", &Mixer_Scp::count)
        .field("isok", &Mixer_Scp::isok)
        .field("Starting", &Mixer_Scp::Starting)
        .field("isok_look", &Mixer_Scp::isok_look)
        .field("Starting_Look", &Mixer_Scp::Starting_Look);
    c.op("Rotation", &Mixer_Scp::Rotation)
        .op("Rotation_Look", &Mixer_Scp::Rotation_Look)
        .op("Sprite_Off", &Mixer_Scp::Sprite_Off)
        .op("Sprite_Off_Look", &Mixer_Scp::Sprite_Off_Look);
}

REGISTER_COMPONENT(Mixer_Scp1) {
    c.field("Mat", &Mixer_Scp1::Mat)
        .field("MainCam", &Mixer_Scp1::MainCam)
        .field("Cam", &Mixer_Scp1::Cam)
        .field("Look_particle", &Mixer_Scp1::Look_particle)
        .field("Spray_obj", &Mixer_Scp1::Spray_obj)
        .field("count", &Mixer_Scp1::count)
        .field("isok_look", &Mixer_Scp1::isok_look)
        .field("Starting_Look", &Mixer_Scp1::Starting_Look);
    c.op("Rotation_Look", &Mixer_Scp1::Rotation_Look)
        .op("Sprite_Off", &Mixer_Scp1::Sprite_Off)
        .op("Sprite_Off_Look", &Mixer_Scp1::Sprite_Off_Look);
}

REGISTER_COMPONENT(Mixer_Scp2) {
    c.field("Mat", &Mixer_Scp2::Mat)
        .field("MainCam", &Mixer_Scp2::MainCam)
        .field("Cam", &Mixer_Scp2::Cam)
        .field("Look_particle", &Mixer_Scp2::Look_particle)
        .field("Spray_obj", &Mixer_Scp2::Spray_obj)
        .field("count", &Mixer_Scp2::count)
        .field("isok_look", &Mixer_Scp2::isok_look)
        .field("Starting_Look", &Mixer_Scp2::Starting_Look);
    c.op("Rotation_Look", &Mixer_Scp2::Rotation_Look)
        .op("Sprite_Off", &Mixer_Scp2::Sprite_Off)
        .op("Sprite_Off_Look", &Mixer_Scp2::Sprite_Off_Look)
        .op("Sprite_Off_Road", &Mixer_Scp2::Sprite_Off_Road);
}
