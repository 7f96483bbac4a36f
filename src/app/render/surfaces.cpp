/*
 * Makes the small repeating textures that give each kind of surface its grain, by arithmetic alone
 * with fixed seeds, so the same surface and size give the same bytes. An integer hash feeds value
 * noise and jittered cells; sample mixes these into a height and a brightness for each surface.
 * makeDetailLayer samples the whole square first, then packs centred brightness, two slopes and
 * height into four bytes per texel. The name and look tables are indexed by the Surface value.
 */
#include "surfaces.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace tw::render {
namespace {

// Must stay in the order of the Surface enum and in lower case, because surfaceFromName lowers
// only the name it is given.
constexpr std::array<std::string_view, kSurfaceCount> kNames = {
    "plain", "grass", "dirt",  "gravel", "sand",   "rock",  "concrete", "asphalt",
    "water", "metal", "paint", "wood",   "rubber", "glass", "ballast",  "foliage", "lamp",
};

// Same order as kNames: surfaceLook picks the row by the enum's value.
constexpr std::array<SurfaceLook, kSurfaceCount> kLooks = {{
    {0.5f, 0.6f, 0.10f, 0.05f},    // plain
    {0.45f, 0.95f, 0.65f, 0.35f},  // grass
    {0.35f, 0.9f, 0.55f, 0.45f},   // dirt
    {0.8f, 0.85f, 0.45f, 0.5f},    // gravel
    {0.5f, 0.9f, 0.35f, 0.35f},    // sand
    {0.18f, 0.8f, 0.55f, 0.7f},    // rock
    {0.5f, 0.85f, 0.35f, 0.2f},    // concrete
    {0.6f, 0.9f, 0.4f, 0.15f},     // asphalt
    {0.12f, 0.08f, 0.15f, 0.6f},   // water
    {0.6f, 0.3f, 0.25f, 0.1f},     // metal
    {0.5f, 0.45f, 0.18f, 0.04f},   // paint
    {0.8f, 0.8f, 0.6f, 0.3f},      // wood
    {2.0f, 0.95f, 0.45f, 0.6f},    // rubber
    {0.5f, 0.05f, 0.0f, 0.0f},     // glass
    {0.9f, 0.9f, 0.8f, 0.8f},      // ballast
    {0.9f, 0.95f, 0.6f, 0.5f},     // foliage
    {0.5f, 0.2f, 0.0f, 0.0f},      // lamp
}};

// Works in unsigned numbers, where overflow wraps by definition; negative coordinates are
// converted first and hash as well as others.
std::uint32_t hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Keeps the low 16 bits, so both 0 and 1 can come out.
float rand01(int x, int y, std::uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xFFFFu) / 65535.0f; }

// The % of a negative number is zero or negative in C++, hence the second step: -1 with period 8
// gives -1, then 7.
int wrap(int v, int period) { return ((v % period) + period) % period; }

// Smooth value noise that repeats every `period` cells; u, v in cells.
float valueNoise(float u, float v, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    // Smoothstep weights have zero slope at both ends, so the cell borders leave no creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Wrapping the corners, not the input, makes the last cell blend into the first one's values.
    const auto r = [&](int dx, int dy) { return rand01(wrap(x0 + dx, period), wrap(y0 + dy, period), seed); };
    const float a = r(0, 0) + (r(1, 0) - r(0, 0)) * sx;
    const float b = r(0, 1) + (r(1, 1) - r(0, 1)) * sx;
    return a + (b - a) * sy;
}

// Octaves of value noise over the unit square (x, y in 0..1), tiling; about 0..1.
float fbm(float x, float y, int basePeriod, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    int period = basePeriod;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * valueNoise(x * static_cast<float>(period), y * static_cast<float>(period), period,
                                seed + static_cast<std::uint32_t>(o));
        norm += amp;
        amp *= 0.5f;
        // Doubling keeps the period whole, so every octave still repeats over the unit square.
        // Dividing by norm undoes the sum of the weights, 0.875 for three octaves.
        period *= 2;
    }
    return sum / norm;
}

// Distance to the nearest and second-nearest jittered cell point, tiling (cells per side).
void cells(float x, float y, int period, std::uint32_t seed, float& f1, float& f2, int& id) {
    const float u = x * static_cast<float>(period), v = y * static_cast<float>(period);
    const int cx = static_cast<int>(std::floor(u)), cy = static_cast<int>(std::floor(v));
    // Larger than any distance the 3 by 3 search can find, so the first point tested always
    // replaces it.
    f1 = f2 = 9.0f;
    id = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // The hash takes the wrapped cell, but the position below uses the unwrapped one; a
            // point across the edge thus keeps its true distance while matching its twin on the
            // other side.
            const int wx = wrap(gx, period), wy = wrap(gy, period);
            // Jitter keeps each point within 0.15 to 0.85 of its cell. The offsets added to the
            // seed make x, y and id independent draws.
            const float px = static_cast<float>(gx) + 0.15f + 0.7f * rand01(wx, wy, seed);
            const float py = static_cast<float>(gy) + 0.15f + 0.7f * rand01(wx, wy, seed + 7);
            const float d = std::hypot(px - u, py - v);
            if (d < f1) {
                f2 = f1;
                f1 = d;
                id = static_cast<int>(hash(wx, wy, seed + 3) & 0xFFu);
            } else if (d < f2) {
                f2 = d;
            }
        }
}

// The surface's height (0..1) and brightness (0..1, 0.5 average) at (x, y) in the unit square.
void sample(Surface s, float x, float y, float& height, float& bright) {
    float f1 = 0, f2 = 0;
    int id = 0;
    switch (s) {
        case Surface::Grass: {
            const float patches = fbm(x, y, 4, 3, 11);
            const float blades =
                valueNoise(x * 96.0f, y * 24.0f, 96, 12) * 0.5f + valueNoise(x * 24.0f, y * 96.0f, 24, 13) * 0.5f;
            height = blades;
            // The broad patches change only the brightness; the height comes from the blades
            // alone.
            bright = 0.35f + 0.45f * patches + 0.25f * (blades - 0.5f);
            return;
        }
        case Surface::Dirt: {
            const float n = fbm(x, y, 6, 4, 21);
            cells(x, y, 24, 22, f1, f2, id);
            // A pebble fades out a third of a cell from its point, and only ids divisible by 3 get
            // one: 86 of the 256 values.
            const float pebble = std::clamp(1.0f - f1 * 3.0f, 0.0f, 1.0f) * (id % 3 == 0 ? 1.0f : 0.0f);
            height = 0.6f * n + 0.4f * pebble;
            bright = 0.3f + 0.4f * n + 0.3f * pebble;
            return;
        }
        case Surface::Gravel:
        case Surface::Ballast: {
            cells(x, y, s == Surface::Gravel ? 20 : 12, 31, f1, f2, id);
            // f2 - f1 is zero on the line between two stones and grows inward, so the gaps are low
            // and dark; a difference of 0.25 already reaches full height. The id then sets each
            // stone's own level, from 0.7 to 1.
            const float edge = std::clamp((f2 - f1) * 4.0f, 0.0f, 1.0f);
            height = edge * (0.7f + 0.3f * static_cast<float>(id) / 255.0f);
            bright =
                0.15f + 0.6f * edge * (0.5f + 0.5f * static_cast<float>(id) / 255.0f) + 0.15f * fbm(x, y, 8, 2, 32);
            return;
        }
        case Surface::Sand: {
            // Twelve whole waves fit the height, so the ripples meet at the top and bottom edges;
            // the noise bends them.
            const float ripple = 0.5f + 0.5f * std::sin((y + 0.05f * fbm(x, y, 4, 2, 41)) * 6.2831853f * 12.0f);
            const float grain = rand01(static_cast<int>(x * 128.0f), static_cast<int>(y * 128.0f), 42);
            height = 0.7f * ripple + 0.3f * grain;
            bright = 0.4f + 0.15f * ripple + 0.2f * grain + 0.2f * fbm(x, y, 4, 3, 43);
            return;
        }
        case Surface::Rock: {
            const float n = fbm(x, y, 4, 5, 51);
            // Folding the noise about its middle turns values near 0.5 into ridges and both
            // extremes into valleys.
            const float ridged = 1.0f - std::abs(fbm(x, y, 3, 4, 52) * 2.0f - 1.0f);
            cells(x, y, 5, 53, f1, f2, id);
            const float crack = std::clamp((f2 - f1) * 10.0f, 0.0f, 1.0f);
            const float strata = 0.5f + 0.5f * std::sin((y + 0.15f * n) * 6.2831853f * 7.0f);
            // The weights add up to 1, which keeps the height in range.
            height = 0.5f * n + 0.3f * ridged * ridged + 0.1f * crack + 0.1f * strata;
            bright = 0.25f + 0.55f * n + 0.1f * crack + 0.1f * strata - 0.1f * ridged;
            return;
        }
        case Surface::Concrete: {
            const float n = fbm(x, y, 8, 4, 61);
            // About 3 in 100 squares of a 128 by 128 grid become pits, with zero height and a
            // brightness of 0.1.
            const float pore =
                rand01(static_cast<int>(x * 128.0f), static_cast<int>(y * 128.0f), 62) > 0.97f ? 0.0f : 1.0f;
            // Measures the distance to the nearest quarter of the height. In a layer of 256 rows
            // the first row's centre gives 0.0078, under 0.01, so it is darkened; the height is
            // not changed.
            const float seam =
                std::min(std::fmod(y * 4.0f, 1.0f), 1.0f - std::fmod(y * 4.0f, 1.0f)) < 0.01f ? 0.6f : 1.0f;
            height = n * pore;
            bright = (0.4f + 0.25f * n) * pore * seam + 0.1f;
            return;
        }
        case Surface::Asphalt: {
            const float grain = rand01(static_cast<int>(x * 128.0f), static_cast<int>(y * 128.0f), 71);
            const float n = fbm(x, y, 4, 3, 72);
            height = grain;
            // Grains above 0.9, about a tenth of them, jump by 0.35 and read as pale chips; the
            // rest add less than 0.1.
            bright = 0.3f + 0.25f * n + (grain > 0.9f ? 0.35f : 0.1f * grain);
            return;
        }
        case Surface::Water: {
            const float n = fbm(x, y, 4, 4, 81);
            height = n;
            bright = 0.45f + 0.1f * n;
            return;
        }
        case Surface::Metal: {
            const float streak = valueNoise(x * 4.0f, y * 128.0f, 4, 91);
            const float n = fbm(x, y, 4, 3, 92);
            height = streak * 0.3f;
            bright = 0.4f + 0.15f * streak + 0.2f * n;
            return;
        }
        case Surface::Paint: {
            const float grime = fbm(x, y, 4, 4, 101);
            height = grime * 0.2f;
            bright = 0.42f + 0.16f * grime;
            return;
        }
        case Surface::Wood: {
            const float warp = fbm(x, y, 2, 3, 111);
            // Sixteen waves across x make the grain lines, and the same warp that bends them also
            // tints the wood below.
            const float grain = 0.5f + 0.5f * std::sin((x + 0.3f * warp) * 6.2831853f * 16.0f);
            height = grain * 0.5f;
            bright = 0.3f + 0.3f * grain + 0.2f * warp;
            return;
        }
        case Surface::Rubber: {
            // Eight raised bars, each filling 45% of its step, with hard edges that give strong
            // slopes in makeDetailLayer.
            const float bar = std::fmod(y * 8.0f, 1.0f) < 0.45f ? 1.0f : 0.0f;
            height = bar;
            bright = 0.4f + 0.2f * bar;
            return;
        }
        case Surface::Foliage: {
            cells(x, y, 10, 121, f1, f2, id);
            const float leaf = std::clamp(1.0f - f1 * 1.6f, 0.0f, 1.0f);
            const float n = fbm(x, y, 4, 3, 122);
            height = leaf;
            bright = 0.2f + 0.5f * leaf + 0.3f * n;
            return;
        }
        case Surface::Plain: {
            const float n = fbm(x, y, 8, 3, 131);
            height = n * 0.2f;
            bright = 0.45f + 0.1f * n;
            return;
        }
        case Surface::Glass:
        case Surface::Lamp: break;
    }
    // Flat and neutral: no slope, and brightness already at the average.
    height = 0.5f;
    bright = 0.5f;
}

// Rounds before clamping, so values outside 0..1 saturate instead of wrapping; 0.5 becomes 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }

}  // namespace

Surface surfaceFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        const std::string_view n = kNames[i];
        // Only whole names match, ignoring case: "Grass" is found but "gras" is not, and falls
        // through to Plain.
        if (n.size() != name.size()) continue;
        bool same = true;
        // The cast matters because tolower is undefined for negative char values other than EOF.
        for (size_t k = 0; same && k < n.size(); ++k) same = std::tolower(static_cast<unsigned char>(name[k])) == n[k];
        if (same) return static_cast<Surface>(i);
    }
    return Surface::Plain;
}

const SurfaceLook& surfaceLook(Surface s) { return kLooks[static_cast<size_t>(s)]; }

std::vector<std::uint8_t> makeDetailLayer(Surface s, int size) {
    const auto n = static_cast<size_t>(size);
    std::vector<float> height(n * n), bright(n * n);
    double mean = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const size_t i = static_cast<size_t>(y) * n + static_cast<size_t>(x);
            // Samples at texel centres, hence the added half.
            sample(s, (static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                   (static_cast<float>(y) + 0.5f) / static_cast<float>(size), height[i], bright[i]);
            mean += bright[i];
        }
    // Brightness is centred on 0.5, so the base colour keeps its average and only gains texture.
    const float shift = 0.5f - static_cast<float>(mean / static_cast<double>(n * n));
    std::vector<std::uint8_t> out(n * n * 4);
    // Neighbours lie closer together in a larger layer, so their height difference is scaled up
    // with size. At 256 the factor is 16, and a difference of 0.0625 reaches the limit of 1.
    const float slopeScale = static_cast<float>(size) / 16.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const auto at = [&](int dx, int dy) {
                // Wrapping makes edge texels take their slope from the opposite side, as they will
                // when the texture repeats.
                return height[static_cast<size_t>(wrap(y + dy, size)) * n + static_cast<size_t>(wrap(x + dx, size))];
            };
            const size_t i = static_cast<size_t>(y) * n + static_cast<size_t>(x);
            const float sx = (at(1, 0) - at(-1, 0)) * slopeScale, sy = (at(0, 1) - at(0, -1)) * slopeScale;
            out[i * 4 + 0] = toByte(bright[i] + shift);
            // Slopes are signed, so they are stored about the middle: -1 becomes 0, level becomes
            // 128 and 1 becomes 255. A reader must undo this offset.
            out[i * 4 + 1] = toByte(0.5f + 0.5f * std::clamp(sx, -1.0f, 1.0f));
            out[i * 4 + 2] = toByte(0.5f + 0.5f * std::clamp(sy, -1.0f, 1.0f));
            out[i * 4 + 3] = toByte(height[i]);
        }
    return out;
}

}  // namespace tw::render
