// Every level file loads: on its own (the gameplay scene with no other level laid out) and
// with all eighteen in the gameplay scene; each opens as the level it is.
#include <gtest/gtest.h>

#include <fstream>

#include "game_fixture.h"
#include "level/game_manager.h"
#include "level/level_table.h"
#include "platform/content/scene_loader.h"
#include "platform/core/scene.h"
#include "shell/menu.h"

// A level may name a few of the gameplay scene's shared controls ("Controls/Screw_btn"); on
// its own it gets an empty stand-in for each such object outside itself, and must load.
TEST(LevelFiles, EachLevelLoadsOnItsOwnAndAllLoadTogether) {
    Engine engine;
    engine.log().setEcho(false);
    const SceneLoader loader(TRACKWORKS_TEST_CONTENT_DIR);
    for (int n = LevelNumber::kFirst; n <= LevelNumber::kLast; ++n) {
        const std::string root = "Level_" + std::to_string(n);
        nlohmann::json doc = nlohmann::json::parse(R"({"objects": [{"name": "Levels", "children": [{"name": ")" + root +
                                                   R"(", "prefab": "levels/level_)" + std::to_string(n) + R"("}]}]})");
        std::string error;
        std::unique_ptr<Scene> scene;
        for (int standIns = 0; standIns < 8 && !scene; ++standIns) {
            error.clear();
            scene = loader.loadJson(engine, "Level", 2, doc, "level", error);
            if (scene) break;
            // A binding to a shared component: the stand-in carries one.
            const std::string object = "object ", noComponent = " has no component ";
            if (const size_t c = error.find(noComponent), o = error.rfind(object, c);
                c != std::string::npos && o != std::string::npos) {
                const std::string who = error.substr(o + object.size(), c - o - object.size());
                const std::string type = error.substr(c + noComponent.size());
                bool added = false;
                for (nlohmann::json& r : doc["objects"])
                    if (r.value("name", "") == who) {
                        r["components"] = nlohmann::json::array({{{"type", type}}});
                        added = true;
                    }
                if (added) continue;
                break;
            }
            const std::string missing = "no object at path \"";
            const size_t at = error.find(missing);
            if (at == std::string::npos) break;
            const std::string path = error.substr(at + missing.size(), error.size() - at - missing.size() - 1);
            if (path.rfind("Levels/", 0) == 0 || path[0] == '^' || path[0] == '~' || path[0] == '.') break;
            // Stand-in for a shared object: "A/B" becomes root A with child B.
            nlohmann::json standIn = {{"name", path.substr(0, path.find('/'))}};
            if (path.find('/') != std::string::npos)
                standIn["children"] = nlohmann::json::array({{{"name", path.substr(path.find('/') + 1)}}});
            doc["objects"].push_back(standIn);
        }
        EXPECT_TRUE(scene) << "level " << n << " on its own: " << error;
    }
    std::string error;
    EXPECT_TRUE(loader.loadFile(engine, "GamePlay", 2,
                                std::filesystem::path(TRACKWORKS_TEST_CONTENT_DIR) / "scenes" / "GamePlay.json", error))
        << error;
}

TEST(LevelFiles, EachLevelOpensItsOwnRoot) {
    for (int n = LevelNumber::kFirst; n <= LevelNumber::kLast; ++n) {
        GameFixture g;
        g.engine.prefs().open(g.data.path / "progress.json");
        g.engine.prefs().setInt("Level_No", n);
        g.engine.prefs().save();
        Menu::levelnum = n;
        ASSERT_TRUE(g.boot(2)) << "level " << n << ": " << g.engine.fatalError();
        g.frames(2);
        // Mode One: the cutscene skipped, the message confirmed; mode Two opens at once.
        if (GameManager* gm = GameManager::instance.get(); gm && gm->isActiveAndEnabled()) {
            gm->GM_Function("Skip_CutScene");
            gm->GM_Function("Got_It");
        }
        g.frames(2);
        const std::string root = "Levels/Level_" + std::to_string(n);
        EXPECT_TRUE(g.object(root).activeInHierarchy()) << root;
        for (int other = LevelNumber::kFirst; other <= LevelNumber::kLast; ++other)
            if (other != n) {
                EXPECT_FALSE(g.object("Levels/Level_" + std::to_string(other)).activeSelf()) << n << ", " << other;
            }
    }
}
