// game_setup.h — wires one Engine for this game: the build list, content folder and data folder.
#pragma once
#include <filesystem>
#include <string>

class Engine;

struct GameOptions {
    std::filesystem::path contentDir;  // content/ with scenes/ and prefabs/
    std::filesystem::path dataDir;     // where progress and settings live
};

// The build list: 0 "Splash", 1 "MainMenu", 2 "GamePlay".
void configureGame(Engine& engine, const GameOptions& options);

// The per-user data folder (SDL's preference path), or "" when the platform gives none.
std::filesystem::path defaultDataDir();
std::filesystem::path defaultContentDir();
