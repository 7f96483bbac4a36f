#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "primitive_meshes.h"

using namespace tw::render;

namespace {

struct Shape {
    const char* name;
    PrimitiveKind kind;
    glm::vec3 size;   // bounding box extent
    float volume;     // for closed shapes; 0 for the open plane
    float tolerance;  // share of the volume the facets may lose
};

constexpr float kPi = std::numbers::pi_v<float>;

const Shape kShapes[] = {
    {"box", PrimitiveKind::Box, {1, 1, 1}, 1.0f, 1e-5f},
    {"sphere", PrimitiveKind::Sphere, {1, 1, 1}, kPi / 6.0f, 0.05f},
    {"cylinder", PrimitiveKind::Cylinder, {1, 1, 1}, kPi * 0.25f, 0.02f},
    {"capsule", PrimitiveKind::Capsule, {1, 2, 1}, kPi * 0.25f * 1.0f + kPi / 6.0f, 0.05f},
    {"wedge", PrimitiveKind::Wedge, {1, 1, 1}, 0.5f, 1e-5f},
    {"plane", PrimitiveKind::Plane, {1, 0, 1}, 0.0f, 0.0f},
    {"cone", PrimitiveKind::Cone, {1, 1, 1}, kPi / 12.0f, 0.03f},
    // Rough bounds: a boulder is most of a sphere, never more than its box.
    {"rock", PrimitiveKind::Rock, {1, 1, 1}, 0.42f, 0.25f},
    // The box less its twelve edge prisms (each 0.12²/2 × (1 - 0.24)) and, at each of the
    // eight corners, the 0.12³ cube less the tetrahedron the bevel keeps.
    {"bevel",
     PrimitiveKind::Bevel,
     {1, 1, 1},
     1.0f - 12 * 0.0072f * 0.76f - 8 * 0.12f * 0.12f * 0.12f * 5.0f / 6.0f,
     1e-3f},
};

}  // namespace

// Every level of detail too: a coarser stand-in must fill the same box, face outwards and
// keep nearly the same volume, or parts would jump in size or turn inside out as they recede.
TEST(PrimitiveMeshes, EveryShapeIsWellFormedSizedAndWoundOutwards) {
    for (const Shape& shape : kShapes)
        for (int detail = 0; detail < kDetailLevels; ++detail) {
            SCOPED_TRACE(std::string(shape.name) + " detail " + std::to_string(detail));
            MeshData m = makePrimitive(shape.kind, detail);
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);

            glm::vec3 lo{1e9f}, hi{-1e9f};
            for (const MeshVertex& v : m.vertices) {
                EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(hi[a] - lo[a], shape.size[a], 1e-4f) << "axis " << a;
                if (shape.size[a] > 0) {
                    EXPECT_FLOAT_EQ(primitiveExtent(shape.kind)[a], shape.size[a]) << "axis " << a;
                }
                EXPECT_NEAR(hi[a] + lo[a], 0.0f, 1e-4f) << "centred on axis " << a;
            }

            // Counter-clockwise from outside: each face's winding agrees with its vertex normals,
            // and a closed shape's signed volume comes out positive and right.
            double volume = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                ASSERT_LT(m.indices[i + 2], m.vertices.size());
                const MeshVertex& a = m.vertices[m.indices[i]];
                const MeshVertex& b = m.vertices[m.indices[i + 1]];
                const MeshVertex& c = m.vertices[m.indices[i + 2]];
                glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << i / 3;
                for (const MeshVertex* v : {&a, &b, &c})
                    EXPECT_GT(glm::dot(face, v->normal), 0.0f) << "triangle " << i / 3 << " faces inwards";
                volume += glm::dot(a.position, glm::cross(b.position, c.position)) / 6.0;
            }
            if (shape.volume > 0) {
                // Eight facets round the axis (and six rows of a sphere) lose up to a sixth.
                const float tolerance = detail == 0 ? shape.tolerance : std::max(shape.tolerance, 0.17f);
                EXPECT_NEAR(volume, shape.volume, shape.volume * tolerance);
            }
        }
}

TEST(PrimitiveMeshes, NamesFromSceneFilesMapToShapes) {
    struct Case {
        const char* name;
        bool known;
        PrimitiveKind kind;
    };
    const Case cases[] = {
        {"Cube", true, PrimitiveKind::Box},          {"box", true, PrimitiveKind::Box},
        {"CYLINDER", true, PrimitiveKind::Cylinder}, {"Quad", true, PrimitiveKind::Plane},
        {"wedge", true, PrimitiveKind::Wedge},       {"teapot", false, PrimitiveKind::Box},
        {"Rock", true, PrimitiveKind::Rock},         {"cone", true, PrimitiveKind::Cone},
        {"bevel", true, PrimitiveKind::Bevel},       {"", false, PrimitiveKind::Box},
    };
    for (const Case& c : cases) {
        PrimitiveKind kind = PrimitiveKind::Box;
        EXPECT_EQ(primitiveKindFromName(c.name, kind), c.known) << c.name;
        if (c.known) {
            EXPECT_EQ(kind, c.kind) << c.name;
        }
    }
}
