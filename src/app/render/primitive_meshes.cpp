#include "primitive_meshes.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace tw::render {
namespace {

// Appends one flat quad a-b-c-d (counter-clockwise from outside) with the given normal.
void addQuad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (glm::vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void addTriangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (glm::vec3 p : {a, b, c}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A flat disc at height y facing up (+1) or down (-1).
void addDisc(MeshData& m, float radius, float y, float facing, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    glm::vec3 n{0, facing, 0};
    m.vertices.push_back({{0, y, 0}, n});
    for (int i = 0; i < segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n});
    }
    for (int i = 0; i < segments; ++i) {
        std::uint32_t p = centre + 1 + static_cast<std::uint32_t>(i);
        std::uint32_t q = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
        // Angle grows from +x towards +z, which is clockwise seen from +y.
        if (facing > 0) m.indices.insert(m.indices.end(), {centre, q, p});
        else m.indices.insert(m.indices.end(), {centre, p, q});
    }
}

// A grid of (rows+1)×(segments+1) vertices; row r at `ringAt(r)` = {y, radius, normal y}.
template <typename RingFn>
void addLathe(MeshData& m, int segments, int rows, RingFn ringAt) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= rows; ++r) {
        auto [y, radius, ny, nr] = ringAt(r);
        for (int i = 0; i <= segments; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec3 dir{std::cos(a), 0, std::sin(a)};
            m.vertices.push_back({{dir.x * radius, y, dir.z * radius}, glm::normalize(dir * nr + glm::vec3{0, ny, 0})});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(i);
            std::uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
            // Rows go from bottom (r = 0) to top; skip triangles collapsed at a pole.
            if (ringAt(r).radius > 0) m.indices.insert(m.indices.end(), {a, c, b});
            if (ringAt(r + 1).radius > 0) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
}

struct Ring {
    float y, radius, ny, nr;  // height, radius, normal's up and outward parts
};

}  // namespace

MeshData makeBox(glm::vec3 size) {
    MeshData m;
    glm::vec3 h = size * 0.5f;
    // +x, -x, +y, -y, +z, -z
    addQuad(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {1, 0, 0});
    addQuad(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-1, 0, 0});
    addQuad(m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 1, 0});
    addQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    addQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 0, 1});
    addQuad(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    return m;
}

MeshData makeSphere(float radius, int segments, int rings) {
    MeshData m;
    addLathe(m, segments, rings, [&](int r) {
        float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
        float ny = -std::cos(phi), nr = std::sin(phi);
        return Ring{radius * ny, r == 0 || r == rings ? 0.0f : radius * nr, ny, nr};
    });
    return m;
}

MeshData makeCylinder(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    addLathe(m, segments, 1, [&](int r) { return Ring{r == 0 ? -h : h, radius, 0.0f, 1.0f}; });
    addDisc(m, radius, h, 1.0f, segments);
    addDisc(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData makeCapsule(float radius, float height, int segments, int capRings) {
    MeshData m;
    float straight = std::max(0.0f, height * 0.5f - radius);  // half the length of the straight part
    int rows = capRings * 2 + 1;
    addLathe(m, segments, rows, [&](int r) {
        // Rows 0..capRings: bottom cap; capRings..capRings+1: straight part; then the top cap.
        bool top = r > capRings;
        int k = top ? r - 1 : r;
        float phi = glm::pi<float>() * static_cast<float>(k) / static_cast<float>(capRings * 2);
        float ny = -std::cos(phi), nr = std::sin(phi);
        float y = radius * ny + (top ? straight : -straight);
        return Ring{y, r == 0 || r == rows ? 0.0f : radius * nr, ny, nr};
    });
    return m;
}

MeshData makePlane(float width, float depth) {
    MeshData m;
    float x = width * 0.5f, z = depth * 0.5f;
    addQuad(m, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, 1, 0});
    return m;
}

MeshData makeWedge(glm::vec3 size) {
    MeshData m;
    glm::vec3 h = size * 0.5f;
    // Back wall (z = -h), floor, slope from the back top edge down to the front bottom edge.
    addQuad(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {0, 0, -1});
    addQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0});
    addQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
            glm::normalize(glm::vec3{0, size.z, size.y}));
    addTriangle(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, h.z});
    addTriangle(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, -h.z});
    return m;
}

MeshData makePrimitive(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box: return makeBox(glm::vec3{1});
        case PrimitiveKind::Cylinder: return makeCylinder(0.5f, 1.0f, 24);
        case PrimitiveKind::Sphere: return makeSphere(0.5f, 24, 12);
        case PrimitiveKind::Capsule: return makeCapsule(0.5f, 2.0f, 24, 6);
        case PrimitiveKind::Plane: return makePlane(1.0f, 1.0f);
        case PrimitiveKind::Wedge: return makeWedge(glm::vec3{1});
    }
    return {};
}

}  // namespace tw::render
