/*
 * Applies a dumper's tipping joint every frame and handles its two kinds of zone. Respawn freezes
 * the body, opens the tipping camera and frees the body a second later; Cam_Off restores the
 * driving camera.
 */
#include "tasks/cranes/dumper_slider.h"

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/bodies.h"
#include "tasks/checkpoints.h"

using tasks::reach;

void Dumper_Slider::update() { tasks::driveJoints(engine().time().frozen(), {&tip}); }

void Dumper_Slider::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("Respawn")) {
        // Hiding the marker takes its trigger away too, so one zone cannot freeze the dumper
        // twice.
        o.setActive(false);
        tasks::setKinematic(object(), true);
        tasks::advanceGuide(*this);
        if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Dump_Btn"))
            show(gc->Dump_Btn, true);
        show(Cam, true);
        show(MainCam, false);
        // Only the body is released by the timer: the tipping camera stays on until a Cam_Off
        // zone.
        invokeLater("Pro", kReleaseAfterRespawn);
    }
    if (o.compareTag("Cam_Off")) {
        show(MainCam, true);
        show(Cam, false);
    }
}

void Dumper_Slider::Pro() { tasks::setKinematic(object(), false); }

REGISTER_COMPONENT(Dumper_Slider) {
    tasks::declareJoint(c, &Self::tip, {.slider = "MainSlider", .part = "MainBody", .applied = "temp_MainSlider"});
    FIELDS(Cam, MainCam);
    OPS(Pro);
}
