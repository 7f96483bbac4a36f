/*
 * Decides, from caster fingerprints alone, which parts of a kept shadow map must be drawn again,
 * and supplies the texel and matrix sums for limiting that work to a patch. A changed pose gives a
 * new fingerprint, so movement shows up as one value gone and another with a count of 1. Call plan
 * once a frame, then setMovingRect, because plan uses up the stored rectangle and clears it.
 */
#include "shadow_cache.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace tw::render {

void TexelRect::add(const TexelRect& r) {
    // An empty rectangle must not be merged: its zero corners would stretch the result to the
    // map's origin.
    if (r.empty()) return;
    if (empty()) {
        *this = r;
        return;
    }
    x0 = std::min(x0, r.x0);
    y0 = std::min(y0, r.y0);
    x1 = std::max(x1, r.x1);
    y1 = std::max(y1, r.y1);
}

TexelRect sphereTexels(const glm::mat4& lightViewProj, glm::vec3 centre, float radius, int size) {
    const glm::vec4 c = lightViewProj * glm::vec4(centre, 1.0f);
    const float half = 0.5f * static_cast<float>(size);
    // Texels a metre spans along the map's x and y (the box is orthographic: no divide by w).
    const float perX = glm::length(glm::vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0])) * half;
    const float perY = glm::length(glm::vec3(lightViewProj[0][1], lightViewProj[1][1], lightViewProj[2][1])) * half;
    // Clip -1..1 becomes 0..size: on a 1024 map, clip 0 lands on texel 512, and a reach of 10
    // texels plus the 2 of margin covers 500 to 524.
    const float x = (c.x + 1.0f) * half, y = (c.y + 1.0f) * half;
    const float rx = radius * perX + 2.0f, ry = radius * perY + 2.0f;
    const auto clampTo = [size](float v) {
        // Clamped before the cast, as converting a float that does not fit an int is undefined. A
        // sphere wholly off the map ends with equal edges, so its rectangle is empty.
        if (!(v > 0.0f)) return 0;  // NaN too
        return v >= static_cast<float>(size) ? size : static_cast<int>(v);
    };
    TexelRect r{clampTo(std::floor(x - rx)), clampTo(std::floor(y - ry)), clampTo(std::ceil(x + rx)),
                clampTo(std::ceil(y + ry))};
    return r;
}

glm::mat4 cropToTexels(const glm::mat4& lightViewProj, const TexelRect& r, int size) {
    const float s = static_cast<float>(size);
    const float x0 = static_cast<float>(r.x0) / s * 2.0f - 1.0f, x1 = static_cast<float>(r.x1) / s * 2.0f - 1.0f;
    const float y0 = static_cast<float>(r.y0) / s * 2.0f - 1.0f, y1 = static_cast<float>(r.y1) / s * 2.0f - 1.0f;
    // The floor keeps an empty rectangle from dividing by zero.
    const float w = std::max(x1 - x0, 1e-6f), h = std::max(y1 - y0, 1e-6f);
    // Scales first, then shifts: texels 256..512 of 1024 are clip -0.5..0, which times 4 plus 1
    // gives -1..1. Depth is untouched.
    glm::mat4 crop = glm::translate(glm::mat4(1.0f), {-(x0 + x1) / w, -(y0 + y1) / h, 0.0f});
    crop = glm::scale(crop, {2.0f / w, 2.0f / h, 1.0f});
    return crop * lightViewProj;
}

const ShadowCasterCache::Plan& ShadowCasterCache::plan(std::span<const std::uint64_t> casters, std::uint64_t boxKey) {
    sorted_.assign(casters.begin(), casters.end());
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
    // Frames seen in a row: one more than last frame for a fingerprint seen then, else 1.
    seenFor_.resize(sorted_.size());
    // Both lists are sorted, so j only moves forward and one pass pairs them up.
    for (size_t i = 0, j = 0; i < sorted_.size(); ++i) {
        while (j < lastSorted_.size() && lastSorted_[j] < sorted_[i]) ++j;
        seenFor_[i] = j < lastSorted_.size() && lastSorted_[j] == sorted_[i] ? lastSeenFor_[j] + 1 : 1;
    }
    const auto inStill = [this](std::uint64_t h) { return std::binary_search(stillSet_.begin(), stillSet_.end(), h); };

    // A still caster that moved or went leaves its old shadow in the map: draw it all again.
    bool rebuild = !valid_ || boxKey != boxKey_ ||
                   !std::includes(sorted_.begin(), sorted_.end(), stillSet_.begin(), stillSet_.end());
    // One settled caster outside the still part is enough to force a redraw.
    for (size_t i = 0; i < sorted_.size() && !rebuild; ++i)
        rebuild = seenFor_[i] >= kSettleFrames && !inStill(sorted_[i]);
    if (rebuild) {
        // Everything that stood still since the last frame goes into the still part.
        stillSet_.clear();
        // Takes in casters seen only twice, so those about to settle do not each cost a redraw of
        // their own. Walking sorted_ in order keeps stillSet_ sorted, which the searches above
        // rely on.
        for (size_t i = 0; i < sorted_.size(); ++i)
            if (seenFor_[i] >= 2) stillSet_.push_back(sorted_[i]);
    }
    plan_.rebuild = rebuild;
    plan_.patch = rebuild ? TexelRect{} : movingRect_;
    plan_.still.resize(casters.size());
    for (size_t i = 0; i < casters.size(); ++i) plan_.still[i] = inStill(casters[i]) ? 1 : 0;
    movingRect_ = {};
    sorted_.swap(lastSorted_);
    seenFor_.swap(lastSeenFor_);
    boxKey_ = boxKey;
    valid_ = true;
    return plan_;
}

void ShadowCasterCache::forget() {
    // The frame counts are kept, so the forced rebuild can put casters that have not moved
    // straight into the still part.
    valid_ = false;
    movingRect_ = {};
}

}  // namespace tw::render
