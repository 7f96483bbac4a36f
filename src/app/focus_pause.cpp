/*
 * Clicks the active scene's live Pause_btn; without a scene, a button or running time it returns
 * false.
 */
#include "app/focus_pause.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/find_control.h"

bool pauseOnFocusLoss(Engine& engine) {
    Scene* scene = engine.activeScene();
    if (!scene || engine.time().frozen()) return false;
    Button* pause = findLiveControl<Button>(*scene, "Pause_btn");
    return pause && pause->click();
}
