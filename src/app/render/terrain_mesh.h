// terrain_mesh.h — turns a heightfield into the triangles, colours and surface weights the
// terrain shader draws: grass on the land, gravel where machines drive, rock on steep
// faces, sand and mud low down by the water.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tw::render {

// A grid of nx × nz heights, `cell` metres apart, row by row along x; sample (0, 0) sits at
// `origin` (x, z) in the terrain's own space.
struct HeightfieldView {
    int nx = 0, nz = 0;
    float cell = 1.0f;
    glm::vec2 origin{0.0f};
    std::span<const float> heights;

    float at(int x, int z) const {
        return heights[static_cast<size_t>(z) * static_cast<size_t>(nx) + static_cast<size_t>(x)];
    }
};

struct TerrainVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 colour;   // sRGB base colour; alpha is the ambient occlusion, 0..1
    glm::vec4 weights;  // grass, gravel, rock, sand
};

// A square of the grid whose triangles lie together in the index list, so a view draws only
// the squares it can see.
struct TerrainChunk {
    std::uint32_t firstIndex = 0, indexCount = 0;
    glm::vec3 lo{0.0f}, hi{0.0f};  // the box round its vertices, terrain space
};

struct TerrainMeshData {
    std::vector<TerrainVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<TerrainChunk> chunks;  // row by row along x, together covering every index
};

// Cells along each side of a chunk.
inline constexpr int kTerrainChunkCells = 16;

// The base colours the terrain blends, sRGB.
struct TerrainPalette {
    glm::vec3 grass{0.36f, 0.52f, 0.24f};
    glm::vec3 gravel{0.55f, 0.50f, 0.44f};
    glm::vec3 rock{0.50f, 0.47f, 0.43f};
    glm::vec3 sand{0.66f, 0.58f, 0.43f};
};

// Empty when the view holds fewer than 2 × 2 samples.
TerrainMeshData buildTerrainMesh(const HeightfieldView& field, const TerrainPalette& palette = {});

}  // namespace tw::render
