/*
 * Turns trigger entries into spraying progress and ends the level by one of two routes. Tiles push
 * the slider up until the threshold switches cameras and starts the delayed Game_control win. A
 * "Finish" zone instead wins at once through GameManager, whatever the slider shows.
 */
#include "tasks/groundwork/concret_spray.h"

#include <glm/glm.hpp>

#include "level/game_control.h"
#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "tasks/instance_guard.h"

namespace {
const glm::vec4 kSprayedGrey{0.5f, 0.5f, 0.5f, 1.0f};
}

void Concret_spray::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    // A sprayed tile's collider is off: a report still on its way counts for nothing.
    if (o.compareTag("Tile") && other.enabled()) {
        show(Slider_Obj, true);
        // The tile never triggers again; it stays in view, sprayed.
        if (auto* mesh = o.getComponent<MeshCollider>()) mesh->setEnabled(false);
        other.setEnabled(false);
        if (auto* look = o.getComponent<MeshRenderer>()) look->setColor(kSprayedGrey);
        if (Progress_Slider) {
            Progress_Slider->setValue(Progress_Slider->value() + kTileStep);
            // The value is read back from the slider, so its own range and rounding decide the
            // finish. Starting at 0, 41 tiles give 79.95 and fall short; the 42nd gives 81.9 and
            // passes 80.
            if (Progress_Slider->value() >= kFinishAt) {
                show(MainCam, false);
                show(FinishCam, true);
                startSequence(Finishing());
            }
        }
    }
    if (o.compareTag("Finish")) {
        o.setActive(false);
        if (auto* gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "Win")) gm->Win();
    }
}

Sequence Concret_spray::Finishing() {
    co_await wait(kWinDelay);
    if (auto* gc = tasks::reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

REGISTER_COMPONENT(Concret_spray) { FIELDS(Slider_Obj, Progress_Slider, MainCam, FinishCam); }
