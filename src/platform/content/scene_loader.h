// scene_loader.h — builds a scene from a JSON content file, expanding prefabs and binding fields.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class Engine;
class Scene;
// A scene file with its prefabs expanded (scene_loader.cpp), and one object entry of it.
struct ExpandedScene;
struct ExpandedEntry;

// Scene files: {"objects": [object...]}. An object:
//   {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale",
//    "prefab": "ui/button" (content/prefabs/ui/button.json, then overridden by this entry),
//    "components": [{"type": "Menu", "<field>": value...}], "children": [object...],
//    "override": {"Child/Path": {partial object}},
//    "params": {"crane": "^/Grab_Crane"} (the prefab's strings "$crane" and "$crane/A" become
//    "^/Grab_Crane" and "^/Grab_Crane/A"; a "$x" no param gives, or a param the prefab never
//    uses, is a load error)}
// Object references are paths from a scene root ("Canvas/Menu_Panel"), or a bare name that
// names exactly one object of the scene (two matches fail the load). Inside a prefab,
// "~/A/B" starts at the prefab's own root and "~" is that root; anywhere inside a level
// (a prefab of prefabs/levels/, with all it nests), "^/A/B" starts at the level's root and
// "^" is that root; "./A" starts at the object itself. No prefab file may spell a level's
// place in the scene ("Levels/Level_15/...").
// Any fault fails the whole load with one line: "file: object path: field: what is wrong",
// where file is the scene or prefab file the entry was written in.
class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    std::unique_ptr<Scene> loadFile(Engine& engine, const std::string& sceneName, int buildIndex,
                                    const std::filesystem::path& file, std::string& error) const;
    std::unique_ptr<Scene> loadJson(Engine& engine, const std::string& sceneName, int buildIndex,
                                    const nlohmann::json& doc, const std::string& fileLabel, std::string& error) const;

    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    struct Expansion;
    // Expands the prefabs an object entry places, in place. `file` names the file the entry was
    // written in; errors start with it.
    bool expandPrefabs(ExpandedEntry& entry, Expansion& expansion, std::string& error, int depth,
                       const std::string& file) const;
    bool expandScene(const nlohmann::json& doc, ExpandedScene& out, std::vector<std::filesystem::path>& sources,
                     const std::string& fileLabel, std::string& error) const;
    // The shape of a scene file as written (types, nesting), before anything reads it further.
    bool checkScene(const nlohmann::json& doc, const std::string& fileLabel, std::string& error) const;
    std::unique_ptr<Scene> buildScene(Engine& engine, const std::string& sceneName, int buildIndex,
                                      const ExpandedScene& expanded, const std::string& fileLabel,
                                      std::string& error) const;

    // What a prefab file's expansion learns from the file alone, found once per parsed
    // version of it (every level places the same machines and markers).
    struct PrefabFile {
        std::shared_ptr<const nlohmann::json> parsed;  // the version these facts are about
        std::string fault;                            // the file's own shape fault, "" when sound
        std::string levelPathObject, levelPath;       // a string naming a level's scene place, and where
        bool mentionsParams = false;                  // any "$..." string
    };
    const PrefabFile& prefabFacts(const std::filesystem::path& file,
                                  const std::shared_ptr<const nlohmann::json>& parsed) const;

    std::filesystem::path contentDir_;
    mutable std::map<std::filesystem::path, PrefabFile> prefabFiles_;
};
