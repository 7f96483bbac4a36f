// anti_aliasing.h — how the scene's stair-stepped edges are smoothed on this GL context:
// multisampling where a GPU draws the picture, the edge pass where a software rasteriser
// would pay for every extra sample with its own CPU.
#pragma once

#include <string>
#include <string_view>

namespace tw::render {

// FrontEndOptions::msaaSamples' default: the renderer's strings choose.
inline constexpr int kChooseSamples = -1;
// Samples per pixel a GPU gets when nothing else is asked for.
inline constexpr int kGpuSamples = 4;

struct AntiAliasing {
    int samples = 0;        // samples per pixel of the scene's picture; 0: not multisampled
    bool edgePass = false;  // the edge-smoothing pass on the way to the screen
    std::string why;        // for the log: what made the choice
    std::string describe() const;  // "4x MSAA (a GPU)", "edge pass (software renderer)"
};

// GL_RENDERER / GL_VENDOR of a rasteriser that runs on the CPU (llvmpipe, softpipe, swrast,
// SwiftShader, ...): compared without case.
bool isSoftwareRenderer(std::string_view renderer, std::string_view vendor);

// The renderer and vendor to judge a context by. A browser reports "WebKit WebGL" / "WebKit"
// as GL_RENDERER / GL_VENDOR whatever draws underneath, and names the real rasteriser only
// through WEBGL_debug_renderer_info (UNMASKED_RENDERER_WEBGL / UNMASKED_VENDOR_WEBGL). Each
// unmasked string the page gave (not empty) stands in for its masked one; where the page has
// no such extension both are empty and the GL strings stand.
struct RendererNames {
    std::string renderer;
    std::string vendor;
};
RendererNames rendererNames(std::string_view renderer, std::string_view vendor, std::string_view unmaskedRenderer,
                            std::string_view unmaskedVendor);

// `maxSamples`: the context's GL_MAX_SAMPLES. `requested`: kChooseSamples lets the renderer
// strings decide (a GPU: kGpuSamples, a software rasteriser: the edge pass); 0 or 1: the edge
// pass; more: that many samples wherever the context has them (at most maxSamples).
AntiAliasing chooseAntiAliasing(std::string_view renderer, std::string_view vendor, int maxSamples, int requested);

}  // namespace tw::render
