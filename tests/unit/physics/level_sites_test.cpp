// Every level's land keeps the working ground flat wherever play happens: its zones, its
// machines and its worker stand where the terrain is at the working level, and stay there
// all the way through the level as the autopilot plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "drive/autopilot/autoplay.h"
#include "drive/autopilot/plan.h"
#include "game_fixture.h"
#include "level/level_table.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain.h"

namespace {

bool under(const Object& o, const Object& ancestor) {
    for (const Object* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// The level root above `o` (an object named "Level_N"), or null.
Object* levelOf(Object& o) {
    Object* level = &o;
    while (level && level->name.rfind("Level_", 0) != 0) level = level->parent();
    return level;
}

}  // namespace

TEST(LevelSites, ZonesMachinesAndTheWorkerStandOnFlatGround) {
    GameFixture game;
    ASSERT_TRUE(game.boot(2));
    int checked = 0;
    for (Terrain* t : game.scene().componentsOfType<Terrain>(false)) {
        t->build();
        Object* level = &t->object();
        while (level && level->name.rfind("Level_", 0) != 0) level = level->parent();
        ASSERT_NE(level, nullptr) << t->object().path() << ": a terrain outside a level root";
        Object* site = &t->object();
        while (site->parent() != level) site = site->parent();
        const glm::vec3 origin = t->transform().position();
        game.scene().forEachObject([&](Object& o) {
            if (!under(o, *level) || under(o, *site)) return;
            glm::vec2 half{0.0f};
            if (auto* box = o.getComponent<BoxCollider>())
                half = 0.5f * glm::vec2(box->size.x, box->size.z) *
                       glm::vec2(o.transform().localScale.x, o.transform().localScale.z);
            else if (!o.getComponent<RigidBody>() && !o.getComponent<Collider>()) return;
            if (o.getComponent<RigidBody>()) half = glm::max(half, glm::vec2{2.5f});  // a machine's footprint
            if (half.x > 60.0f || half.y > 60.0f) return;                             // the level's own ground
            const glm::vec3 p = o.transform().position();
            for (glm::vec2 corner :
                 {glm::vec2{0, 0}, glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}}) {
                const glm::vec2 at = glm::vec2{p.x, p.z} + corner * half - glm::vec2{origin.x, origin.z};
                EXPECT_LE(t->heightAt(at), 0.02f) << level->name << ": " << o.path() << " stands on raised ground";
            }
            ++checked;
        });
    }
    EXPECT_GT(checked, 0);
}

// Whatever moves in a level (its machines, the worker, the traffic of its street) drives on
// flat land from the start to the win: a rise under a wheel would change how the level plays.
TEST(LevelSites, WhatMovesStaysOnFlatGroundThroughEveryLevel) {
    const std::filesystem::path content = TRACKWORKS_TEST_CONTENT_DIR;
    std::map<std::string, int> raised;  // body path -> frames it spent over raised land
    int played = 0;
    for (int n = LevelNumber::kFirst; n <= LevelNumber::kLast; ++n) {
        if (!std::filesystem::exists(autopilot::planFile(content, n))) continue;
        GameFixture g;
        ASSERT_TRUE(g.boot(0));
        long frame = 0;
        const std::string root = "Level_" + std::to_string(n);
        const int result = autopilot::autoplay(g.engine, content, std::to_string(n), [&] {
            g.engine.frame(1.0f / 60.0f);
            Scene* scene = g.engine.activeScene();
            if (++frame % 5 != 0 || !scene || scene->name() != "GamePlay") return true;
            for (Terrain* t : scene->componentsOfType<Terrain>(false)) {
                Object* level = levelOf(t->object());
                if (!level || level->name != root || !t->isActiveAndEnabled()) continue;
                Object* site = &t->object();
                while (site->parent() != level) site = site->parent();
                const glm::vec3 origin = t->transform().position();
                for (RigidBody* b : scene->componentsOfType<RigidBody>(false)) {
                    Object& o = b->object();
                    if (!o.activeInHierarchy() || !under(o, *level) || under(o, *site)) continue;
                    // Its middle and the corners of a small footprint: the land rises under a
                    // wheel before it rises under the middle.
                    const glm::vec2 at =
                        glm::vec2{o.transform().position().x - origin.x, o.transform().position().z - origin.z};
                    bool over = false;
                    for (glm::vec2 corner :
                         {glm::vec2{0, 0}, glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}})
                        over = over || t->heightAt(at + 1.2f * corner) > 0.02f;
                    if (over) ++raised[o.path()];
                }
            }
            return true;
        });
        EXPECT_EQ(result, 0) << "level " << n << " was not won";
        ++played;
    }
    EXPECT_GT(played, 0);
    for (const auto& [path, frames] : raised)
        ADD_FAILURE() << path << " was over raised land in " << frames << " checks";
}

// Every level has its land: a site line lost from a level file leaves the level on the bare
// ground plane, which no other test would notice.
TEST(LevelSites, EveryLevelHasItsLand) {
    GameFixture game;
    ASSERT_TRUE(game.boot(2));
    std::set<std::string> withLand;
    for (Terrain* t : game.scene().componentsOfType<Terrain>(false))
        if (Object* level = levelOf(t->object())) withLand.insert(level->name);
    for (int n = LevelNumber::kFirst; n <= LevelNumber::kLast; ++n)
        EXPECT_TRUE(withLand.count("Level_" + std::to_string(n))) << "Level_" << n << " has no site with a Terrain";
}
