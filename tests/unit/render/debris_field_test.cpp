#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "debris_field.h"

using namespace tw::render;

namespace {

DrawItem rockAt(glm::vec3 at, float size) {
    DrawItem d;
    d.kind = PrimitiveKind::Rock;
    d.world = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3{size});
    d.colour = {0.5f, 0.46f, 0.41f, 1.0f};
    return d;
}

void run(DebrisField& f, float seconds, float groundHeight) {
    for (float t = 0; t < seconds; t += 1.0f / 60.0f) f.step(1.0f / 60.0f, [=](glm::vec2) { return groundHeight; });
}

}  // namespace

// A pile in front of the charge is thrown away from it, comes down on the land (a hill here,
// 0.5 m up), never sinks into it while it settles, and lies still.
TEST(DebrisField, PiecesFlyAwayFromTheBlastThenSettleOnTheLand) {
    DebrisField f;
    const DrawItem pile[] = {rockAt({-1.5f, 0.6f, 14.0f}, 1.2f), rockAt({0, 0.8f, 15.3f}, 1.4f),
                             rockAt({1.5f, 0.6f, 16.6f}, 1.6f)};
    DebrisBlast blast;
    blast.centre = {0, 0.3f, 11.2f};
    blast.pieces = 4;
    f.breakUp(pile, blast);
    ASSERT_EQ(f.size(), 12u);
    for (const auto& p : f.pieces())
        EXPECT_GT(glm::dot(p.velocity, glm::vec3{0, 0, 1}), 0.0f) << "thrown back towards the charge";
    float lowest = 1e9f;
    for (float t = 0; t < 4.0f; t += 1.0f / 60.0f) {
        f.step(1.0f / 60.0f, [](glm::vec2) { return 0.5f; });
        for (const auto& p : f.pieces())
            lowest = std::min(lowest, p.position.y - std::min({p.size.x, p.size.y, p.size.z}) * 0.45f);
    }
    EXPECT_GE(lowest, 0.5f - 1e-4f);
    for (const auto& p : f.pieces()) {
        EXPECT_TRUE(p.resting);
        EXPECT_GT(p.position.z, 15.0f) << "moved out from the pile";
    }
    // Drawn as rocks of the pile's colour, posed where the pieces are.
    std::vector<DrawItem> drawn;
    f.write(drawn);
    ASSERT_EQ(drawn.size(), f.size());
    EXPECT_EQ(drawn[0].kind, PrimitiveKind::Rock);
    EXPECT_FLOAT_EQ(drawn[0].world[3].z, f.pieces()[0].position.z);
}

// Nothing moves while the game stands still (a paused level), and the pieces are gone a while
// after the blast, so they never pile up over restarts.
TEST(DebrisField, PiecesHoldStillWhilePausedAndAreClearedAfterTheirTime) {
    DebrisField f;
    const DrawItem pile[] = {rockAt({0, 1, 5}, 1.0f)};
    DebrisBlast blast;
    blast.clearAfter = 3.0f;
    f.breakUp(pile, blast);
    const glm::vec3 before = f.pieces()[0].position;
    f.step(0.0f);
    EXPECT_EQ(f.pieces()[0].position, before);
    run(f, 3.0f, 0.0f);
    EXPECT_EQ(f.size(), 4u);
    run(f, 1.0f + DebrisField::kSinkSeconds + 0.1f, 0.0f);
    EXPECT_EQ(f.size(), 0u);
}

TEST(DebrisField, ABigPileStopsAtTheBudget) {
    DebrisField f;
    std::vector<DrawItem> pile(200, rockAt({0, 1, 5}, 1.0f));
    DebrisBlast blast;
    blast.pieces = 12;
    f.breakUp(pile, blast);
    EXPECT_EQ(f.size(), DebrisField::kBudget);
}
