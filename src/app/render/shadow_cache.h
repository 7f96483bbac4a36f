// shadow_cache.h — keeps the sun's shadow map from frame to frame. What stands still (the land,
// props, parked machines) is drawn into the map only when the sun's box moves or one of them
// does; each frame only the patch where moving casters were last frame is cleared and drawn
// again, and the moving casters go over it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace tw::render {

// Texels of the shadow map, x0..x1 and y0..y1 half-open; empty when x0 >= x1 or y0 >= y1.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void add(const TexelRect& r);
};

// The texels a sphere can darken in a map of `size` texels seen through `lightViewProj`
// (orthographic), a texel of margin round it, clamped to the map.
TexelRect sphereTexels(const glm::mat4& lightViewProj, glm::vec3 centre, float radius, int size);

// The clip-space box of `lightViewProj` narrowed to the texels of `r`, to cull casters and
// land against that patch alone.
glm::mat4 cropToTexels(const glm::mat4& lightViewProj, const TexelRect& r, int size);

class ShadowCasterCache {
public:
    // A caster that has stood still this many frames joins the map's still part (with one
    // full redraw of the map that takes in every such caster at once).
    static constexpr int kSettleFrames = 30;

    struct Plan {
        bool rebuild = false;     // clear the whole map and draw every caster
        std::vector<char> still;  // per caster: in the map's still part (drawn only on rebuild)
        TexelRect patch;          // not rebuilding: clear and draw the still casters here first
    };

    // `casters`: a fingerprint of each caster this frame (its mesh and pose); `boxKey`: a
    // fingerprint of the sun's box and of the land in it.
    const Plan& plan(std::span<const std::uint64_t> casters, std::uint64_t boxKey);
    // Where this frame's moving casters were drawn: the patch next frame redraws.
    void setMovingRect(const TexelRect& r) { movingRect_ = r; }
    // The map's contents are lost (new map, shadows off): the next plan rebuilds.
    void forget();

private:
    Plan plan_;
    std::vector<std::uint64_t> stillSet_;  // sorted: the casters in the map's still part
    // This frame's fingerprints, sorted and each once, with the frames each has been seen in a
    // row (sorted arrays merged frame to frame: no hashing); last frame's the same.
    std::vector<std::uint64_t> sorted_, lastSorted_;
    std::vector<int> seenFor_, lastSeenFor_;
    std::uint64_t boxKey_ = 0;
    bool valid_ = false;
    TexelRect movingRect_;
};

}  // namespace tw::render
