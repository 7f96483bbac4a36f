/*
 * Builds the terrain in two stages: one vertex per sample, then two triangles per cell. Vertices
 * go in row by row along x, so the vertex of sample (x, z) has index z * nx + x; the second stage
 * relies on that order to write indices and to look positions up for the chunk boxes. Normal,
 * occlusion, weights and colour all come from a sample's height and its neighbours.
 */
#include "terrain_mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace tw::render {

TerrainMeshData buildTerrainMesh(const HeightfieldView& f, const TerrainPalette& palette) {
    TerrainMeshData m;
    // A span shorter than nx × nz gives an empty mesh too, so at() stays inside it below.
    if (f.nx < 2 || f.nz < 2 || f.heights.size() < static_cast<size_t>(f.nx) * static_cast<size_t>(f.nz)) return m;
    // Neighbours beyond the border read as the nearest edge sample, so the differences below need
    // no special case.
    const auto h = [&](int x, int z) { return f.at(std::clamp(x, 0, f.nx - 1), std::clamp(z, 0, f.nz - 1)); };
    m.vertices.reserve(static_cast<size_t>(f.nx) * static_cast<size_t>(f.nz));
    for (int z = 0; z < f.nz; ++z)
        for (int x = 0; x < f.nx; ++x) {
            const float y = h(x, z);
            const glm::vec3 n =
                glm::normalize(glm::vec3{h(x - 1, z) - h(x + 1, z), 2.0f * f.cell, h(x, z - 1) - h(x, z + 1)});
            // Occlusion: how far this sample sits below the mean of a ring of its neighbours.
            float ring = 0;
            // The two rings add up rather than average: neighbours 1 m higher all round give ring
            // = 2 and ao = 0.76. On a peak ring is negative and ao clamps to 1.
            for (int d : {2, 4}) ring += (h(x - d, z) + h(x + d, z) + h(x, z - d) + h(x, z + d)) * 0.25f - y;
            const float ao = std::clamp(1.0f - ring * 0.12f, 0.55f, 1.0f);
            const float slope = 1.0f - n.y;  // 0 flat .. 1 vertical
            glm::vec4 w{0.0f};
            // Starts at n.y = 0.88 (about 28° of tilt) and is full from n.y of about 0.71 (about
            // 45°).
            w.z = std::clamp((slope - 0.12f) * 6.0f, 0.0f, 1.0f);  // rock on steep faces
            const float flat = 1.0f - w.z;
            // Flat ground at the working level is where machines drive: packed gravel.
            const float level =
                std::abs(y) < 0.05f && slope < 0.01f ? 1.0f : std::clamp(1.0f - std::abs(y) * 2.0f, 0.0f, 1.0f) * 0.4f;
            const float low = std::clamp(-y * 0.8f - 0.3f, 0.0f, 1.0f);  // below the working level: sand and mud
            // The four weights add up to 1: rock has taken its share, sand takes `low` of the
            // rest, and `level` splits what remains between gravel and grass.
            w.w = flat * low;
            w.y = flat * (1.0f - low) * level;
            w.x = flat * (1.0f - low) * (1.0f - level);
            const glm::vec3 base = palette.grass * w.x + palette.gravel * w.y + palette.rock * w.z + palette.sand * w.w;
            m.vertices.push_back(
                {{f.origin.x + static_cast<float>(x) * f.cell, y, f.origin.y + static_cast<float>(z) * f.cell},
                 n,
                 glm::vec4(base, ao),
                 w});
        }
    m.indices.reserve(static_cast<size_t>(f.nx - 1) * static_cast<size_t>(f.nz - 1) * 6);
    const auto nx = static_cast<std::uint32_t>(f.nx);
    for (int cz = 0; cz + 1 < f.nz; cz += kTerrainChunkCells)
        for (int cx = 0; cx + 1 < f.nx; cx += kTerrainChunkCells) {
            TerrainChunk chunk;
            chunk.firstIndex = static_cast<std::uint32_t>(m.indices.size());
            chunk.lo = glm::vec3{1e30f};
            chunk.hi = glm::vec3{-1e30f};
            // The last chunk of a row or column may be smaller: 20 samples make 19 cells, so
            // chunks of 16 and 3.
            const int endZ = std::min(cz + kTerrainChunkCells, f.nz - 1),
                      endX = std::min(cx + kTerrainChunkCells, f.nx - 1);
            for (int z = cz; z < endZ; ++z)
                for (int x = cx; x < endX; ++x) {
                    const auto i = static_cast<std::uint32_t>(z * f.nx + x);
                    // Wound as the primitives are: the cross product of the first two edges points up.
                    m.indices.insert(m.indices.end(), {i, i + nx, i + 1, i + 1, i + nx, i + nx + 1});
                }
            // The ends are inclusive here because the last cells use the vertices at endX and
            // endZ, which the next chunk shares.
            for (int z = cz; z <= endZ; ++z)
                for (int x = cx; x <= endX; ++x) {
                    const glm::vec3& p = m.vertices[static_cast<size_t>(z) * nx + static_cast<size_t>(x)].position;
                    chunk.lo = glm::min(chunk.lo, p);
                    chunk.hi = glm::max(chunk.hi, p);
                }
            chunk.indexCount = static_cast<std::uint32_t>(m.indices.size()) - chunk.firstIndex;
            m.chunks.push_back(chunk);
        }
    return m;
}

}  // namespace tw::render
