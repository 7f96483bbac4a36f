/*
 * Generates the triangle meshes for the basic shapes, each centred on the origin, as vertices with
 * normals plus an index list. The make functions append pieces to one MeshData through shared
 * helpers for quads, triangles, discs and surfaces of revolution. Every helper offsets its indices
 * by the vertices already present, so pieces can be added in any order. Triangles wind
 * counter-clockwise seen from outside, and corners are duplicated wherever two faces need
 * different normals. makePrimitive chooses the shape and how finely it is divided.
 */
#include "primitive_meshes.h"

#include <algorithm>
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

// The normal comes from the winding, so a, b, c must run counter-clockwise seen from outside or it
// points inwards. The corners must not lie on one line, since a zero cross product can't be
// normalised.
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
        // The modulo closes the rim: with 8 segments, the last triangle joins rim vertex 7 back to
        // vertex 0.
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
        // The last column repeats the first at a full turn, which is why a row holds segments + 1
        // vertices and the index loop needs no wrap-around.
        for (int i = 0; i <= segments; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec3 dir{std::cos(a), 0, std::sin(a)};
            m.vertices.push_back({{dir.x * radius, y, dir.z * radius}, glm::normalize(dir * nr + glm::vec3{0, ny, 0})});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < segments; ++i) {
            // a and b lie on the lower row, c and d directly above them; the two triangles a-c-b
            // and b-c-d make up the cell.
            std::uint32_t a = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(i);
            std::uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
            // Rows go from bottom (r = 0) to top; skip triangles collapsed at a pole.
            if (ringAt(r).radius > 0) m.indices.insert(m.indices.end(), {a, c, b});
            // A ring of radius 0 has all its vertices at one point, so a triangle with two of them
            // has no area. A sphere of 8 segments and 6 rings therefore gets 80 triangles instead
            // of 96.
            if (ringAt(r + 1).radius > 0) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
}

// A radius of exactly 0 marks a pole for addLathe. ny and nr need not have unit length, as
// addLathe normalises their sum, but they must not both be 0.
struct Ring {
    float y, radius, ny, nr;  // height, radius, normal's up and outward parts
};

}  // namespace

// Each face brings its own four corners, 24 vertices in all, so that the normals stay flat and the
// edges sharp.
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
        // phi runs from 0 at the bottom pole to pi at the top. With 12 rings, r = 6 gives pi/2, so
        // ny is 0 and nr is 1: the equator.
        float ny = -std::cos(phi), nr = std::sin(phi);
        // sin(pi) is not exactly 0 in floating point, so the pole radius is set to 0 outright;
        // addLathe's pole test depends on it.
        return Ring{radius * ny, r == 0 || r == rings ? 0.0f : radius * nr, ny, nr};
    });
    return m;
}

MeshData makeCylinder(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    // One row is enough for a straight wall. The discs add their own rim vertices, which keeps the
    // wall's outward normals apart from the caps' vertical ones.
    addLathe(m, segments, 1, [&](int r) { return Ring{r == 0 ? -h : h, radius, 0.0f, 1.0f}; });
    addDisc(m, radius, h, 1.0f, segments);
    addDisc(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData makeCapsule(float radius, float height, int segments, int capRings) {
    MeshData m;
    // `height` includes both caps: radius 0.5 and height 2 leave 0.5 here, so the mesh spans y
    // from -1 to 1. When the height is below twice the radius this is 0 and the result is a sphere
    // of that radius.
    float straight = std::max(0.0f, height * 0.5f - radius);  // half the length of the straight part
    int rows = capRings * 2 + 1;
    addLathe(m, segments, rows, [&](int r) {
        // Rows 0..capRings: bottom cap; capRings..capRings+1: straight part; then the top cap.
        bool top = r > capRings;
        // The equator ring is used twice, once for each cap. With 6 cap rings, rows 6 and 7 both
        // get k = 6 and the same radius, but sit at -straight and +straight, and the band between
        // them is the wall.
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
    // The slope runs along (0, -size.y, size.z), and (0, size.z, size.y) is perpendicular to it:
    // the products cancel. For height 1 and depth 2 the normal points along (0, 2, 1).
    addQuad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
            glm::normalize(glm::vec3{0, size.z, size.y}));
    // The two ends list their corners in opposite turns, so that addTriangle derives +x for this
    // one and -x for the next.
    addTriangle(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, h.z});
    addTriangle(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, -h.z});
    return m;
}

MeshData makeCone(float radius, float height, int segments) {
    MeshData m;
    const float h = height * 0.5f;
    // Flat-shaded sides, so the facets read as a cone and its tip never smears.
    const float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 p0{radius * std::cos(a0), -h, radius * std::sin(a0)};
        const glm::vec3 p1{radius * std::cos(a1), -h, radius * std::sin(a1)};
        const float mid = 0.5f * (a0 + a1);
        // One normal for the whole facet, taken at its middle angle; the tip is repeated per facet
        // so that each copy can carry its own.
        const glm::vec3 n = glm::normalize(glm::vec3{std::cos(mid), slope, std::sin(mid)});
        auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (glm::vec3 p : {p0, glm::vec3{0, h, 0}, p1}) m.vertices.push_back({p, n});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    addDisc(m, radius, -h, -1.0f, segments);
    return m;
}

MeshData makeRock(unsigned seed, int splits) {
    // An octahedron split `splits` times, each corner pushed in or out by a hash of its direction, then
    // stretched to fill the unit box exactly; flat facets read as broken stone.
    std::vector<glm::vec3> tris = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {0, 0, 1},  {0, 1, 0},  {-1, 0, 0},
                                   {-1, 0, 0}, {0, 1, 0},  {0, 0, -1}, {0, 0, -1}, {0, 1, 0},  {1, 0, 0},
                                   {0, 0, 1},  {0, -1, 0}, {1, 0, 0},  {-1, 0, 0}, {0, -1, 0}, {0, 0, 1},
                                   {0, 0, -1}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0},  {0, -1, 0}, {0, 0, -1}};
    // Each pass cuts every triangle into four and pushes the new corners out to the unit sphere,
    // so 8 faces become 32 and then 128.
    for (int level = 0; level < splits; ++level) {
        std::vector<glm::vec3> next;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const glm::vec3 a = tris[i], b = tris[i + 1], c = tris[i + 2];
            const glm::vec3 ab = glm::normalize(a + b), bc = glm::normalize(b + c), ca = glm::normalize(c + a);
            next.insert(next.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
        }
        tris.swap(next);
    }
    // The result depends only on the seed and the direction, so every copy of a corner shared by
    // several triangles moves by the same amount and the surface stays closed.
    const auto lump = [seed](glm::vec3 d) {
        // Rounds to thousandths so that tiny differences don't change the hash. Components lie
        // within -1 to 1, so adding 4096 keeps the value positive: -1 becomes 3096.
        const auto q = [](float v) { return static_cast<unsigned>(static_cast<int>(std::lround(v * 1000.0f)) + 4096); };
        unsigned h = seed * 0x9E3779B9u ^ q(d.x) * 73856093u ^ q(d.y) * 19349663u ^ q(d.z) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        // The low ten bits map to a factor from 0.78 to 1.08.
        return 0.78f + 0.3f * static_cast<float>(h & 1023u) / 1023.0f;
    };
    glm::vec3 lo{1e9f}, hi{-1e9f};
    for (glm::vec3& p : tris) {
        p *= lump(p) * glm::vec3{1.0f, 0.8f, 0.95f};  // a little flatter than tall
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    MeshData m;
    for (size_t i = 0; i < tris.size(); i += 3) {
        glm::vec3 v[3];
        // Maps the measured bounds onto the unit box axis by axis: lo lands on -0.5 and hi on 0.5.
        for (int k = 0; k < 3; ++k) v[k] = (tris[i + static_cast<size_t>(k)] - lo) / (hi - lo) - glm::vec3{0.5f};
        // The subdivided faces keep the octahedron's outward winding.
        addTriangle(m, v[0], v[1], v[2]);
    }
    return m;
}

MeshData makeBevelBox(glm::vec3 size, float bevel) {
    // The convex hull of three boxes, each shrunk by `bevel` on two axes: six faces, twelve
    // edge strips and eight corner triangles, all flat.
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // Must stay below half of the smallest side; beyond that h - b turns negative and the faces
    // flip over.
    const float b = bevel;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {1.0f, -1.0f}) {
            // Taking the axes in cyclic order makes u cross v point along +axis, so the corner
            // order below is counter-clockwise for the positive face and has to be reversed for
            // the negative one.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const auto at = [&](float du, float dv) {
                glm::vec3 p{0.0f};
                p[axis] = s * h[axis];
                p[u] = du * (h[u] - b);
                p[v] = dv * (h[v] - b);
                return p;
            };
            glm::vec3 n{0.0f};
            n[axis] = s;
            if (s > 0) addQuad(m, at(-1, -1), at(1, -1), at(1, 1), at(-1, 1), n);
            else addQuad(m, at(-1, -1), at(-1, 1), at(1, 1), at(1, -1), n);
        }
    }
    // Edge strips: between the face of `a` and the face of `b`, running along the third axis.
    for (int run = 0; run < 3; ++run) {
        const int a = (run + 1) % 3, c = (run + 2) % 3;
        for (float sa : {1.0f, -1.0f})
            for (float sc : {1.0f, -1.0f}) {
                // Gives a point on one of the strip's two long edges. At size 1 and bevel 0.12,
                // the edge on a's face has a at 0.5 and c at 0.38, and the other edge swaps the
                // two.
                const auto at = [&](float along, bool onA) {
                    glm::vec3 p{0.0f};
                    p[run] = along * (h[run] - b);
                    p[a] = sa * (onA ? h[a] : h[a] - b);
                    p[c] = sc * (onA ? h[c] - b : h[c]);
                    return p;
                };
                glm::vec3 n{0.0f};
                n[a] = sa;
                n[c] = sc;
                n = glm::normalize(n);
                glm::vec3 q0 = at(-1, true), q1 = at(1, true), q2 = at(1, false), q3 = at(-1, false);
                // Which way the four corners turn depends on the axis and both signs, so the order
                // is tested against the outward normal and reversed when it faces inwards.
                if (glm::dot(glm::cross(q1 - q0, q2 - q0), n) > 0) addQuad(m, q0, q1, q2, q3, n);
                else addQuad(m, q0, q3, q2, q1, n);
            }
    }
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f})
            for (float sz : {1.0f, -1.0f}) {
                // One vertex from each of the three faces meeting at this corner, matching the
                // ends of the edge strips so that no gap is left.
                glm::vec3 p0{sx * h.x, sy * (h.y - b), sz * (h.z - b)};
                glm::vec3 p1{sx * (h.x - b), sy * h.y, sz * (h.z - b)};
                glm::vec3 p2{sx * (h.x - b), sy * (h.y - b), sz * h.z};
                glm::vec3 n{sx, sy, sz};
                // n is used only to test the direction; addTriangle works out the real normal from
                // the corner order chosen here.
                if (glm::dot(glm::cross(p1 - p0, p2 - p0), n) > 0) addTriangle(m, p0, p1, p2);
                else addTriangle(m, p0, p2, p1);
            }
    return m;
}

MeshData makePrimitive(PrimitiveKind kind, int detail) {
    // Detail 0 is the finest. Out-of-range values are clamped, so a negative one gives the finest
    // mesh and one too large gives the coarsest.
    const int d = std::clamp(detail, 0, kDetailLevels - 1);
    const auto pick = [d](int full, int mid, int low) { return d == 0 ? full : d == 1 ? mid : low; };
    switch (kind) {
        case PrimitiveKind::Box: return makeBox(glm::vec3{1});
        // Round shapes use radius 0.5, so a cylinder or sphere fills the same unit cube as the
        // box; the capsule is 2 high.
        case PrimitiveKind::Cylinder: return makeCylinder(0.5f, 1.0f, pick(24, 12, 8));
        case PrimitiveKind::Sphere: return makeSphere(0.5f, pick(24, 12, 8), pick(12, 8, 6));
        case PrimitiveKind::Capsule: return makeCapsule(0.5f, 2.0f, pick(24, 12, 8), pick(6, 4, 3));
        case PrimitiveKind::Plane: return makePlane(1.0f, 1.0f);
        case PrimitiveKind::Wedge: return makeWedge(glm::vec3{1});
        case PrimitiveKind::Cone: return makeCone(0.5f, 1.0f, pick(16, 12, 8));
        // The fixed seed gives the same rock on every call, with 128 facets at the first two
        // levels and 32 after that.
        case PrimitiveKind::Rock: return makeRock(7u, d < 2 ? 2 : 1);  // flat facets: a change would show
        case PrimitiveKind::Bevel: return d < 2 ? makeBevelBox(glm::vec3{1}, 0.12f) : makeBox(glm::vec3{1});
    }
    // Reached only for a value outside the enum's cases, which yields an empty mesh.
    return {};
}

// Has to agree with makePrimitive, where these three kinds ignore the detail level. A kind given a
// coarser version there must not be listed here.
bool sameAtEveryDetail(PrimitiveKind kind) {
    return kind == PrimitiveKind::Box || kind == PrimitiveKind::Plane || kind == PrimitiveKind::Wedge;
}

}  // namespace tw::render
