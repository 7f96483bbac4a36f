// main.cpp — the trackworks binary: a window where there is a display, else headless.
#include <cstdio>
#include <cstdlib>

#include "app/headless_runner.h"
#include "app/run_options.h"

#if defined(TRACKWORKS_HAS_WINDOW) && __has_include("app/render/windowed_runner.h")
#include "app/render/windowed_runner.h"
#define TRACKWORKS_WINDOWED 1
#endif

int main(int argc, char** argv) {
    RunOptions options;
    std::string error;
    if (!parseRunOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
        std::fprintf(stderr, "%s", usageText());
        return error.empty() ? 0 : 2;
    }
#ifdef TRACKWORKS_WINDOWED
    if (!options.headless) return runWindowed(options);
#endif
    if (!options.headless && options.autoplay.empty() && options.scenario.empty()) {
        std::fprintf(stderr, "no window in this build: playing headless with the autopilot\n");
        options.autoplay = "all";
    }
    return runHeadless(options);
}
