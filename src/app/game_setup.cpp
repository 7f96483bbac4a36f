#include "app/game_setup.h"

#include <cstdlib>
#include <string>

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#endif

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

namespace {

// The per-user folder SDL would give (SDL_GetPrefPath), or "" when there is none.
std::string preferencePath() {
#ifdef __EMSCRIPTEN__
    char* path = SDL_GetPrefPath("Trackworks", "Trackworks");
    const std::string out = path ? path : "";
    SDL_free(path);
    return out;
#else
    // Found without loading SDL (a headless run never does): $XDG_DATA_HOME/Trackworks/Trackworks/,
    // else ~/.local/share/Trackworks/Trackworks/. configureGame makes the folder.
    // An empty XDG_DATA_HOME counts as unset (SDL would write below "/").
    auto folder = [](const char* variable) {
        const char* value = std::getenv(variable);
        std::string out = value ? value : "";
        while (out.size() > 1 && out.back() == '/') out.pop_back();
        return out;
    };
    if (std::string data = folder("XDG_DATA_HOME"); !data.empty()) return data + "/Trackworks/Trackworks/";
    if (std::string home = folder("HOME"); !home.empty()) return home + "/.local/share/Trackworks/Trackworks/";
    return {};
#endif
}

}  // namespace

std::filesystem::path defaultDataDir() {
    const std::string path = preferencePath();
    if (path.empty()) {
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        return (ec ? std::filesystem::path("/") : here) / "trackworks-data";
    }
    return path;
}

std::filesystem::path defaultContentDir() { return TRACKWORKS_CONTENT_DIR; }
