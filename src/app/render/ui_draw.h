// ui_draw.h — paints widgets (panels, buttons, sliders, sticks, text) into Dear ImGui draw lists
// at rects given on the 1920×1080 canvas. Drawing only: input is routed elsewhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "canvas_mapping.h"

namespace tw::render {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 40.0f;  // canvas pixels; shrunk to fit the rect when the text is too long
    glm::vec4 colour{1.0f};
    HAlign h = HAlign::Centre;
    VAlign v = VAlign::Middle;
    bool wrap = true;    // break lines at the rect's width
    bool shadow = true;  // a dark drop shadow keeps text readable over the 3D view
};

struct ButtonStyle {
    glm::vec4 fill{0.98f, 0.67f, 0.10f, 1.0f};  // construction orange
    glm::vec4 label{1.0f};
    float labelSize = 0.0f;    // canvas pixels; 0 picks one from the rect's height
    float rounding = 0.0f;     // canvas pixels; 0 picks one from the rect's height
    std::string_view keyHint;  // a hold button's key, drawn small in its top corner
};

class UiPainter {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Loads the first font file that exists, else ImGui's built-in font; builds the atlas.
    void loadFonts(const std::vector<std::string>& candidates);
    // Fonts commonly present on desktop Linux; the built-in font is the fallback.
    static std::vector<std::string> systemFontCandidates();

    // Starts a UI frame for a window of that size (points; the canvas is letterboxed in it).
    void beginFrame(float windowWidth, float windowHeight, float deltaSeconds);
    // Finishes the frame; the result is valid until the next beginFrame.
    ImDrawData* endFrame();

    void drawPanelRect(const Rect& canvas, glm::vec4 fill, float rounding = 28.0f);
    void drawImage(const Rect& canvas, glm::vec4 tint, float rounding = 0.0f);
    // Covers the whole window, bars included (modal cards dim everything).
    void drawWindowFill(glm::vec4 colour);
    void drawButton(const Rect& canvas, std::string_view label, bool interactable, bool pressed,
                    const ButtonStyle& style = {});
    // A button that cannot be pressed yet: the greyed face with a padlock across it and the
    // label small in its top-left corner.
    void drawLockedButton(const Rect& canvas, std::string_view label, const ButtonStyle& style = {});
    // A padlock centred in the rect, as large as fits (shackle, body, keyhole).
    void drawPadlock(const Rect& canvas);
    // A round push-and-hold pad; `held` while a finger is on it.
    void drawHoldButton(const Rect& canvas, std::string_view label, bool interactable, bool held,
                        const ButtonStyle& style = {});
    // value01 is the knob's position along the track, 0..1 from left (or bottom when vertical).
    void drawSlider(const Rect& canvas, float value01, bool interactable, bool dragging, bool vertical = false);
    void drawText(const Rect& canvas, std::string_view text, const TextStyle& style = {});
    // An on-screen stick: a ring filling the rect and a knob centred at `knob` (canvas pixels).
    void drawStick(const Rect& canvas, glm::vec2 knob, bool interactable, bool held, glm::vec4 tint = {1, 1, 1, 0.25f});

    // An arrow whose tip is at `tip` (window points) pointing along `angle` (radians, window
    // axes), with a short label (a distance) behind it.
    void drawEdgeArrow(glm::vec2 tip, float angle, glm::vec4 colour, std::string_view label);

    const CanvasMapping& mapping() const { return mapping_; }
    ImGuiContext* context() const { return context_; }
    ImDrawList* drawList() const { return list_; }

private:
    void addRoundedGradient(ImVec2 a, ImVec2 b, ImU32 top, ImU32 bottom, float rounding);

    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;
    CanvasMapping mapping_;
    ImDrawList* list_ = nullptr;  // the foreground list of the current frame
};

// Packs an RGBA colour (0..1) for ImGui, optionally scaling its brightness.
ImU32 packColour(glm::vec4 c, float brightness = 1.0f);

}  // namespace tw::render
