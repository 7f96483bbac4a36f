// run_options.h — what the command line asks of one run of the game.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

struct RunOptions {
    bool headless = false;
    std::filesystem::path dataDir;        // --data-dir, else the per-user data folder
    std::filesystem::path contentDir;     // --content, else the folder built with the binary
    std::filesystem::path scenario;       // --scenario FILE
    std::filesystem::path screenshotDir;  // --screenshot-dir DIR (window only)
    std::string autoplay;                 // --autoplay LEVEL|all
    std::optional<int> width, height;     // --size WxH (window only)
    float safeArea[4] = {0, 0, 0, 0};     // --safe-area L,T,R,B: window points kept clear (notch, corners)
    std::optional<int> msaaSamples;       // --msaa N (window only): 0 the edge pass; unset: chosen by the GPU
    bool gpuShaders = false;              // --gpu-shaders (window only): a GPU's shaders even on a software rasteriser
    // The monkey player (headless): --monkey SEED [--levels all|N,N] [--minutes M] [--record DIR]
    std::optional<unsigned> monkeySeed;
    std::string monkeyLevels = "all";
    double monkeyMinutes = 2.0;
    std::filesystem::path monkeyRecord;    // where the replay scenarios go (default: the data folder)
    std::filesystem::path monkeyScenario;  // one level in this process, written to this file
};

// Parses argv; on a bad command line returns false and fills `error`.
bool parseRunOptions(int argc, char** argv, RunOptions& out, std::string& error);
const char* usageText();
