// focus_pause.h — what losing the window's focus does to a level in play.
#pragma once

class Engine;

// A running level pauses through its own Pause button, as if the player pressed it (the
// controller decides what pausing means). A game whose time already stands still (paused,
// won, failed) is left alone: pressing Pause again there would start another pause under
// the panel. True when it pressed.
bool pauseOnFocusLoss(Engine& engine);
