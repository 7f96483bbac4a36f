#include "app/game_setup.h"

#include <SDL.h>

#include "platform/content/scene_loader.h"
#include "platform/core/engine.h"

void configureGame(Engine& engine, const GameOptions& options) {
    engine.scenes().setBuildList(
        {{"Splash", "scenes/Splash.json"}, {"MainMenu", "scenes/MainMenu.json"}, {"GamePlay", "scenes/GamePlay.json"}});
    auto loader = std::make_shared<SceneLoader>(options.contentDir);
    engine.scenes().setBuilder([loader](Engine& e, const SceneEntry& entry, int index, std::string& error) {
        return loader->loadFile(e, entry.name, index, loader->contentDir() / entry.file, error);
    });
    // A data folder that cannot be made (a file stands there, no writable home) costs only
    // the keeping of progress: the game plays on and writes nothing anywhere else.
    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec || !std::filesystem::is_directory(options.dataDir, ec)) {
        engine.prefs().openInMemory("cannot make the data folder " + options.dataDir.string() + " (" +
                                    (ec ? ec.message() : std::string("a file stands there")) + ")");
        return;
    }
    engine.prefs().open(options.dataDir / "progress.json");
}

std::filesystem::path defaultDataDir() {
    char* path = SDL_GetPrefPath("Trackworks", "Trackworks");
    if (!path) {
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        return (ec ? std::filesystem::path("/") : here) / "trackworks-data";
    }
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

std::filesystem::path defaultContentDir() { return TRACKWORKS_CONTENT_DIR; }
