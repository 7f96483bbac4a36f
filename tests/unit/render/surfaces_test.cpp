#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "shadow_fit.h"
#include "surfaces.h"

using namespace tw::render;

TEST(Surfaces, NamesFromSceneFilesPickTheirSurfaceAndUnknownOnesArePlain) {
    struct Case {
        const char* name;
        Surface surface;
    };
    const Case cases[] = {{"grass", Surface::Grass},     {"ROCK", Surface::Rock}, {"Glass", Surface::Glass},
                          {"ballast", Surface::Ballast}, {"lamp", Surface::Lamp},  {"", Surface::Plain},
                          {"velvet", Surface::Plain}};
    for (const Case& c : cases) EXPECT_EQ(surfaceFromName(c.name), c.surface) << c.name;
}

// Each layer must repeat without a visible seam and keep the base colour's average, else a
// textured surface would show a grid or come out darker than its colour says.
TEST(Surfaces, EveryDetailLayerTilesSeamlesslyAndKeepsTheAverageBrightness) {
    constexpr int n = 64;
    for (int s = 0; s < kSurfaceCount; ++s) {
        SCOPED_TRACE(s);
        const auto texels = makeDetailLayer(static_cast<Surface>(s), n);
        ASSERT_EQ(texels.size(), static_cast<size_t>(n * n * 4));
        EXPECT_EQ(texels, makeDetailLayer(static_cast<Surface>(s), n)) << "not the same twice";
        const auto r = [&](int x, int y) { return static_cast<int>(texels[static_cast<size_t>((y * n + x) * 4)]); };
        double sum = 0, inner = 0, seam = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                sum += r(x, y);
                if (x + 1 < n) inner += std::abs(r(x + 1, y) - r(x, y));
            }
        for (int y = 0; y < n; ++y) seam += std::abs(r(0, y) - r(n - 1, y));
        EXPECT_NEAR(sum / (n * n), 127.5, 4.0);
        // The step across the wrap is no bigger than a typical step inside the layer.
        const double innerMean = inner / ((n - 1) * n), seamMean = seam / n;
        EXPECT_LE(seamMean, innerMean * 2.0 + 2.0);
    }
}

TEST(ShadowFit, CoversWhatLiesAheadAndMovesOnlyByWholeTexels) {
    const glm::vec3 light{0.45f, -0.75f, 0.5f};
    const ShadowFit a = fitShadow({0, 6, -20}, {0, -0.3f, 1}, light, 40.0f, 100.0f, 2048);
    // A point on the ground 20 m ahead of the eye lands inside the map.
    glm::vec4 p = a.viewProj * glm::vec4(0, 0, 0, 1);
    EXPECT_LT(std::abs(p.x), 1.0f);
    EXPECT_LT(std::abs(p.y), 1.0f);
    EXPECT_LT(std::abs(p.z), 1.0f);
    // Nudging the eye by a fraction of a texel shifts the map by a whole number of texels.
    const ShadowFit b = fitShadow({0.013f, 6, -19.991f}, {0, -0.3f, 1}, light, 40.0f, 100.0f, 2048);
    const glm::vec4 pa = a.viewProj * glm::vec4(5, 1, 7, 1), pb = b.viewProj * glm::vec4(5, 1, 7, 1);
    const float texels = (pb.x - pa.x) * 0.5f * 2048.0f, texelsY = (pb.y - pa.y) * 0.5f * 2048.0f;
    EXPECT_NEAR(texels, std::round(texels), 1e-2f);
    EXPECT_NEAR(texelsY, std::round(texelsY), 1e-2f);
}

// Snapped in steps of many texels, the box holds still while the camera creeps along (so a
// kept shadow map stays good) and, when it moves, moves by whole steps.
TEST(ShadowFit, ASnappedBoxMovesOnlyInWholeSteps) {
    const glm::vec3 light{0.45f, -0.75f, 0.5f};
    const int size = 2048, snap = 128;
    const float stepMetres = 2.0f * 40.0f / static_cast<float>(size) * static_cast<float>(snap);  // 2.5 m
    ShadowFit last = fitShadow({0, 6, -20}, {0, -0.3f, 1}, light, 40.0f, 100.0f, size, snap);
    int moves = 0;
    for (int i = 1; i <= 200; ++i) {  // 20 m along z in 10 cm frames
        const ShadowFit f =
            fitShadow({0, 6, -20.0f + 0.1f * static_cast<float>(i)}, {0, -0.3f, 1}, light, 40.0f, 100.0f, size, snap);
        if (f.viewProj == last.viewProj) continue;
        ++moves;
        const glm::vec4 a = last.viewProj * glm::vec4(5, 1, 7, 1), b = f.viewProj * glm::vec4(5, 1, 7, 1);
        const float steps = (b.x - a.x) * 0.5f * static_cast<float>(size) / static_cast<float>(snap);
        const float stepsY = (b.y - a.y) * 0.5f * static_cast<float>(size) / static_cast<float>(snap);
        EXPECT_NEAR(steps, std::round(steps), 1e-2f) << i;
        EXPECT_NEAR(stepsY, std::round(stepsY), 1e-2f) << i;
        last = f;
    }
    // 20 m is eight steps along the ground; seen slanting, a few more in the light's x and y.
    EXPECT_GT(moves, 0);
    EXPECT_LE(moves, static_cast<int>(20.0f / stepMetres) * 3);
}
