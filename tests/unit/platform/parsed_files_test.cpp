#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/parsed_files.h"
#include "platform/content/scene_loader.h"
#include "test_world.h"

namespace {

// Scene files are parsed and expanded once per run; a file written since is read again.
struct ContentReadOnce : ::testing::Test {
    TempDir content;
    Engine engine;
    ContentReadOnce() {
        engine.log().setEcho(false);
        std::filesystem::create_directories(content.path / "prefabs");
        std::filesystem::create_directories(content.path / "scenes");
    }
    void write(const std::filesystem::path& rel, const std::string& text) {
        std::ofstream(content.path / rel) << text;
        // A later write within the clock's tick must still be seen: the size differs in these
        // cases, and the time is moved on to be sure.
        static int tick = 0;
        std::filesystem::last_write_time(content.path / rel,
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++tick));
    }
    std::string loadedName(std::string& error) {
        SceneLoader loader(content.path);
        auto scene = loader.loadFile(engine, "Test", 0, content.path / "scenes" / "Test.json", error);
        return scene && !scene->roots().empty() ? scene->roots()[0]->children()[0]->name : "";
    }
};

TEST_F(ContentReadOnce, AnEditedPrefabOrSceneIsReadAgainAndAnUnchangedOneIsNot) {
    write("prefabs/crate.json", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
    write("scenes/Test.json", R"({"objects": [{"name": "Yard", "children": [{"prefab": "crate"}]}]})");
    std::string error;
    EXPECT_EQ(loadedName(error), "Crate") << error;

    const auto kept = ParsedFiles::shared().derived(content.path / "scenes" / "Test.json");
    EXPECT_TRUE(kept) << "an unchanged scene is expanded once";

    write("prefabs/crate.json", R"({"name": "Barrel", "children": [{"name": "Lid"}]})");
    EXPECT_EQ(loadedName(error), "Barrel") << error;

    write("scenes/Test.json", R"({"objects": [{"name": "Yard", "children": [{"name": "Pallet"}]}]})");
    EXPECT_EQ(loadedName(error), "Pallet") << error;

    write("scenes/Test.json", R"({"objects": [ broken )");
    EXPECT_EQ(loadedName(error), "");
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
