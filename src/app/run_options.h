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
};

// Parses argv; on a bad command line returns false and fills `error`.
bool parseRunOptions(int argc, char** argv, RunOptions& out, std::string& error);
const char* usageText();
