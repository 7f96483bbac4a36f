// Every component class of the game does its job somewhere: each registered class is placed in
// at least one scene (directly or through the prefabs the scenes use). The engine's own classes
// (src/platform) and the small classes tests declare for themselves are not the game's and are
// left out; they are read from where they are declared, so a new test class needs no list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/content/registry.h"
#include "platform/content/scene_loader.h"
#include "platform/core/scene.h"
#include "test_world.h"

namespace {

namespace fs = std::filesystem;

// The classes declared with REGISTER_COMPONENT under `dir` of the source tree.
std::set<std::string> declaredUnder(const std::string& dir) {
    const fs::path root = fs::path(TRACKWORKS_TEST_CONTENT_DIR).parent_path() / dir;
    const std::regex declaration(R"(^\s*REGISTER_COMPONENT\((\w+)\))");
    std::set<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, declaration)) out.insert(m[1]);
    }
    return out;
}

// Classes whose level is still being laid out by another issue; each line names the class and
// the levels that will carry it. A class on it that a level has placed meanwhile is simply
// placed; the list is trimmed as those levels land.
const std::set<std::string> kStillToPlace = {};

std::set<std::string> placedClasses() {
    Engine engine;
    engine.log().setEcho(false);
    SceneLoader loader(TRACKWORKS_TEST_CONTENT_DIR);
    std::set<std::string> placed;
    for (const char* file : {"scenes/Splash.json", "scenes/MainMenu.json", "scenes/GamePlay.json"}) {
        std::string error;
        auto scene = loader.loadFile(engine, file, 0, loader.contentDir() / file, error);
        EXPECT_TRUE(scene) << file << ": " << error;
        if (!scene) continue;
        scene->forEachObject([&](Object& o) {
            for (const auto& c : o.components()) placed.insert(c->className());
        });
    }
    return placed;
}

}  // namespace

TEST(Content, EveryRegisteredComponentClassIsPlacedInSomeScene) {
    const std::set<std::string> placed = placedClasses();
    const std::set<std::string> engineClasses = declaredUnder("src/platform");
    const std::set<std::string> testClasses = declaredUnder("tests/unit");
    ASSERT_TRUE(engineClasses.count("RigidBody")) << "the engine's classes were not found";
    std::string unplaced;
    for (const std::string& name : Registry::instance().classNames()) {
        if (engineClasses.count(name) || testClasses.count(name)) continue;
        if (!placed.count(name) && !kStillToPlace.count(name)) unplaced += " " + name;
    }
    EXPECT_EQ(unplaced, "") << "registered but placed in no scene or prefab";
}
