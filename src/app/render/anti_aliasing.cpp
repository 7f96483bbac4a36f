/*
 * Chooses between multisampling and an edge pass. An explicit request is settled first, then
 * software renderers get the edge pass, and other contexts get MSAA as far as they support it.
 * Each choice carries its reason, which describe() adds in brackets.
 */
#include "anti_aliasing.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tw::render {
namespace {

bool containsNoCase(std::string_view text, std::string_view word) {
    // The cast matters: std::tolower is undefined for negative char values.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

// Gives, for example, "4x MSAA (a GPU)".
std::string AntiAliasing::describe() const {
    std::string what = samples > 1 ? std::to_string(samples) + "x MSAA" : edgePass ? "edge pass" : "none";
    return why.empty() ? what : what + " (" + why + ")";
}

bool isSoftwareRenderer(std::string_view renderer, std::string_view vendor) {
    static constexpr std::array<std::string_view, 8> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "swiftshader", "software rasterizer", "software renderer",
        "gdi generic", "microsoft basic render"};
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view word) {
        return containsNoCase(renderer, word) || containsNoCase(vendor, word);
    });
}

RendererNames rendererNames(std::string_view renderer, std::string_view vendor, std::string_view unmaskedRenderer,
                            std::string_view unmaskedVendor) {
    // Each name falls back by itself, so an unmasked renderer can be paired with the plain vendor.
    return {std::string(unmaskedRenderer.empty() ? renderer : unmaskedRenderer),
            std::string(unmaskedVendor.empty() ? vendor : unmaskedVendor)};
}

AntiAliasing chooseAntiAliasing(std::string_view renderer, std::string_view vendor, int maxSamples, int requested) {
    // A negative request matches neither test and leaves the choice to the renderer.
    if (requested == 0 || requested == 1) return {0, true, "asked for"};
    if (requested > 1) {
        if (maxSamples < 2) return {0, true, "asked for MSAA, the context has none"};
        // Asking for 8 where the context allows 4 gives 4.
        return {std::min(requested, maxSamples), false, "asked for"};
    }
    if (isSoftwareRenderer(renderer, vendor)) return {0, true, "software renderer"};
    if (maxSamples < 2) return {0, true, "the context has no multisampling"};
    return {std::min(kGpuSamples, maxSamples), false, "a GPU"};
}

}  // namespace tw::render
