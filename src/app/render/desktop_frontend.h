// desktop_frontend.h — the game in a window: draws the scene and its UI, routes mouse, touch and
// keys to the UI layer, plays audio sources, shows house ads, and takes screenshots.
#pragma once

#include <cstdint>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>
#include "platform/ui/screen_layout.h"

#include <SDL.h>

#include "anti_aliasing.h"
#include "audio_bridge.h"
#include "audio_mixer.h"
#include "gl_renderer.h"
#include "imgui_gl_renderer.h"
#include "key_controls.h"
#include "platform/core/engine.h"
#include "pointer_router.h"
#include "scene_view.h"
#include "service_overlay.h"
#include "ui_draw.h"

class DesktopConsentTool;

namespace tw::render {

struct FrontEndOptions {
    int width = 1280, height = 720;  // window size in points
    bool fullscreen = false;
    std::filesystem::path contentDir;    // sounds come from contentDir/sounds
    std::filesystem::path dataDir;       // F12 screenshots go here
    std::filesystem::path uiDumpFile;    // when set, the active widgets' window rects (for e2e input)
    std::vector<std::string> fontFiles;  // the UI font, first readable one; empty: the system's
    // Samples per pixel of the scene's picture. kChooseSamples: multisampled on a GPU, the edge
    // pass on a software rasteriser (where each sample is CPU work); 0 or 1: the edge pass;
    // more: that many samples wherever the context has them. smoothEdges off: no edge pass.
    int msaaSamples = kChooseSamples;
    bool smoothEdges = true;
    // The shaders and passes a GPU gets, even where the rasteriser is software: the tests run on
    // one, and this is how they build and draw with what a phone or a desktop GPU runs.
    bool gpuShaders = false;
    int shadowMapSize = 2048;  // the sun's shadow map side, texels; 0: no shadows
    long flushTriangles = 0;   // a software rasteriser's triangles at a time; 0: the renderer's own
    glm::vec4 safeArea{0.0f};  // window points kept clear: left, top, right, bottom
};

// An engine system: the engine calls draw() at its draw step, once a frame.
class DesktopFrontEnd : public EngineSystem {
public:
    explicit DesktopFrontEnd(Engine& engine) : engine_(engine) {}
    ~DesktopFrontEnd() override;

    // Opens the window (GL 3.3 core, else ES 3.0), the UI painter and the audio device.
    // Needs SDL_Init(VIDEO | AUDIO | EVENTS). Audio failing only leaves the game silent.
    bool open(const FrontEndOptions& options, std::string* error);
    void setConsentTool(DesktopConsentTool* consent);

    // Handles every pending SDL event; returns false once the window was asked to close.
    bool pollEvents();
    bool closeRequested() const { return closeRequested_; }

    void draw(Scene& scene) override;
    // Off: frames run (sound, house ads) without being drawn, for a run no one can watch until
    // it ends (a scripted run inside the browser's one callback). Screenshots still draw.
    void setDrawing(bool on) { drawing_ = on; }
    void sceneUnloaded() override;

    // Draws the current state again and saves it (the scenario's `screenshot NAME`).
    bool screenshot(const std::filesystem::path& file, std::string* error);
    void toggleFullscreen();
    SDL_Window* window() const { return window_; }
    double realNow() const;  // real seconds since the front end opened

    ServiceOverlay* overlay() { return overlay_.get(); }
    const RenderStats& renderStats() const { return renderer_.stats(); }
    void forgetLastPicture() { renderer_.forgetLastPicture(); }
    std::size_t liveParticles() const { return view_.particles().size(); }
    // Draws the frame for the scene without presenting it (benchmarks, screenshots).
    void renderFrame(Scene* scene);
    // Frames keep the moving parts and effects up to date but draw nothing; screenshots still
    // draw (the gallery's long runs on a software renderer).
    void setDrawOnlyScreenshots(bool on) { drawOnlyScreenshots_ = on; }

private:
    // Places the scene's widgets and the overlay for the window's shape, density and safe
    // area; in portrait, pauses a running level (once, on turning) and asks to turn the phone.
    void layOut(Scene* scene);
    // Chooses multisampling or the edge pass for this context and logs the context with it.
    void chooseAntiAliasingHere();
    bool msaaFallBackLogged_ = false;
    ScreenShape screen_;
    bool portrait_ = false;
    void focusLost();
    void handleKey(const SDL_KeyboardEvent& key);
    void writeUiDump(Scene& scene);
    void drawEdgeArrows(glm::vec2 window);
    glm::vec2 windowSize() const;

    Engine& engine_;
    FrontEndOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    ShaderDialect dialect_ = ShaderDialect::Desktop330;
    GlRenderer renderer_;
    std::unique_ptr<UiPainter> ui_;
    ImGuiGlRenderer uiRenderer_;
    Mixer mixer_;
    ClipLibrary clips_;
    AudioDevice audioDevice_;
    AudioBridge audio_{mixer_, clips_, &engine_.log()};
    std::unique_ptr<ServiceOverlay> overlay_;
    DesktopConsentTool* consent_ = nullptr;
    PointerRouter pointers_;
    KeyControls keys_;
    SceneView view_;
    SceneSnapshot snapshot_;
    double lastGameTime_ = 0.0;
    bool drawOnlyScreenshots_ = false;
    std::uint64_t clockStart_ = 0;
    double lastDrawAt_ = 0;
    bool closeRequested_ = false;
    bool drawing_ = true;
    int screenshotsTaken_ = 0;
    long framesDrawn_ = 0;
};

}  // namespace tw::render
