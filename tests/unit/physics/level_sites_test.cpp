// Every level's land keeps the working ground flat wherever play happens: its zones, its
// machines and its worker stand where the terrain is at the working level.
#include <gtest/gtest.h>

#include <algorithm>

#include "game_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain.h"

namespace {

bool under(const Object& o, const Object& ancestor) {
    for (const Object* p = &o; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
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
            if (auto* box = o.getComponent<BoxCollider>()) half = 0.5f * glm::vec2(box->size.x, box->size.z) * glm::vec2(o.transform().localScale.x, o.transform().localScale.z);
            else if (!o.getComponent<RigidBody>() && !o.getComponent<Collider>()) return;
            if (o.getComponent<RigidBody>()) half = glm::max(half, glm::vec2{2.5f});  // a machine's footprint
            if (half.x > 60.0f || half.y > 60.0f) return;  // the level's own ground
            const glm::vec3 p = o.transform().position();
            for (glm::vec2 corner : {glm::vec2{0, 0}, glm::vec2{-1, -1}, glm::vec2{1, -1}, glm::vec2{-1, 1}, glm::vec2{1, 1}}) {
                const glm::vec2 at = glm::vec2{p.x, p.z} + corner * half - glm::vec2{origin.x, origin.z};
                EXPECT_LE(t->heightAt(at), 0.02f) << level->name << ": " << o.path() << " stands on raised ground";
            }
            ++checked;
        });
    }
    EXPECT_GT(checked, 0);
}
