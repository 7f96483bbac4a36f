// surfaces.h — what a drawn surface is made of: its detail texture (made from noise at start),
// tiling and roughness. Scene files name a surface on a MeshRenderer ("grass", "rock", ...).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tw::render {

enum class Surface : std::uint8_t {
    Plain,  // painted or plastic: a faint grain only
    Grass,
    Dirt,
    Gravel,
    Sand,
    Rock,
    Concrete,
    Asphalt,
    Water,
    Metal,  // bare steel: brushed, shiny
    Paint,  // machine paint: smooth, a little grime
    Wood,
    Rubber,   // tyres and tracks: tread bars
    Glass,    // cab windows: dark, reflect the sky
    Ballast,  // the track bed's coarse stones
    Foliage,  // tree crowns and bushes
    Lamp,     // a lit lamp or beacon: its own colour, bright in any light, no detail
};
inline constexpr int kSurfaceCount = 17;

// How the shader treats a surface.
struct SurfaceLook {
    float tiling;     // detail repeats per metre
    float roughness;  // 0 mirror .. 1 chalk
    float detail;     // how much the detail texture darkens and lightens the base colour, 0..1
    float bump;       // how far the detail tilts the normal, 0..1
};

// Water, glass and lamps have a way of shading of their own (a mirror of the sky, a glow), drawn
// by a program of their own so the other surfaces' pixels never pay for it.
constexpr bool shadedApart(Surface s) { return s == Surface::Water || s == Surface::Glass || s == Surface::Lamp; }

// "" and unknown names are Plain; names compare without case.
Surface surfaceFromName(std::string_view name);
const SurfaceLook& surfaceLook(Surface s);

// One square, seamlessly tiling RGBA8 layer of `size`² texels: R brightness around 128,
// G and B the slope of the surface's little height field (128 flat), A its height.
// The same surface and size always give the same texels.
std::vector<std::uint8_t> makeDetailLayer(Surface s, int size);

}  // namespace tw::render
