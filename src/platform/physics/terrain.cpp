/*
 * Shapes a grid of heights from a list of strokes and hands it to the physics world as solid
 * ground. The codec checks each stroke as it is read; build() sizes the grid, copies the heights
 * from a run-wide cache or shapes them, and stamps a new version. Joining the world needs the
 * system and the heights, so awake() has to come before onEnable(). Height lookups read the same
 * grid, without the drop given to the solid copy.
 */
#include "platform/physics/terrain.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/object.h"
#include "platform/physics/physics_system.h"

namespace {

constexpr int kMaxSamplesPerSide = 1024;  // a mistyped cell size never eats the memory

// The clamp lets callers pass any distance ratio: beyond a shape's reach t is negative and the
// result is 0. Inside, 0.25 gives 0.0625 * 2.5 = 0.156, with a level slope at both ends.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length counts as its point a, which avoids dividing by zero and makes a
    // "flat" without `to` a disc.
    const float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Smooth value noise on a unit lattice, about -1..1; the same everywhere for the same point.
float noise(glm::vec2 p) {
    // Unsigned arithmetic wraps, so negative lattice coordinates hash as well as positive ones.
    // The low 16 bits, 0 to 65535, map onto -1 to 1.
    const auto hash = [](int x, int y) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 32767.5f - 1.0f;
    };
    // Floor, not truncation, keeps t within 0..1 left of zero: -0.25 falls in cell -1 with t =
    // 0.75.
    const glm::vec2 f = glm::floor(p);
    const int x = static_cast<int>(f.x), y = static_cast<int>(f.y);
    const glm::vec2 t = p - f;
    const glm::vec2 s = t * t * (3.0f - 2.0f * t);
    const float a = hash(x, y) + (hash(x + 1, y) - hash(x, y)) * s.x;
    const float b = hash(x, y + 1) + (hash(x + 1, y + 1) - hash(x, y + 1)) * s.x;
    return a + (b - a) * s.y;
}

// The heights of one land, made from its shapes (the same shapes always make the same heights).
std::vector<float> shapeHeights(int nx, int nz, float cell, const glm::vec2& o,
                                const std::vector<TerrainShape>& shapes) {
    std::vector<float> heights(static_cast<size_t>(nx) * static_cast<size_t>(nz), 0.0f);
    const glm::vec2 half = 0.5f * glm::vec2(static_cast<float>(nx - 1), static_cast<float>(nz - 1)) * cell;
    // Each shape's kind told once, not by string for every sample.
    enum class Kind { Hill, Ridge, Noise, Rim, Flat, Other };
    std::vector<Kind> kinds;
    kinds.reserve(shapes.size());
    for (const TerrainShape& s : shapes)
        kinds.push_back(s.kind == "hill"    ? Kind::Hill
                        : s.kind == "ridge" ? Kind::Ridge
                        : s.kind == "noise" ? Kind::Noise
                        : s.kind == "rim"   ? Kind::Rim
                        : s.kind == "flat"  ? Kind::Flat
                                            : Kind::Other);
    for (int z = 0; z < nz; ++z)
        for (int x = 0; x < nx; ++x) {
            const glm::vec2 p = o + glm::vec2(static_cast<float>(x), static_cast<float>(z)) * cell;
            float h = 0.0f;
            // The land never dips below the working level except where a hollow or a sunken
            // flat (a river bed) takes it down: the level's ground collider stays the floor.
            float lowest = 0.0f;
            for (size_t i = 0; i < shapes.size(); ++i) {
                const TerrainShape& s = shapes[i];
                const Kind kind = kinds[i];
                if (kind == Kind::Hill) {
                    // With height 8 and radius 12, a sample 6 m from the centre rises by 8 *
                    // smooth(0.5) = 4. Only a negative rise lowers the floor, so a hollow may cut
                    // below the working level while dips from noise or ridges are cut off there.
                    const float rise = s.height * smooth(1.0f - glm::length(p - s.from) / s.radius);
                    h += rise;
                    lowest += std::min(rise, 0.0f);
                } else if (kind == Kind::Ridge) {
                    h += s.height * smooth(1.0f - segmentDistance(p, s.from, s.to) / s.radius);
                } else if (kind == Kind::Noise) {
                    const glm::vec2 q = p / s.radius;
                    // The weights sum to 1, which keeps the bumps within ±height.
                    h += s.height * (0.65f * noise(q) + 0.35f * noise(q * 2.13f + glm::vec2{17.0f, 5.0f}));
                } else if (kind == Kind::Rim) {
                    // Distance to the nearest edge: 0 on the border, where the rise is full, and
                    // `radius` or more inland, where it is gone.
                    const float edge = std::min(half.x - std::abs(p.x), half.y - std::abs(p.y));
                    h += s.height * smooth(1.0f - edge / s.radius);
                } else if (kind == Kind::Flat) {
                    const float d = segmentDistance(p, s.from, s.to) - s.radius;
                    // Fully held inside the radius, then fading out over `blend`; a blend of 0
                    // gives a sharp step instead of a division by zero.
                    const float hold = d <= 0.0f ? 1.0f : (s.blend > 0.0f ? smooth(1.0f - d / s.blend) : 0.0f);
                    // Pulls the height made so far towards the flat's, so shapes later in the list
                    // still add on top. With h = 6, height -2 and hold 0.5, h becomes 2 and the
                    // floor drops to -1.
                    h += (s.height - h) * hold;
                    lowest = std::min(lowest, s.height * hold);
                }
            }
            h = std::max(h, lowest);
            heights[static_cast<size_t>(z) * static_cast<size_t>(nx) + static_cast<size_t>(x)] = h;
        }
    return heights;
}

// hasTo is left out because shaping reads only `to`.
bool sameShape(const TerrainShape& a, const TerrainShape& b) {
    return a.kind == b.kind && a.from == b.from && a.to == b.to && a.radius == b.radius && a.height == b.height &&
           a.blend == b.blend;
}

// Lands made this run: a level started again (restart, "Next" and back) finds its heights
// here instead of shaping them again. Only a few are kept.
struct MadeLand {
    int nx, nz;
    float cell;
    std::vector<TerrainShape> shapes;
    std::vector<float> heights;
};
std::vector<MadeLand>& madeLands() {
    static std::vector<MadeLand>& lands = *new std::vector<MadeLand>;  // kept to the end of the run
    return lands;
}
constexpr size_t kLandsKept = 8;

}  // namespace

// Fills a local and assigns v last, so a failed read leaves v untouched. An empty string means
// success.
std::string FieldCodec<TerrainShape>::read(const nlohmann::json& j, TerrainShape& v, const RefResolver& r) {
    if (!j.is_object()) return "expected a terrain shape {\"kind\", \"from\", ...}";
    TerrainShape out;
    for (std::string e : {readMember(j, "kind", out.kind, r), readMember(j, "from", out.from, r),
                          readMember(j, "to", out.to, r), readMember(j, "radius", out.radius, r),
                          readMember(j, "height", out.height, r), readMember(j, "blend", out.blend, r)})
        if (!e.empty()) return e;
    static const char* const kKinds[] = {"hill", "ridge", "noise", "rim", "flat"};
    if (std::none_of(std::begin(kKinds), std::end(kKinds), [&](const char* k) { return out.kind == k; }))
        return "kind: \"" + out.kind + "\" is none of hill, ridge, noise, rim, flat";
    // Written as a negation so that NaN is refused too; shaping divides by the radius.
    if (!(out.radius > 0.0f)) return "radius: must be above 0";
    if (out.blend < 0.0f) return "blend: must not be negative";
    out.hasTo = j.contains("to");
    if (!out.hasTo) out.to = out.from;
    v = std::move(out);
    return {};
}

void Terrain::awake() {
    system_ = &PhysicsSystem::of(engine());
    build();
}

void Terrain::build() {
    // One more sample than cells: 400 m at 2 m gives 201. When the upper limit bites, the land
    // covers less than `size`, since the cell stays as it is.
    nx_ = std::clamp(static_cast<int>(std::lround(size.x / std::max(cell, 0.01f))) + 1, 2, kMaxSamplesPerSide);
    nz_ = std::clamp(static_cast<int>(std::lround(size.y / std::max(cell, 0.01f))) + 1, 2, kMaxSamplesPerSide);
    std::vector<MadeLand>& lands = madeLands();
    // The origin follows from the sample counts and the cell, so it need not be compared.
    const auto same = [&](const MadeLand& m) {
        return m.nx == nx_ && m.nz == nz_ && m.cell == cell &&
               std::equal(m.shapes.begin(), m.shapes.end(), shapes.begin(), shapes.end(), sameShape);
    };
    if (auto it = std::find_if(lands.begin(), lands.end(), same); it != lands.end()) {
        heights_ = it->heights;
    } else {
        heights_ = shapeHeights(nx_, nz_, cell, origin(), shapes);
        // Drops the land made first; finding a land again does not move it back in the queue.
        if (lands.size() >= kLandsKept) lands.erase(lands.begin());
        lands.push_back({nx_, nz_, cell, shapes, heights_});
    }
    // Unique across every terrain, so a cache keyed by version never mistakes one for another.
    static std::uint64_t builds = 0;
    // Counts from 1, leaving 0 for a terrain not yet built. Heights taken from the cache get a new
    // number as well.
    version_ = ++builds;
    if (solid_ && system_) {  // rebuilt while in the world: the solid ground follows
        // onDisable() must come first: it clears solid_, and onEnable() returns early while that
        // is set.
        onDisable();
        onEnable();
    }
}

float Terrain::heightAt(glm::vec2 xz) const {
    if (nx_ < 2 || nz_ < 2) return 0.0f;
    const glm::vec2 g = (xz - origin()) / cell;
    if (g.x < 0.0f || g.y < 0.0f || g.x > static_cast<float>(nx_ - 1) || g.y > static_cast<float>(nz_ - 1)) return 0.0f;
    // Stopping at the last cell keeps the far edge inside the grid: with 201 samples, g.x = 200
    // gives x = 199 and fx = 1.
    const int x = std::min(static_cast<int>(g.x), nx_ - 2), z = std::min(static_cast<int>(g.y), nz_ - 2);
    const float fx = g.x - static_cast<float>(x), fz = g.y - static_cast<float>(z);
    const auto at = [&](int i, int k) {
        return heights_[static_cast<size_t>(k) * static_cast<size_t>(nx_) + static_cast<size_t>(i)];
    };
    const float a = at(x, z) + (at(x + 1, z) - at(x, z)) * fx;
    const float b = at(x, z + 1) + (at(x + 1, z + 1) - at(x, z + 1)) * fx;
    return a + (b - a) * fz;
}

void Terrain::onEnable() {
    if (!system_ || solid_ || heights_.empty()) return;
    physics::TerrainSettings s;
    s.nx = nx_;
    s.nz = nz_;
    s.cell = cell;
    // Placed by the object's position only: land is never turned or scaled.
    const glm::vec3 at = transform().position();
    // The physics origin is the corner sample, while the object's position is the middle of the
    // land.
    s.origin = at + glm::vec3{origin().x, -solidDrop, origin().y};
    s.heights = heights_;
    solid_ = system_->world().createTerrain(std::move(s));
}

void Terrain::onDisable() {
    if (system_ && solid_) system_->world().destroyTerrain(solid_);
    // Clearing the id makes a repeated call harmless, as when onDestroy() follows onDisable().
    solid_ = {};
}

void Terrain::onDestroy() { onDisable(); }
