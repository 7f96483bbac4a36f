#include "desktop_frontend.h"

#include "edge_arrow.h"

#include <fstream>

#include "app/focus_pause.h"
#include "desktop_services.h"
#include "gl_loader.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/slider.h"
#include "scene_ui_draw.h"
#include "screenshot.h"

#ifdef __EMSCRIPTEN__
// web/library_trackworks.js: the browser's unmasked renderer (which 0) or vendor (which 1)
// into `out`; 0 where the page does not offer them.
extern "C" int tw_web_gl_unmasked(int which, char* out, int size);
#endif

namespace tw::render {
namespace {

// What the page says draws underneath a WebGL context ("" off the web, or where the browser
// keeps it to itself).
std::string unmaskedGlString(int which) {
#ifdef __EMSCRIPTEN__
    char text[256] = {};
    if (tw_web_gl_unmasked(which, text, static_cast<int>(sizeof text)) != 0) return text;
#else
    (void)which;
#endif
    return {};
}

// Portrait: the game is played on its side; the note covers everything until the phone turns.
void drawTurnThePhone(UiPainter& ui, const ScreenShape& screen) {
    ui.drawWindowFill({0.03f, 0.05f, 0.10f, 0.94f});
    const float w = screen.canvas.x * 0.8f;
    const Rect box{(screen.canvas.x - w) * 0.5f, screen.canvas.y * 0.5f - 260.0f, w, 520.0f};
    ui.drawPanelRect(box, {0.12f, 0.20f, 0.36f, 1.0f}, 36);
    TextStyle title;
    title.size = 110;
    ui.drawText({box.x + 40, box.y + 60, box.w - 80, 160}, "Turn your phone", title);
    TextStyle body;
    body.size = 60;
    body.colour = {0.9f, 0.92f, 0.96f, 1};
    ui.drawText({box.x + 40, box.y + 260, box.w - 80, 200}, "Trackworks is played sideways. The game is paused.", body);
}

// Tries desktop GL 3.3 core first; GL ES 3.0 runs the same shaders on machines without it.
SDL_GLContext createContext(SDL_Window* window, ShaderDialect& dialect) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    if (SDL_GLContext c = SDL_GL_CreateContext(window)) {
        dialect = ShaderDialect::Desktop330;
        return c;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    dialect = ShaderDialect::Es300;
    return SDL_GL_CreateContext(window);
}

}  // namespace

DesktopFrontEnd::~DesktopFrontEnd() {
    audioDevice_.close();  // the audio thread stops before the mixer goes
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.shutdown();
        if (ui_) {
            ImGui::SetCurrentContext(ui_->context());
            uiRenderer_.shutdown();
        }
        SDL_GL_DeleteContext(context_);
    }
    ui_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

double DesktopFrontEnd::realNow() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool DesktopFrontEnd::open(const FrontEndOptions& options, std::string* error) {
    options_ = options;
    clockStart_ = SDL_GetPerformanceCounter();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // kept, and filtered out by the router
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the mouse stays the mouse
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window itself is never multisampled: the scene is drawn into pictures of its own
    // (multisampled there when chosen) and only copied to the window, under the UI.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow("Trackworks", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        if (error) *error = std::string("window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    context_ = createContext(window_, dialect_);
    if (!context_) {
        if (error) *error = std::string("OpenGL 3.3 / ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);  // vsync where the driver has it
    if (!gl::load(error)) return false;
    chooseAntiAliasingHere();  // first: the renderer builds its shaders for the rasteriser it has
    if (!renderer_.init(dialect_, error, options.shadowMapSize)) return false;

    ui_ = std::make_unique<UiPainter>();
    ui_->loadFonts(options.fontFiles.empty() ? UiPainter::systemFontCandidates() : options.fontFiles);
    ImGui::SetCurrentContext(ui_->context());
    if (!uiRenderer_.init(dialect_, error)) return false;

    std::vector<std::string> problems;
    clips_.loadFolder((options.contentDir / "sounds").string(), &problems);
    for (const std::string& p : problems) engine_.log().line("audio: " + p);
    std::string audioError;
    if (!audioDevice_.open(mixer_, &audioError)) engine_.log().line("audio: no sound device (" + audioError + ")");

    overlay_ = std::make_unique<ServiceOverlay>(*engine_.services().ads, consent_);
    overlay_->watchPrefs(&engine_.prefs());
    return true;
}

void DesktopFrontEnd::setConsentTool(DesktopConsentTool* consent) {
    consent_ = consent;
    overlay_ = std::make_unique<ServiceOverlay>(*engine_.services().ads, consent_);
    overlay_->watchPrefs(&engine_.prefs());
}

void DesktopFrontEnd::chooseAntiAliasingHere() {
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(gl::GetString(name));
        return std::string(s ? s : "?");
    };
    const std::string renderer = text(GL_RENDERER), vendor = text(GL_VENDOR);
    const std::string unmaskedRenderer = unmaskedGlString(0), unmaskedVendor = unmaskedGlString(1);
    const RendererNames names = rendererNames(renderer, vendor, unmaskedRenderer, unmaskedVendor);
    GLint maxSamples = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    while (gl::GetError() != GL_NO_ERROR) {
    }
    AntiAliasing aa = chooseAntiAliasing(names.renderer, names.vendor, maxSamples, options_.msaaSamples);
    if (!options_.smoothEdges && aa.samples == 0) aa = {0, false, "edge smoothing off"};
    renderer_.setAntiAliasing(aa.samples, aa.edgePass);
    renderer_.setSoftwareRasterizer(!options_.gpuShaders && isSoftwareRenderer(names.renderer, names.vendor),
                                    options_.flushTriangles);
    const std::string unmasked = unmaskedRenderer.empty() && unmaskedVendor.empty()
                                     ? ""
                                     : "; unmasked: " + names.renderer + " (" + names.vendor + ")";
    engine_.log().line("gl: " + text(GL_VERSION) + ", " + renderer + " (" + vendor + ")" + unmasked +
                       "; anti-aliasing: " + aa.describe());
}

glm::vec2 DesktopFrontEnd::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void DesktopFrontEnd::toggleFullscreen() {
    const bool on = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopFrontEnd::focusLost() {
    // Every held control lets go, and a running level pauses (a paused one stays as it is).
    pointers_.releaseAll(engine_.ui());
    keys_.releaseAll();
    pauseOnFocusLoss(engine_);
}

void DesktopFrontEnd::handleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    if (key.type == SDL_KEYUP) {
        keys_.keyUp(code);
        return;
    }
    if (code == SDLK_F11 && !key.repeat) return toggleFullscreen();
    if (code == SDLK_F12 && !key.repeat) {
        auto file = options_.dataDir / ("screenshot-" + std::to_string(++screenshotsTaken_) + ".png");
        std::string error;
        if (screenshot(file, &error)) engine_.log().line("screenshot: " + file.string());
        else engine_.log().error("screenshot: " + error);
        return;
    }
    if (overlay_ && overlay_->modal()) {
        // Only the card's own way out: Escape or Enter once it may close.
        if ((code == SDLK_ESCAPE || code == SDLK_RETURN) && !key.repeat)
            overlay_->closeInterstitial(engine_.time().realTime);
        return;
    }
    if (Scene* scene = engine_.activeScene()) keys_.keyDown(code, key.repeat != 0, *scene);
}

void DesktopFrontEnd::layOut(Scene* scene) {
    const glm::vec2 win = windowSize();
    if (win.x <= 0 || win.y <= 0) return;
    // Touch targets are sized in millimetres of this screen; the display's density is in
    // pixels, the layout in window points.
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
    int fbw = 0, fbh = 0;
    SDL_GL_GetDrawableSize(window_, &fbw, &fbh);
    const float pixelsPerPoint = fbw > 0 ? static_cast<float>(fbw) / win.x : 1.0f;
    screen_ = shapeForWindow(win, dpi / 25.4f / pixelsPerPoint, options_.safeArea);
    if (overlay_) {
        overlay_->setScreen(screen_);
        for (const Rect& strip : {ServiceOverlay::kBannerTopLeft, ServiceOverlay::kBannerTopRight}) {
            const Rect r = overlay_->at(strip);
            screen_.keepClear.push_back({r.x, r.y, r.w, r.h});
        }
    }
    screen_.controlScale = engine_.services().controls.scale;
    screen_.mirrorControls = engine_.services().controls.mirrored;
    if (scene) layOutScene(*scene, screen_);
    const bool portrait = win.y > win.x;
    if (portrait && !portrait_) focusLost();  // a level turned on its side waits, paused
    portrait_ = portrait;
}

bool DesktopFrontEnd::pollEvents() {
    layOut(engine_.activeScene());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: closeRequested_ = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    focusLost();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: handleKey(e.key); break;
            default: pointers_.handle(e, windowSize(), engine_.ui(), overlay_.get(), engine_.time().realTime); break;
        }
    }
    return !closeRequested_;
}

void DesktopFrontEnd::renderFrame(Scene* scene) {
    SDL_GL_MakeCurrent(window_, context_);
    int fbw = 0, fbh = 0;
    SDL_GL_GetDrawableSize(window_, &fbw, &fbh);
    const glm::vec2 win = windowSize();
    if (fbw <= 0 || fbh <= 0 || win.x <= 0 || win.y <= 0) return;  // minimised

    FrameDesc frame;
    // Game time moves the window's effects on; a redraw of the same frame (a screenshot) does not.
    const double gameTime = engine_.time().time;
    const float dt = static_cast<float>(std::max(0.0, gameTime - lastGameTime_));
    lastGameTime_ = gameTime;
    view_.collect(scene, static_cast<float>(fbw) / static_cast<float>(fbh), dt, gameTime, snapshot_);
    frame.camera = snapshot_.camera;
    frame.items = snapshot_.items;
    frame.particles = snapshot_.particles;
    frame.terrains = snapshot_.terrains;
    frame.environment.flash = snapshot_.flash;
    frame.environment.drawGround = snapshot_.terrains.empty();  // a terrain is the ground
    frame.environment.time = static_cast<float>(std::fmod(engine_.time().realTime, 3600.0));
    frame.viewportWidth = fbw;
    frame.viewportHeight = fbh;
    // The UI is laid out and built while the rasteriser shades the scene; it is drawn over the
    // picture once that is on the screen.
    const ImDrawData* ui = nullptr;
    renderer_.draw(frame, [&]() {
        layOut(scene);
        const double now = realNow();
        ui_->beginFrame(win.x, win.y, static_cast<float>(std::max(1e-3, now - lastDrawAt_)));
        drawEdgeArrows(win);
        if (scene) drawSceneWidgets(*scene, *ui_);
        if (overlay_) overlay_->draw(*ui_, engine_.time().realTime);
        if (portrait_) drawTurnThePhone(*ui_, screen_);
        ui = ui_->endFrame();
    });
    if (renderer_.msaaFellBack() && !msaaFallBackLogged_) {
        msaaFallBackLogged_ = true;
        engine_.log().line("gl: no multisampled picture at this size; anti-aliasing: edge pass");
    }
    uiRenderer_.render(ui, fbw, fbh);
}

void DesktopFrontEnd::drawEdgeArrows(glm::vec2 window) {
    // Under the controls, over the 3D view: a marker out of view is pointed at from the edge.
    if (snapshot_.arrows.empty()) return;
    const glm::mat4 viewProjection = snapshot_.camera.projection * snapshot_.camera.view;
    const glm::vec3 eye = glm::vec3(glm::inverse(snapshot_.camera.view)[3]);
    const float margin = 90.0f * ui_->mapping().scale;
    for (const ArrowMark& mark : snapshot_.arrows) {
        const std::optional<EdgeArrowSpot> spot = edgeArrowSpot(viewProjection, mark.point, window, margin);
        if (!spot) continue;
        const int metres = static_cast<int>(std::lround(glm::distance(eye, mark.point)));
        ui_->drawEdgeArrow(spot->at, spot->angle, mark.colour, std::to_string(metres) + " m");
    }
}

void DesktopFrontEnd::draw(Scene& scene) {
    const double now = realNow();
    // The overlay runs on the engine's real clock: wall time when playing, 1/60 s a frame when scripted.
    if (overlay_) overlay_->update(engine_.time().realTime);
    audio_.sync(&scene, engine_.services().audio);
    if (!drawing_) return;
    if (drawOnlyScreenshots_) {
        const double gameTime = engine_.time().time;
        view_.collect(&scene, 16.0f / 9.0f, static_cast<float>(std::max(0.0, gameTime - lastGameTime_)), gameTime,
                      snapshot_);
        lastGameTime_ = gameTime;
        ++framesDrawn_;
        return;
    }
    renderFrame(&scene);
    lastDrawAt_ = now;
    SDL_GL_SwapWindow(window_);
    if (!options_.uiDumpFile.empty() && framesDrawn_ % 10 == 0) writeUiDump(scene);
    ++framesDrawn_;
}

void DesktopFrontEnd::sceneUnloaded() {
    audio_.stopAll();
    view_.forget();  // the next scene's parts may reuse these addresses
}

bool DesktopFrontEnd::screenshot(const std::filesystem::path& file, std::string* error) {
    renderFrame(engine_.activeScene());
    int fbw = 0, fbh = 0;
    SDL_GL_GetDrawableSize(window_, &fbw, &fbh);
    return savePng(file.string(), readFramebuffer(fbw, fbh), error);
}

void DesktopFrontEnd::writeUiDump(Scene& scene) {
    // One line per active control: kind, name, centre and size in window points, interactable.
    const glm::vec2 win = windowSize();
    const CanvasMapping m = CanvasMapping::forWindow(win.x, win.y);
    auto temp = options_.uiDumpFile;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << "scene " << scene.name() << " frame " << framesDrawn_ << " modal " << (overlay_ && overlay_->modal())
            << "\n";
        // What no control may sit under: the safe area's edges and the banner strips on show.
        const Rect safe =
            m.toWindow(Rect{screen_.safe.x, screen_.safe.y, screen_.canvas.x - screen_.safe.x - screen_.safe.z,
                            screen_.canvas.y - screen_.safe.y - screen_.safe.w});
        out << "safe\t" << safe.x << '\t' << safe.y << '\t' << safe.w << '\t' << safe.h << '\n';
        auto banner = [&](const char* name, const Rect& design) {
            const Rect r = m.toWindow(overlay_->at(design));
            out << "banner\t" << name << '\t' << r.x << '\t' << r.y << '\t' << r.w << '\t' << r.h << '\n';
        };
        if (overlay_ && engine_.services().ads->topLeftShown()) banner("top-left", ServiceOverlay::kBannerTopLeft);
        if (overlay_ && engine_.services().ads->topRightShown()) banner("top-right", ServiceOverlay::kBannerTopRight);
        // A slider's line ends with its value (a crane joint's angle, say).
        auto control = [&](const char* kind, const std::string& path, const Rect& canvas, bool interactable,
                           const Slider* slider = nullptr) {
            const Rect r = m.toWindow(canvas);
            out << kind << '\t' << path << '\t' << static_cast<int>(r.x + r.w / 2) << '\t'
                << static_cast<int>(r.y + r.h / 2) << '\t' << static_cast<int>(r.w) << '\t' << static_cast<int>(r.h)
                << '\t' << (interactable ? 1 : 0);
            if (slider) out << '\t' << slider->value();
            out << '\n';
        };
        scene.forEachObject([&](Object& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.components()) {
                const auto* w = dynamic_cast<const Widget*>(c.get());
                if (!w || !w->isActiveAndEnabled() || !w->handlesPointer()) continue;
                const char* kind = dynamic_cast<const Button*>(w)       ? "button"
                                   : dynamic_cast<const HoldButton*>(w) ? "hold"
                                   : dynamic_cast<const Slider*>(w)     ? "slider"
                                                                        : "widget";
                const glm::vec4 r = w->placed();
                control(kind, o.path(), Rect{r.x, r.y, r.z, r.w}, w->interactable, dynamic_cast<const Slider*>(w));
            }
        });
        if (overlay_ && overlay_->interstitialShown())
            control("button", "Ad/Close", overlay_->mid(ServiceOverlay::kCardClose),
                    overlay_->interstitialClosable(engine_.time().realTime));
        if (consent_ && consent_->formVisible() && overlay_)
            control("button", "Consent/Allow", overlay_->mid(ServiceOverlay::kConsentAllow), true);
    }
    std::error_code ec;
    std::filesystem::rename(temp, options_.uiDumpFile, ec);
}

}  // namespace tw::render
