/*
 * Runs a mixer truck's stop at a work zone. Entering the zone shows the controller's button and
 * icon, freezes the truck and turns on the work camera; Rotation or Rotation_Look later releases
 * the truck and shows the result. The steps are written once in MixerWork, and each mixer supplies
 * a Task with its zone tag, its members of Game_control and its hint call. The driving camera
 * returns only when the truck meets a "Cam_Off" collider.
 */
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

// The result can be null, so callers test it; the text names what was wanted.
Game_control* controller(Behaviour& caller, const char* call) {
    return tasks::reach(Game_control::instance, caller, "Game_control.instance", call);
}

}  // namespace

// Without a controller the whole arrival is skipped: the truck drives on and the zone stays
// active. The "Cam_Off" test stands apart and accepts any collider with that tag, trigger or not.
void MixerWork::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag(task().zoneTag) && isWorkZone(other)) {
        if (auto* gc = controller(*this, "the mixer task button")) arrive(*gc, o);
    }
    if (o.compareTag("Cam_Off")) workCamera(false);
}

void MixerWork::arrive(Game_control& gc, Object& zone) {
    const Task& t = task();
    show(gc.*t.button, true);
    show(gc.*t.icon, true);
    tasks::setKinematic(object(), true);  // the truck stops and stays
    // A zone switched off cannot be entered again, so each one is worked once.
    zone.setActive(false);
    // The hint is a method name held as text. It has to match an op registered for that mixer at
    // the end of the file, so rename both together.
    invokeLater(t.hint, t.hintAfter);
    // Just one of the two guide calls runs, before or after the camera change as the task asks.
    if (t.leadBeforeCamera) tasks::advanceGuide(*this);
    workCamera(true);
    if (!t.leadBeforeCamera) tasks::advanceGuide(*this);
}

// Only hiding the button and icon depends on the controller; the truck is released and the result
// shown even without one. The work camera stays on.
void MixerWork::spray(const Ref<Object>& particle) {
    const Task& t = task();
    if (auto* gc = controller(*this, "the spray button")) {
        show(gc->*t.button, false);
        show(gc->*t.icon, false);
    }
    tasks::setKinematic(object(), false);
    show(Mat, true);
    show(particle, true);
}

// The two cameras are set to opposite states in one place, so that one is on whenever the other is
// off.
void MixerWork::workCamera(bool on) {
    show(MainCam, !on);
    show(Cam, on);
}

void MixerWork::Sprite_Off() {
    if (auto* gc = controller(*this, "Mixer_Btn_Icon")) show(gc->Mixer_Btn_Icon, false);
}

void MixerWork::Sprite_Off_Look() {
    if (auto* gc = controller(*this, "Look_spray_btn_icon")) show(gc->Look_spray_btn_icon, false);
}

// --- drum ---------------------------------------------------------------------------------

const MixerWork::Task& Mixer_Scp::task() const {
    // Static, because callers get a reference that must outlive this call.
    static const Task t{"Eng", &Game_control::Mixer_Btn, &Game_control::Mixer_Btn_Icon, "Sprite_Off", 1.0f, true};
    return t;
}

// Rotate is found by name and switched on. If the drum or the component is missing, the truck is
// still released and the result shown.
void Mixer_Scp::Rotation() {
    tasks::setKinematic(object(), false);
    if (Object* drum = Mix_Back.get())
        if (Behaviour* spin = drum->getComponent("Rotate")) spin->setEnabled(true);
    show(Mat, true);
}

void Mixer_Scp::onTriggerStay(Collider& other) {
    if (other.object().compareTag("Mixer")) isok = true;
    if (other.object().compareTag("Concrete")) isok_look = true;
}

// Leaving clears the contact flag and its started flag together, so a press of Rotation_Look does
// not carry over to the next "Concrete" contact.
void Mixer_Scp::onTriggerExit(Collider& other) {
    if (other.object().compareTag("Mixer")) isok = Starting = false;
    if (other.object().compareTag("Concrete")) isok_look = Starting_Look = false;
}

// --- sprays -------------------------------------------------------------------------------

// The hint is this button's own icon (the mixer button's icon belongs to the drum).
const MixerWork::Task& Mixer_Scp1::task() const {
    static const Task t{
        "Public", &Game_control::Look_spray_btn, &Game_control::Look_spray_btn_icon, "Sprite_Off_Look", 1.0f, true};
    return t;
}

const MixerWork::Task& Mixer_Scp2::task() const {
    // The one task that changes camera before the guide moves on, and its hint stays two seconds
    // instead of one.
    static const Task t{
        "buildTrack2", &Game_control::Road_spray_btn, &Game_control::Road_spray_btn_icon, "Sprite_Off_Road", 2.0f,
        false};
    return t;
}

void Mixer_Scp2::Sprite_Off_Road() {
    if (auto* gc = controller(*this, "Road_spray_btn_icon")) show(gc->Road_spray_btn_icon, false);
}

REGISTER_COMPONENT(Mixer_Scp) {
    FIELDS(Mat, MainCam, Cam, Mix_Back, Look_particle, Spray_obj, count, isok, Starting, isok_look, Starting_Look);
    OPS(Rotation, Rotation_Look, Sprite_Off, Sprite_Off_Look);
}

REGISTER_COMPONENT(Mixer_Scp1) {
    FIELDS(Mat, MainCam, Cam, Look_particle, Spray_obj, count, isok_look, Starting_Look);
    OPS(Rotation_Look, Sprite_Off, Sprite_Off_Look);
}

REGISTER_COMPONENT(Mixer_Scp2) {
    FIELDS(Mat, MainCam, Cam, Look_particle, Spray_obj, count, isok_look, Starting_Look);
    OPS(Rotation_Look, Sprite_Off, Sprite_Off_Look, Sprite_Off_Road);
}
