#include "app/game_setup.h"

#include <SDL.h>

#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"

void configureGame(Engine& engine, const GameOptions& options) {
    engine.scenes().setBuildList({{"Splash", "scenes/Splash.json"},
                                  {"MainMenu", "scenes/MainMenu.json"},
                                  {"GamePlay", "scenes/GamePlay.json"}});
    auto loader = std::make_shared<SceneLoader>(options.contentDir);
    engine.scenes().setBuilder([loader](Engine& e, const SceneEntry& entry, int index, std::string& error) {
        return loader->loadFile(e, entry.name, index, loader->contentDir() / entry.file, error);
    });
    std::filesystem::create_directories(options.dataDir);
    engine.prefs().open(options.dataDir / "progress.json");
}

std::filesystem::path defaultDataDir() {
    char* path = SDL_GetPrefPath("Trackworks", "Trackworks");
    if (!path) return std::filesystem::current_path() / "trackworks-data";
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

std::filesystem::path defaultContentDir() { return TRACKWORKS_CONTENT_DIR; }
