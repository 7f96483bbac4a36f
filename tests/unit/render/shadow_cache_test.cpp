#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "shadow_cache.h"

using namespace tw::render;

namespace {

constexpr std::uint64_t kBox = 7;

const ShadowCasterCache::Plan& plan(ShadowCasterCache& cache, const std::vector<std::uint64_t>& casters,
                                    std::uint64_t box = kBox) {
    return cache.plan(casters, box);
}

// Plans `frames` frames of the same casters; returns how many of them drew the whole map.
int settle(ShadowCasterCache& cache, const std::vector<std::uint64_t>& casters, int frames, std::uint64_t box = kBox) {
    int rebuilds = 0;
    for (int i = 0; i < frames; ++i) rebuilds += cache.plan(casters, box).rebuild ? 1 : 0;
    return rebuilds;
}

}  // namespace

// The map is drawn whole only when what it holds went stale: the first frame, a box that
// moved, a still caster that moved or went, or casters that have come to rest. Otherwise the
// still part is kept and only moving casters are drawn.
TEST(ShadowCasterCache, DrawsTheWholeMapOnlyWhenItsStillPartWentStale) {
    ShadowCasterCache cache;
    const std::vector<std::uint64_t> scene = {1, 2, 3, 4};
    EXPECT_TRUE(cache.plan(scene, kBox).rebuild) << "the first frame has no map yet";
    // Nothing seen twice yet on that first frame, so nothing went into the still part; the
    // scene standing still is taken in once, when it has settled.
    EXPECT_EQ(settle(cache, scene, ShadowCasterCache::kSettleFrames + 5), 1);
    const ShadowCasterCache::Plan& kept = cache.plan(scene, kBox);
    EXPECT_FALSE(kept.rebuild);
    EXPECT_EQ(kept.still, (std::vector<char>{1, 1, 1, 1}));

    // Caster 4 starts moving: its old shadow is in the map, so the map is drawn once more,
    // without it; while it keeps moving the still part is kept.
    EXPECT_TRUE(plan(cache, {1, 2, 3, 40}, kBox).rebuild);
    for (std::uint64_t pose = 41; pose < 50; ++pose) {
        const ShadowCasterCache::Plan& p = plan(cache, {1, 2, 3, pose}, kBox);
        EXPECT_FALSE(p.rebuild) << pose;
        EXPECT_EQ(p.still, (std::vector<char>{1, 1, 1, 0}));
    }
    // It stops at pose 50: drawn as moving until it has been still a while, then taken in.
    EXPECT_EQ(settle(cache, {1, 2, 3, 50}, ShadowCasterCache::kSettleFrames - 2), 0);
    EXPECT_EQ(settle(cache, {1, 2, 3, 50}, 5), 1);
    EXPECT_EQ(plan(cache, {1, 2, 3, 50}, kBox).still, (std::vector<char>{1, 1, 1, 1}));

    // A new caster is moving at first, and costs no redraw of the map.
    EXPECT_FALSE(plan(cache, {1, 2, 3, 50, 60}, kBox).rebuild);
    // A still caster that goes (switched off, destroyed) leaves a shadow behind: redraw.
    EXPECT_TRUE(plan(cache, {1, 3, 50, 60}, kBox).rebuild);
    // The sun's box moves, or the map is lost: redraw.
    EXPECT_TRUE(plan(cache, {1, 3, 50, 60}, kBox + 1).rebuild);
    EXPECT_FALSE(plan(cache, {1, 3, 50, 60}, kBox + 1).rebuild);
    cache.forget();
    EXPECT_TRUE(plan(cache, {1, 3, 50, 60}, kBox + 1).rebuild);
}

// Each frame redraws the patch where the moving casters were the frame before, and only that.
TEST(ShadowCasterCache, ThePatchIsWhereMovingCastersWereLastFrame) {
    ShadowCasterCache cache;
    settle(cache, {1, 2}, ShadowCasterCache::kSettleFrames + 2);
    cache.setMovingRect({});
    EXPECT_TRUE(plan(cache, {1, 2, 9}, kBox).patch.empty()) << "nothing moved last frame";
    cache.setMovingRect({10, 20, 30, 40});
    const ShadowCasterCache::Plan& p = plan(cache, {1, 2, 10}, kBox);
    EXPECT_EQ(p.patch.x0, 10);
    EXPECT_EQ(p.patch.y1, 40);
    // A frame that draws the whole map has no patch of its own.
    cache.setMovingRect({10, 20, 30, 40});
    EXPECT_TRUE(plan(cache, {1, 2, 10}, kBox + 1).patch.empty());
}

TEST(ShadowTexels, ASphereCoversItsTexelsAndThePatchBoxHoldsThem) {
    const int size = 1024;
    const glm::mat4 box = glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, -100.0f, 100.0f);  // ~10 texels a metre
    const TexelRect r = sphereTexels(box, {10, -20, 0}, 2.0f, size);
    // Centre at texel (614.4, 307.2), 20.5 texels of radius, and a margin.
    EXPECT_LE(r.x0, 594);
    EXPECT_GE(r.x1, 635);
    EXPECT_LE(r.y0, 287);
    EXPECT_GE(r.y1, 328);
    EXPECT_LT(r.x1 - r.x0, 50);
    // Off the map's edge: clamped, and wholly off it, empty.
    EXPECT_EQ(sphereTexels(box, {-49.5f, 0, 0}, 2.0f, size).x0, 0);
    EXPECT_TRUE(sphereTexels(box, {80, 0, 0}, 2.0f, size).empty());

    // The box cropped to the patch keeps what is in the patch and leaves out what is not.
    const glm::mat4 crop = cropToTexels(box, r, size);
    const glm::vec4 in = crop * glm::vec4(10, -20, 0, 1), out = crop * glm::vec4(-10, -20, 0, 1);
    EXPECT_LT(std::abs(in.x), 1.0f);
    EXPECT_LT(std::abs(in.y), 1.0f);
    EXPECT_GT(std::abs(out.x), 1.0f);
    const glm::vec4 corner = crop * glm::vec4(static_cast<float>(r.x0) / 10.24f - 50.0f, 0, 0, 1);
    EXPECT_NEAR(corner.x, -1.0f, 1e-4f);

    TexelRect sum;
    sum.add({});
    EXPECT_TRUE(sum.empty());
    sum.add({5, 5, 10, 10});
    sum.add({0, 8, 6, 20});
    EXPECT_EQ(sum.x0, 0);
    EXPECT_EQ(sum.y0, 5);
    EXPECT_EQ(sum.x1, 10);
    EXPECT_EQ(sum.y1, 20);
}
