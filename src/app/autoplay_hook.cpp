/*
 * Keeps the autopilot entry and content folder as function-local statics, initialised on first
 * use.
 */
#include "app/autoplay_hook.h"

#include "app/game_setup.h"

AutoplayFn& autoplayEntry() {
    static AutoplayFn entry;
    return entry;
}

std::filesystem::path& autoplayContentDir() {
    static std::filesystem::path dir = defaultContentDir();
    return dir;
}
