/*
 * Turns widget descriptions into filled shapes, strokes and text on ImGui's foreground draw list,
 * without using ImGui's own widgets. beginFrame sets the window size and the canvas mapping and
 * fetches the list; endFrame drops the list and renders, so the draw calls do nothing outside that
 * pair. Most draw methods take canvas rects, convert them once through mapping_ and scale their
 * pixel sizes by mapping_.scale. Later shapes cover earlier ones, so each widget paints shadow
 * first and details last. The compound widgets build on drawButton and drawText, which do their
 * own mapping and so must be handed canvas units.
 */
#include "ui_draw.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <glm/common.hpp>

namespace tw::render {
namespace {

constexpr float kFontBakeSize = 64.0f;  // pixels; glyphs are scaled down from this size
constexpr float kMinTextShrink = 0.4f;  // best-fit never goes below this share of the asked size

// Mixes a quarter of the colour with three quarters of its luminance and takes a quarter off the
// alpha. The default orange (0.98, 0.67, 0.10) has luminance 0.70, so its red becomes 0.77 and its
// blue 0.55.
glm::vec4 greyedOut(glm::vec4 c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    glm::vec4 grey{l, l, l, c.a};
    glm::vec4 out = c * 0.25f + grey * 0.75f;
    out.a = c.a * 0.75f;
    return out;
}

ImVec2 v2(glm::vec2 p) { return {p.x, p.y}; }

// One laid-out line. The pointers look into the caller's text, which must outlive the line and is
// not null-terminated at `end`; width is in window pixels at the size it was measured with.
struct Line {
    const char* begin;
    const char* end;
    float width;
};

// Breaks text into lines at newlines and, when wrapping, at the given width.
std::vector<Line> layoutLines(ImFont* font, float size, std::string_view text, float wrapWidth) {
    std::vector<Line> lines;
    // The word-wrap call takes a scale relative to the baked size, while the measuring call
    // further down takes the size in pixels.
    const float scale = size / font->FontSize;
    const char* s = text.data();
    const char* end = text.data() + text.size();
    // `<=` rather than `<`, so that a text ending in a newline still gets its last, empty line;
    // the break below ends the loop.
    while (s <= end) {
        const char* lineEnd = std::find(s, end, '\n');
        if (wrapWidth > 0) {
            const char* wrapAt = font->CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
            // A wrap position at s itself would leave an empty line and no progress, so the line
            // then runs on unbroken to its newline or the end.
            if (wrapAt > s && wrapAt < lineEnd) lineEnd = wrapAt;
        }
        // Spaces at the end are left out of the width, otherwise centred and right-aligned lines
        // would sit too far left.
        const char* trimmed = lineEnd;
        while (trimmed > s && trimmed[-1] == ' ') --trimmed;
        float width = font->CalcTextSizeA(size, 1e9f, 0.0f, s, trimmed).x;
        lines.push_back({s, trimmed, width});
        if (lineEnd >= end) break;
        s = lineEnd;
        while (s < end && *s == ' ') ++s;  // a wrapped line starts at its next word
        // Steps over the newline that ended this line. When a wrap falls just before a newline,
        // this also swallows it, so no blank line appears between the two. Spaces after a newline
        // are kept as indentation.
        if (s < end && *s == '\n') ++s;
    }
    return lines;
}

}  // namespace

ImU32 packColour(glm::vec4 c, float brightness) {
    // Clamped after the brightness is applied, so a brightened channel saturates instead of
    // spilling into its neighbour: 0.98 at brightness 1.12 gives 255. Alpha is not scaled by
    // brightness.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(channel(c.r * brightness), channel(c.g * brightness), channel(c.b * brightness), channel(c.a));
}

UiPainter::UiPainter() {
    // ImGui works on one global current context. The caller's is put back at the end of the
    // constructor; with none before, this painter's stays current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own state is persisted
    io.LogFilename = nullptr;
    if (previous) ImGui::SetCurrentContext(previous);
}

// The context owns the font atlas and the draw lists, so font_ and list_ are dead once it is gone.
UiPainter::~UiPainter() { ImGui::DestroyContext(context_); }

std::vector<std::string> UiPainter::systemFontCandidates() {
    return {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    };
}

// Call this between frames: ImGui locks the atlas from NewFrame until the frame ends.
void UiPainter::loadFonts(const std::vector<std::string>& candidates) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // Clearing frees the fonts font_ may point at, so the pointer is reset along with it.
    io.Fonts->Clear();
    font_ = nullptr;
    for (const std::string& path : candidates) {
        // With an error code the check reports trouble as false instead of throwing, and the path
        // is skipped. A file that exists but fails to load also moves on to the next candidate.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        font_ = io.Fonts->AddFontFromFileTTF(path.c_str(), kFontBakeSize);
        if (font_) break;
    }
    if (!font_) {
        ImFontConfig config;
        config.SizePixels = kFontBakeSize;
        font_ = io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
}

void UiPainter::beginFrame(float windowWidth, float windowHeight, float deltaSeconds) {
    ImGui::SetCurrentContext(context_);
    // ImGui needs a font to start a frame, so without an earlier loadFonts call the built-in one
    // is loaded here.
    if (!font_) loadFonts({});
    ImGuiIO& io = ImGui::GetIO();
    // At least 1 × 1, so a minimised window does not hand a zero size to the mapping.
    io.DisplaySize = ImVec2(std::max(1.0f, windowWidth), std::max(1.0f, windowHeight));
    // ImGui expects time to move forward between frames; a zero or negative step counts as a
    // sixtieth of a second.
    io.DeltaTime = deltaSeconds > 0 ? deltaSeconds : 1.0f / 60.0f;
    mapping_ = CanvasMapping::forWindow(io.DisplaySize.x, io.DisplaySize.y);
    ImGui::NewFrame();
    // Fetched after NewFrame, which resets this list for the new frame.
    list_ = ImGui::GetForegroundDrawList();
}

ImDrawData* UiPainter::endFrame() {
    ImGui::SetCurrentContext(context_);
    // From here until the next beginFrame the draw methods see no list and return.
    list_ = nullptr;
    ImGui::Render();
    return ImGui::GetDrawData();
}

void UiPainter::addRoundedGradient(ImVec2 a, ImVec2 b, ImU32 top, ImU32 bottom, float rounding) {
    // Body in the lower colour, the upper half overlaid in the upper one: a cheap two-tone gloss.
    list_->AddRectFilled(a, b, bottom, rounding);
    // Only the top corners of the overlay are rounded, so it follows the body's outline above and
    // meets it in a straight edge halfway down. Needs a current list: the caller has to check.
    ImVec2 mid{b.x, a.y + (b.y - a.y) * 0.5f};
    list_->AddRectFilled(a, mid, top, rounding, ImDrawFlags_RoundCornersTop);
}

void UiPainter::drawPanelRect(const Rect& canvas, glm::vec4 fill, float rounding) {
    if (!list_) return;
    Rect r = mapping_.toWindow(canvas);
    float s = mapping_.scale;
    ImVec2 a{r.x, r.y}, b{r.x + r.w, r.y + r.h};
    // The shadow is the same shape 10 canvas pixels lower, and its strength follows the fill's
    // alpha so a fading panel takes its shadow along.
    list_->AddRectFilled({a.x, a.y + 10 * s}, {b.x, b.y + 10 * s}, IM_COL32(0, 0, 0, static_cast<int>(70 * fill.a)),
                         rounding * s);
    list_->AddRectFilled(a, b, packColour(fill), rounding * s);
    list_->AddRect(a, b, packColour({1, 1, 1, 0.35f * fill.a}), rounding * s, 0, 3 * s);
}

void UiPainter::drawImage(const Rect& canvas, glm::vec4 tint, float rounding) {
    if (!list_) return;
    Rect r = mapping_.toWindow(canvas);
    list_->AddRectFilled({r.x, r.y}, {r.x + r.w, r.y + r.h}, packColour(tint), rounding * mapping_.scale);
}

void UiPainter::drawWindowFill(glm::vec4 colour) {
    if (!list_) return;
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    list_->AddRectFilled({0, 0}, size, packColour(colour));
}

void UiPainter::drawButton(const Rect& canvas, std::string_view label, bool interactable, bool pressed,
                           const ButtonStyle& style) {
    if (!list_) return;
    Rect r = mapping_.toWindow(canvas);
    float s = mapping_.scale;
    glm::vec4 fill = interactable ? style.fill : greyedOut(style.fill);
    // Zero picks 30 % of the height. Both choices are in canvas pixels until the scale is applied.
    float rounding = (style.rounding > 0 ? style.rounding : canvas.h * 0.3f) * s;
    float lip = std::max(2.0f, canvas.h * 0.09f * s);  // the darker edge that reads as depth
    // A pressed face moves down by three quarters of the lip, so a quarter of the edge still shows
    // below it. Staying under a full lip also keeps the darker side, which starts one lip down,
    // from showing above the face.
    float sink = pressed && interactable ? lip * 0.75f : 0.0f;
    ImVec2 a{r.x, r.y + sink}, b{r.x + r.w, r.y + r.h - lip + sink};

    // Painted from back to front: soft shadow, darker side, two-tone face, outline. Only the face
    // and its outline move when pressed.
    list_->AddRectFilled({r.x, r.y + lip * 1.6f}, {r.x + r.w, r.y + r.h + lip * 0.6f},
                         IM_COL32(0, 0, 0, static_cast<int>(60 * fill.a)), rounding);
    list_->AddRectFilled({r.x, r.y + lip}, {r.x + r.w, r.y + r.h}, packColour(fill, 0.62f), rounding);
    float bright = pressed && interactable ? 0.85f : 1.0f;
    addRoundedGradient(a, b, packColour(fill, 1.12f * bright), packColour(fill, bright), rounding);
    list_->AddRect(a, b, packColour({0, 0, 0, 0.25f * fill.a}), rounding, 0, std::max(1.0f, 2.0f * s));

    if (label.empty()) return;
    TextStyle text;
    text.size = style.labelSize > 0 ? style.labelSize : canvas.h * 0.42f;
    text.colour = interactable ? style.label : glm::vec4{0.92f, 0.92f, 0.92f, 0.8f};
    text.wrap = false;
    // lip and sink are window pixels, so they are divided by the scale before going into a canvas
    // rect. The label thus moves with the face and is centred on it, not on the whole button.
    Rect labelRect{canvas.x + canvas.w * 0.06f, canvas.y + sink / s, canvas.w * 0.88f, canvas.h - lip / s};
    drawText(labelRect, label, text);
}

void UiPainter::drawLockedButton(const Rect& canvas, std::string_view label, const ButtonStyle& style) {
    if (!list_) return;
    // Passing interactable as false greys the fill, and the empty label leaves the face free for
    // the padlock.
    drawButton(canvas, "", false, false, style);
    const float lip = canvas.h * 0.09f;
    const Rect face{canvas.x, canvas.y, canvas.w, canvas.h - lip};
    // The padlock fills most of the face; the label moves out of its way.
    drawPadlock({face.x + face.w * 0.2f, face.y + face.h * 0.14f, face.w * 0.6f, face.h * 0.76f});
    if (label.empty()) return;
    TextStyle text;
    text.size = canvas.h * 0.24f;
    text.colour = {0.95f, 0.95f, 0.95f, 0.85f};
    text.h = HAlign::Left;
    text.v = VAlign::Top;
    text.wrap = false;
    // Drawn last, so the label stays on top where its rect overlaps the padlock.
    drawText({face.x + face.w * 0.1f, face.y + face.h * 0.06f, face.w * 0.4f, face.h * 0.3f}, label, text);
}

void UiPainter::drawPadlock(const Rect& canvas) {
    if (!list_) return;
    const Rect r = mapping_.toWindow(canvas);
    // The lock is 0.8 as wide as it is tall: a body in the lower 55 %, the shackle above it.
    const float height = std::min(r.h, r.w / 0.8f);
    const float width = height * 0.8f;
    const ImVec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float top = centre.y - height * 0.5f;
    const float bodyTop = top + height * 0.45f;
    const ImVec2 bodyA{centre.x - width * 0.5f, bodyTop}, bodyB{centre.x + width * 0.5f, top + height};
    const float shackleRadius = width * 0.3f;
    const float shackleThick = width * 0.13f;
    // Placed so that the outer edge of the stroke just touches the top. For a lock 100 tall the
    // radius is 24 and the stroke 10.4, so the centre lies 29.2 down.
    const float shackleCentreY = top + shackleRadius + shackleThick * 0.5f;
    const ImU32 steel = packColour({0.78f, 0.80f, 0.84f, 1});
    const ImU32 steelDark = packColour({0.35f, 0.37f, 0.42f, 1});
    const ImU32 brass = packColour({0.97f, 0.78f, 0.25f, 1});
    const ImU32 brassDark = packColour({0.62f, 0.45f, 0.10f, 1});
    const ImU32 shadow = IM_COL32(0, 0, 0, 90);
    const ImVec2 drop{height * 0.03f, height * 0.04f};

    // Strokes an arch: up the left leg, over a half circle, down the right leg. Window y grows
    // downward, so the angles from π to 2π pass over the top. The stroke also empties the path,
    // ready for the next call.
    auto shackle = [&](ImVec2 offset, ImU32 colour, float thick) {
        // The legs reach a little into the body, which is painted afterwards and hides their ends.
        const float legBottom = bodyTop + height * 0.05f;
        list_->PathLineTo({centre.x - shackleRadius + offset.x, legBottom + offset.y});
        list_->PathArcTo({centre.x + offset.x, shackleCentreY + offset.y}, shackleRadius, 3.14159265f,
                         2.0f * 3.14159265f, 20);
        list_->PathLineTo({centre.x + shackleRadius + offset.x, legBottom + offset.y});
        list_->PathStroke(colour, 0, thick);
    };
    shackle(drop, shadow, shackleThick);
    shackle({0, 0}, steelDark, shackleThick);
    // A thinner, lighter stroke shifted up and left leaves the dark one showing as the shaded
    // side.
    shackle({-shackleThick * 0.12f, -shackleThick * 0.12f}, steel, shackleThick * 0.6f);

    const float rounding = width * 0.14f;
    list_->AddRectFilled({bodyA.x + drop.x, bodyA.y + drop.y}, {bodyB.x + drop.x, bodyB.y + drop.y}, shadow, rounding);
    list_->AddRectFilled(bodyA, bodyB, brassDark, rounding);
    // Ends short of the dark body beneath it, which leaves a darker strip along the bottom.
    list_->AddRectFilled({bodyA.x, bodyA.y}, {bodyB.x, bodyB.y - height * 0.05f}, brass, rounding);
    list_->AddRectFilled({bodyA.x + width * 0.1f, bodyA.y + height * 0.05f},
                         {bodyB.x - width * 0.1f, bodyA.y + height * 0.1f}, packColour({1, 0.92f, 0.6f, 0.8f}),
                         height * 0.02f);  // the shine along the top
    list_->AddRect(bodyA, bodyB, brassDark, rounding, 0, std::max(1.0f, height * 0.025f));

    const ImVec2 hole{centre.x, bodyTop + (top + height - bodyTop) * 0.42f};
    const float holeRadius = width * 0.09f;
    const ImU32 holeColour = packColour({0.18f, 0.12f, 0.05f, 1});
    list_->AddCircleFilled(hole, holeRadius, holeColour, 16);
    list_->AddTriangleFilled({hole.x - holeRadius * 0.55f, hole.y}, {hole.x + holeRadius * 0.55f, hole.y},
                             {hole.x, hole.y + holeRadius * 2.6f}, holeColour);
}

void UiPainter::drawHoldButton(const Rect& canvas, std::string_view label, bool interactable, bool held,
                               const ButtonStyle& style) {
    ButtonStyle round = style;
    // Half the shorter side makes a square rect a circle and a longer one a capsule. It is set on
    // a copy, so the caller's style stays as it was.
    round.rounding = std::min(canvas.w, canvas.h) * 0.5f;
    drawButton(canvas, label, interactable, held, round);
    if (!style.keyHint.empty() && interactable) {
        TextStyle hint;
        hint.size = std::max(14.0f, canvas.h * 0.2f);
        hint.colour = {1.0f, 0.92f, 0.55f, 0.95f};
        hint.wrap = false;
        hint.h = HAlign::Left;
        // Moves the hint in from the rect's corner, which the rounding cuts away.
        const float inset = round.rounding * 0.45f;
        drawText({canvas.x + inset, canvas.y + canvas.h * 0.04f, canvas.w - 2 * inset, hint.size * 1.1f}, style.keyHint,
                 hint);
    }
    // The calls above check the list themselves; this check covers the direct drawing below.
    if (!held || !interactable || !list_) return;
    Rect r = mapping_.toWindow(canvas);
    float grow = 6.0f * mapping_.scale;
    // The halo's radius grows by the same amount as its rect, which keeps the gap to the button
    // even round the corners.
    list_->AddRect({r.x - grow, r.y - grow}, {r.x + r.w + grow, r.y + r.h + grow}, IM_COL32(255, 255, 255, 200),
                   round.rounding * mapping_.scale + grow, 0, 4.0f * mapping_.scale);
}

void UiPainter::drawSlider(const Rect& canvas, float value01, bool interactable, bool dragging, bool vertical) {
    if (!list_) return;
    Rect r = mapping_.toWindow(canvas);
    float s = mapping_.scale;
    // Clamping alone would let a NaN through to the knob's position, so values that are not finite
    // become 0 first.
    value01 = std::clamp(std::isfinite(value01) ? value01 : 0.0f, 0.0f, 1.0f);
    glm::vec4 fillColour = interactable ? glm::vec4{0.98f, 0.67f, 0.10f, 1} : greyedOut({0.98f, 0.67f, 0.10f, 1});
    glm::vec4 knobColour = interactable ? glm::vec4{1, 1, 1, 1} : glm::vec4{0.8f, 0.8f, 0.8f, 0.8f};

    float thickness = (vertical ? r.w : r.h) * 0.34f;
    // The track ends are drawn in by this radius, so the knob stays inside the rect at 0 and 1. In
    // a 400 × 50 window rect at x = 0 the radius is 22, the track runs from 22 to 378, and a value
    // of 0.25 puts the knob at 111.
    float knobRadius = (vertical ? r.w : r.h) * (dragging ? 0.5f : 0.44f);
    glm::vec2 from, to;  // track ends, window pixels
    if (vertical) {
        // Window y grows downward, so a vertical track starts at the rect's lower end.
        from = {r.x + r.w * 0.5f, r.y + r.h - knobRadius};
        to = {r.x + r.w * 0.5f, r.y + knobRadius};
    } else {
        from = {r.x + knobRadius, r.y + r.h * 0.5f};
        to = {r.x + r.w - knobRadius, r.y + r.h * 0.5f};
    }
    glm::vec2 knob = from + (to - from) * value01;
    glm::vec2 half = vertical ? glm::vec2{thickness * 0.5f, 0} : glm::vec2{0, thickness * 0.5f};
    glm::vec2 cap = vertical ? glm::vec2{0, thickness * 0.5f} : glm::vec2{thickness * 0.5f, 0};
    // Adds half the thickness across the track and again past both ends, so the round caps are
    // centred on p and q. The min and max are needed because a vertical track's start has the
    // larger y.
    auto bar = [&](glm::vec2 p, glm::vec2 q, ImU32 colour) {
        glm::vec2 lo = glm::min(p, q) - half - cap, hi = glm::max(p, q) + half + cap;
        list_->AddRectFilled(v2(lo), v2(hi), colour, thickness * 0.5f);
    };
    bar(from, to, IM_COL32(20, 24, 30, 170));
    bar(from, knob, packColour(fillColour));
    list_->AddCircleFilled(v2(knob + glm::vec2{0, 4 * s}), knobRadius, IM_COL32(0, 0, 0, 70), 32);
    list_->AddCircleFilled(v2(knob), knobRadius, packColour(knobColour), 32);
    list_->AddCircle(v2(knob), knobRadius, packColour(fillColour, 0.8f), 32, std::max(1.0f, 4.0f * s));
}

void UiPainter::drawStick(const Rect& canvas, glm::vec2 knob, bool interactable, bool held, glm::vec4 tint) {
    if (!list_) return;
    Rect r = mapping_.toWindow(canvas);
    float s = mapping_.scale;
    glm::vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    float ring = std::min(r.w, r.h) * 0.5f;
    glm::vec4 rim = interactable ? tint : greyedOut(tint);
    // Applied after greying, which lowers the alpha: the default tint's 0.25 drops to about 0.19
    // and is then raised to 0.45.
    rim.a = std::max(rim.a, held ? 0.7f : 0.45f);  // the ring stays visible over a bright sky
    // Base: a dark well with a light rim, so the stick reads over any part of the 3D view.
    list_->AddCircleFilled(v2(centre), ring, IM_COL32(20, 24, 30, held ? 120 : 90), 48);
    list_->AddCircle(v2(centre), ring, packColour(rim), 48, std::max(1.0f, 5.0f * s));

    glm::vec4 knobColour = interactable ? glm::vec4{1, 1, 1, held ? 0.95f : 0.8f} : glm::vec4{0.8f, 0.8f, 0.8f, 0.5f};
    float knobRadius = ring * (held ? 0.4f : 0.36f);
    // The knob is drawn where the caller puts it; keeping it within the ring is up to the caller.
    glm::vec2 k = mapping_.toWindow(knob);
    list_->AddCircleFilled(v2(k + glm::vec2{0, 5 * s}), knobRadius, IM_COL32(0, 0, 0, 70), 32);
    list_->AddCircleFilled(v2(k), knobRadius, packColour(knobColour), 32);
    list_->AddCircle(v2(k), knobRadius, IM_COL32(0, 0, 0, 60), 32, std::max(1.0f, 3.0f * s));
}

void UiPainter::drawEdgeArrow(glm::vec2 tip, float angle, glm::vec4 colour, std::string_view label) {
    if (!list_) return;
    const float s = mapping_.scale;
    const float length = 84.0f * s, width = 72.0f * s;
    // Angle 0 points right and π/2 points down, as window y grows downward. `across` is `along`
    // turned by a quarter, for the two base corners.
    const glm::vec2 along{std::cos(angle), std::sin(angle)}, across{-along.y, along.x};
    const glm::vec2 base = tip - along * length;
    const glm::vec2 a = base + across * (width * 0.5f), b = base - across * (width * 0.5f);
    const glm::vec2 lift{0.0f, 5.0f * s};
    list_->AddTriangleFilled(v2(tip + lift), v2(a + lift), v2(b + lift), IM_COL32(0, 0, 0, 90));
    list_->AddTriangleFilled(v2(tip), v2(a), v2(b), packColour(colour));
    list_->AddTriangle(v2(tip), v2(a), v2(b), IM_COL32(20, 24, 30, 200), std::max(1.5f, 4.0f * s));
    if (label.empty()) return;
    // The label sits behind the arrow, toward the screen's middle.
    const glm::vec2 centre = base - along * (50.0f * s);
    // tip is in window units but drawText takes a canvas rect, so the centre is converted back.
    // Subtracting half of 160 × 44 then gives the rect's corner.
    const glm::vec2 corner = mapping_.toCanvas(centre) - glm::vec2{80.0f, 22.0f};
    const Rect r{corner.x, corner.y, 160.0f, 44.0f};
    TextStyle style;
    style.size = 34.0f;
    style.wrap = false;
    drawText(r, label, style);
}

void UiPainter::drawText(const Rect& canvas, std::string_view text, const TextStyle& style) {
    if (!list_ || text.empty() || !font_) return;
    Rect r = mapping_.toWindow(canvas);
    float size = std::max(1.0f, style.size * mapping_.scale);
    const float minSize = size * kMinTextShrink;
    std::vector<Line> lines;
    // Best fit: shrink until the text fits the rect, as a game label would.
    for (;;) {
        // Laid out anew at each size, since smaller text wraps at other words. A wrap width of 0
        // turns wrapping off.
        lines = layoutLines(font_, size, text, style.wrap ? r.w : 0.0f);
        float widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        bool fits = widest <= r.w + 0.5f && size * static_cast<float>(lines.size()) <= r.h + 0.5f;
        // Stops before a step would pass the floor. Ten steps of 0.92 leave about 0.43 of the
        // asked size and an eleventh would fall just under 0.4, so text that still does not fit is
        // drawn at 0.43 and runs over the rect.
        if (fits || size * 0.92f < minSize) break;
        size *= 0.92f;
    }
    float lineHeight = size;
    float total = lineHeight * static_cast<float>(lines.size());
    float y = r.y;
    // When the lines are taller than the rect the difference is negative, and the block sticks out
    // equally above and below.
    if (style.v == VAlign::Middle) y += (r.h - total) * 0.5f;
    if (style.v == VAlign::Bottom) y += r.h - total;
    ImU32 colour = packColour(style.colour);
    ImU32 shadow = IM_COL32(0, 0, 0, static_cast<int>(140 * style.colour.a));
    float shadowOffset = std::max(1.0f, size * 0.06f);
    for (const Line& line : lines) {
        float x = r.x;
        if (style.h == HAlign::Centre) x += (r.w - line.width) * 0.5f;
        if (style.h == HAlign::Right) x += r.w - line.width;
        // The shadow goes under its own line first, shifted about 6 % of the text size down and
        // half that to the right.
        if (style.shadow)
            list_->AddText(font_, size, {x + shadowOffset * 0.5f, y + shadowOffset}, shadow, line.begin, line.end);
        list_->AddText(font_, size, {x, y}, colour, line.begin, line.end);
        y += lineHeight;
    }
}

}  // namespace tw::render
