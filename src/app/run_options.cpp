/*
 * Turns the command line into a RunOptions and supplies the usage text. parseRunOptions goes
 * through the arguments once, left to right, and stops at the first problem, so `out` may be
 * partly filled when it returns false. A repeated option overwrites the earlier value. The default
 * folders are looked up last, after the whole line has been accepted.
 */
#include "app/run_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game_setup.h"

bool parseRunOptions(int argc, char** argv, RunOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i past the value it returns, so the loop does not read it as an option. The next
        // argument is taken whatever it looks like: after --scenario, even "--headless" becomes
        // the file name.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            out.dataDir = v;
        } else if (arg == "--content") {
            const char* v = value("--content");
            if (!v) return false;
            out.contentDir = v;
        } else if (arg == "--scenario") {
            const char* v = value("--scenario");
            if (!v) return false;
            out.scenario = v;
        } else if (arg == "--screenshot-dir") {
            const char* v = value("--screenshot-dir");
            if (!v) return false;
            out.screenshotDir = v;
        } else if (arg == "--autoplay") {
            const char* v = value("--autoplay");
            if (!v) return false;
            out.autoplay = v;
        } else if (arg == "--size") {
            const char* v = value("--size");
            if (!v) return false;
            int w = 0, h = 0;
            // Both numbers must convert: "1280x720" gives 1280 and 720, while "1280" converts only
            // one and is refused.
            if (std::sscanf(v, "%dx%d", &w, &h) != 2 || w < 160 || h < 120) {
                error = "--size wants WIDTHxHEIGHT, e.g. 1280x720";
                return false;
            }
            out.width = w;
            out.height = h;
        } else if (arg == "--msaa") {
            const char* v = value("--msaa");
            if (!v) return false;
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            // The first test catches text without a number, the second anything left over, so "4x"
            // is refused.
            if (end == v || *end || n < 0 || n > 16) {
                error = "--msaa wants the samples per pixel, 0 (the edge pass) to 16, e.g. 4";
                return false;
            }
            out.msaaSamples = static_cast<int>(n);
        } else if (arg == "--gpu-shaders") {
            out.gpuShaders = true;
        } else if (arg == "--safe-area") {
            const char* v = value("--safe-area");
            if (!v) return false;
            float* a = out.safeArea;
            // Converts straight into out.safeArea: "80,0" is refused for having two numbers, but
            // those two are already stored.
            if (std::sscanf(v, "%f,%f,%f,%f", &a[0], &a[1], &a[2], &a[3]) != 4 || a[0] < 0 || a[1] < 0 || a[2] < 0 ||
                a[3] < 0 || a[0] > 1000 || a[1] > 1000 || a[2] > 1000 || a[3] > 1000) {
                error = "--safe-area wants LEFT,TOP,RIGHT,BOTTOM in window points, e.g. 80,0,80,40";
                return false;
            }
        } else if (arg == "--monkey") {
            const char* v = value("--monkey");
            if (!v) return false;
            char* end = nullptr;
            const unsigned long seed = std::strtoul(v, &end, 10);
            // Where unsigned long has 64 bits, this refuses 4294967296 and also the ULONG_MAX that
            // strtoul returns on overflow.
            if (!*v || *end || seed > 0xffffffffUL) {
                error = "--monkey wants a seed (a whole number)";
                return false;
            }
            out.monkeySeed = static_cast<unsigned>(seed);
            // A seed alone makes the run headless, with or without --headless.
            out.headless = true;
        } else if (arg == "--levels") {
            const char* v = value("--levels");
            if (!v) return false;
            out.monkeyLevels = v;
        } else if (arg == "--minutes") {
            const char* v = value("--minutes");
            if (!v) return false;
            char* end = nullptr;
            out.monkeyMinutes = std::strtod(v, &end);
            // Written as a negated range so that NaN, for which both comparisons are false, is
            // refused too.
            if (!*v || *end || !(out.monkeyMinutes > 0.0 && out.monkeyMinutes <= 1000.0)) {
                error = "--minutes wants game minutes above 0, at most 1000";
                return false;
            }
        } else if (arg == "--record") {
            const char* v = value("--record");
            if (!v) return false;
            out.monkeyRecord = v;
        } else if (arg == "--monkey-scenario") {
            const char* v = value("--monkey-scenario");
            if (!v) return false;
            out.monkeyScenario = v;
        } else if (arg == "--help" || arg == "-h") {
            // Help returns false with an empty message, which lets the caller tell it from a bad
            // command line.
            error = "";
            return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // An empty value given on the command line ends up with the default as well.
    if (out.contentDir.empty()) out.contentDir = defaultContentDir();
    if (out.dataDir.empty()) out.dataDir = defaultDataDir();
    return true;
}

const char* usageText() {
    return "usage: trackworks [--headless] [--data-dir DIR] [--content DIR] [--scenario FILE]\n"
           "                  [--autoplay LEVEL|all] [--screenshot-dir DIR] [--size WxH]\n"
           "                  [--safe-area L,T,R,B] [--msaa SAMPLES] [--gpu-shaders]\n"
           "       trackworks --monkey SEED [--levels all|N,N] [--minutes M] [--record DIR]\n";
}
