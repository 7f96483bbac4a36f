#include <gtest/gtest.h>

#include "anti_aliasing.h"

using namespace tw::render;

// What each kind of context gets: a GPU is multisampled, a rasteriser on the CPU gets the
// edge pass (every extra sample would be its own CPU work), and an explicit request wins
// wherever the context can honour it.
TEST(AntiAliasing, ChosenByTheRendererAndWhatWasAskedFor) {
    struct Case {
        const char* what;
        const char* renderer;
        const char* vendor;
        int maxSamples;
        int requested;
        int samples;
        bool edgePass;
    };
    const Case cases[] = {
        {"desktop GPU", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation", 32, kChooseSamples, 4, false},
        {"phone GPU (GLES 3.0)", "Adreno (TM) 640", "Qualcomm", 4, kChooseSamples, 4, false},
        {"WebGL2 in a browser", "WebKit WebGL", "WebKit", 4, kChooseSamples, 4, false},
        {"a GPU that offers only 2 samples", "Mali-G52", "ARM", 2, kChooseSamples, 2, false},
        {"Mesa llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", 8, kChooseSamples, 0, true},
        {"Mesa softpipe", "softpipe", "Mesa", 4, kChooseSamples, 0, true},
        {"Mesa swrast, upper case", "Gallium 0.4 on SWRAST", "VMware, Inc.", 4, kChooseSamples, 0, true},
        {"SwiftShader behind ANGLE",
         "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", "Google Inc.",
         4, kChooseSamples, 0, true},
        {"Apple's software renderer", "Apple Software Renderer", "Apple Inc.", 4, kChooseSamples, 0, true},
        {"a GPU context without multisampling", "Intel(R) UHD Graphics 620", "Intel", 0, kChooseSamples, 0, true},
        {"MSAA forced on llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", 8, 4, 4, false},
        {"more samples asked than the context has", "AMD Radeon RX 580", "AMD", 8, 16, 8, false},
        {"MSAA asked where there is none", "llvmpipe", "Mesa", 1, 4, 0, true},
        {"the edge pass asked for on a GPU", "AMD Radeon RX 580", "AMD", 8, 0, 0, true},
        {"one sample is no multisampling", "AMD Radeon RX 580", "AMD", 8, 1, 0, true},
    };
    for (const Case& c : cases) {
        const AntiAliasing aa = chooseAntiAliasing(c.renderer, c.vendor, c.maxSamples, c.requested);
        EXPECT_EQ(aa.samples, c.samples) << c.what;
        EXPECT_EQ(aa.edgePass, c.edgePass) << c.what;
        EXPECT_FALSE(aa.why.empty()) << c.what;
    }
}

// The log line says which way the edges are smoothed and why.
TEST(AntiAliasing, DescribesTheChoiceForTheLog) {
    EXPECT_EQ(chooseAntiAliasing("llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", 8, kChooseSamples).describe(),
              "edge pass (software renderer)");
    EXPECT_EQ(chooseAntiAliasing("Adreno (TM) 640", "Qualcomm", 4, kChooseSamples).describe(), "4x MSAA (a GPU)");
}

// A browser names every context "WebKit WebGL" / "WebKit"; the renderer its page unmasks
// (WEBGL_debug_renderer_info) decides instead, so a browser that itself draws on the CPU
// gets the edge pass. Without the extension the masked strings stand (a GPU is assumed).
TEST(AntiAliasing, ABrowserIsJudgedByTheRendererItsPageUnmasks) {
    struct Case {
        const char* what;
        const char* unmaskedRenderer;
        const char* unmaskedVendor;
        int samples;
        bool edgePass;
        const char* judgedRenderer;
        const char* judgedVendor;
    };
    const Case cases[] = {
        {"headless chromium on SwiftShader",
         "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         "Google Inc. (Google)", 0, true,
         "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
         "Google Inc. (Google)"},
        {"a browser on Mesa's llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa", 0, true,
         "llvmpipe (LLVM 15.0.6, 256 bits)", "Mesa"},
        {"a browser on a GPU", "ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)",
         "Google Inc. (NVIDIA)", 4, false, "ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)",
         "Google Inc. (NVIDIA)"},
        {"no extension: the masked strings stand", "", "", 4, false, "WebKit WebGL", "WebKit"},
        {"only the vendor unmasked", "", "Google Inc. (Google)", 4, false, "WebKit WebGL", "Google Inc. (Google)"},
    };
    for (const Case& c : cases) {
        const RendererNames names = rendererNames("WebKit WebGL", "WebKit", c.unmaskedRenderer, c.unmaskedVendor);
        EXPECT_EQ(names.renderer, c.judgedRenderer) << c.what;
        EXPECT_EQ(names.vendor, c.judgedVendor) << c.what;
        const AntiAliasing aa = chooseAntiAliasing(names.renderer, names.vendor, 4, kChooseSamples);
        EXPECT_EQ(aa.samples, c.samples) << c.what;
        EXPECT_EQ(aa.edgePass, c.edgePass) << c.what;
    }
}
