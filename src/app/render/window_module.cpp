// window_module.cpp — the entry of trackworks_window.so, the desktop window the binary opens
// when a window is wanted (see main.cpp).
#include "app/run_options.h"
#include "windowed_runner.h"

extern "C" __attribute__((visibility("default"))) int trackworksRunWindowed(const RunOptions* options) {
    return runWindowed(*options);
}
