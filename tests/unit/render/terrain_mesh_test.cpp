#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "terrain_mesh.h"

using namespace tw::render;

// The land is cut into chunks so a view draws only what it sees: together they must hold
// every triangle once, and each chunk's box must hold its own triangles, or land would
// vanish at the screen's edges.
TEST(TerrainMesh, ChunksHoldEveryTriangleOnceInsideTheirBoxes) {
    struct Case {
        int nx, nz;
    };
    // Sizes that are and are not whole chunks, and one narrower than a chunk.
    for (const Case c : {Case{2 * kTerrainChunkCells + 1, kTerrainChunkCells + 1}, Case{37, 23}, Case{5, 40}}) {
        SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.nz));
        std::vector<float> heights(static_cast<size_t>(c.nx * c.nz));
        for (size_t i = 0; i < heights.size(); ++i) heights[i] = static_cast<float>((i * 7919) % 13) * 0.5f - 2.0f;
        HeightfieldView view;
        view.nx = c.nx;
        view.nz = c.nz;
        view.cell = 2.0f;
        view.origin = {-10.0f, 4.0f};
        view.heights = heights;
        const TerrainMeshData m = buildTerrainMesh(view);
        ASSERT_EQ(m.indices.size(), static_cast<size_t>((c.nx - 1) * (c.nz - 1) * 6));
        const int across = (c.nx - 2) / kTerrainChunkCells + 1, down = (c.nz - 2) / kTerrainChunkCells + 1;
        EXPECT_EQ(m.chunks.size(), static_cast<size_t>(across * down));

        std::vector<int> covered(m.indices.size() / 3, 0);
        for (const TerrainChunk& chunk : m.chunks) {
            ASSERT_EQ(chunk.firstIndex % 3, 0u);
            ASSERT_EQ(chunk.indexCount % 3, 0u);
            ASSERT_LE(chunk.firstIndex + chunk.indexCount, m.indices.size());
            for (std::uint32_t i = chunk.firstIndex; i < chunk.firstIndex + chunk.indexCount; ++i) {
                if (i % 3 == 0) ++covered[i / 3];
                const glm::vec3 p = m.vertices[m.indices[i]].position;
                for (int a = 0; a < 3; ++a) {
                    EXPECT_GE(p[a], chunk.lo[a]);
                    EXPECT_LE(p[a], chunk.hi[a]);
                }
            }
        }
        EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));
    }
}
