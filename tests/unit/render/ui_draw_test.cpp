/*
 * Tests the painter through the vertices it leaves in the ImGui draw list, so positions and
 * colours are checked without rendering a pixel. Each case begins a frame, draws one widget, reads
 * the list and only then ends the frame. Bounds show where a widget landed, and vertex colours and
 * counts show how its states differ.
 */
#include <gtest/gtest.h>

#include <glm/common.hpp>

#include "ui_draw.h"

using namespace tw::render;

namespace {

// Every vertex the painter emitted, as a window-space bounding box.
Rect drawnBounds(const UiPainter& ui) {
    const ImDrawList* list = ui.drawList();
    // Starts inside out so the first vertex sets both corners. With no vertices the result keeps a
    // width of about -2e9, which callers have to rule out themselves.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (const ImDrawVert& v : list->VtxBuffer) {
        lo = glm::min(lo, glm::vec2{v.pos.x, v.pos.y});
        hi = glm::max(hi, glm::vec2{v.pos.x, v.pos.y});
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class UiPainterTest : public ::testing::Test {
protected:
    void SetUp() override { ui.loadFonts({}); }  // the built-in font: the same on every machine
    UiPainter ui;
};

}  // namespace

TEST_F(UiPainterTest, WidgetsLandAtTheirScaledRectsInAWideWindow) {
    struct Case {
        const char* what;
        void (*draw)(UiPainter&, const Rect&);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Case.
    const Case cases[] = {
        {"panel",
         [](UiPainter& u, const Rect& r) {
             u.drawPanelRect(r, {0.1f, 0.2f, 0.3f, 1});
         }},
        {"button", [](UiPainter& u, const Rect& r) { u.drawButton(r, "PLAY", true, false); }},
        {"slider", [](UiPainter& u, const Rect& r) { u.drawSlider(r, 0.7f, true, true); }},
        {"stick",
         [](UiPainter& u, const Rect& r) {
             u.drawStick(r, {r.x + r.w / 2, r.y + r.h / 2}, true, true);
         }},
        {"text",
         [](UiPainter& u, const Rect& r) {
             u.drawText(r, "A long instruction that has to wrap onto several lines to fit in here", {60});
         }},
    };
    const Rect canvas{1500, 800, 300, 120};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.beginFrame(2560, 1080, 1.0f / 60.0f);  // scale 1: the canvas is the window
        c.draw(ui, canvas);
        Rect window = ui.mapping().toWindow(canvas);
        // The extra width must not shift the canvas: a 1920-wide one centred in this window would
        // put the rect at 1820 instead.
        EXPECT_FLOAT_EQ(window.x, 1500.0f);
        Rect drawn = drawnBounds(ui);
        // 0.15 of the 120 high rect allows 18 pixels on each side.
        const float slack = 0.15f * canvas.h;  // drop shadows and the knob's rim may stick out a little
        EXPECT_GE(drawn.x, window.x - slack);
        EXPECT_GE(drawn.y, window.y - slack);
        EXPECT_LE(drawn.x + drawn.w, window.x + window.w + slack);
        EXPECT_LE(drawn.y + drawn.h, window.y + window.h + slack);
        // An empty list would pass all four edge checks above, since its inside-out bounds run
        // from 1e9 to -1e9. Asking for more than 90 of the 300 pixels catches that.
        EXPECT_GT(drawn.w, window.w * 0.3f);  // and it did draw something of a sensible size
        ui.endFrame();
    }
}

TEST_F(UiPainterTest, ADisabledButtonLooksDifferentFromAnEnabledOne) {
    auto firstColours = [&](bool interactable) {
        ui.beginFrame(1920, 1080, 1.0f / 60.0f);
        // Same rect and an empty label both times, so only the interactable flag can make the
        // vertices differ.
        ui.drawButton({100, 100, 400, 120}, "", interactable, false);
        std::vector<ImU32> colours;
        // Whole lists are compared, so either a changed colour or a different number of vertices
        // counts as a different look.
        for (const ImDrawVert& v : ui.drawList()->VtxBuffer) colours.push_back(v.col);
        ui.endFrame();
        return colours;
    };
    EXPECT_NE(firstColours(true), firstColours(false));
}

TEST_F(UiPainterTest, ALockedButtonCarriesAPadlockInsideItsFace) {
    const Rect canvas{300, 300, 220, 170};
    auto draw = [&](bool locked) {
        ui.beginFrame(1920, 1080, 1.0f / 60.0f);
        if (locked) ui.drawLockedButton(canvas, "7");
        else ui.drawButton(canvas, "7", false, false);
        // Copied out while the frame is still open, because the painter's list is used again for
        // the next draw.
        std::vector<ImDrawVert> verts(ui.drawList()->VtxBuffer.begin(), ui.drawList()->VtxBuffer.end());
        Rect bounds = drawnBounds(ui);
        ui.endFrame();
        return std::make_pair(verts, bounds);
    };
    auto [plain, plainBounds] = draw(false);
    auto [locked, lockedBounds] = draw(true);
    // More than the greyed face: the lock's shapes, in a warm colour a greyed face never has.
    EXPECT_GT(locked.size(), plain.size() + 40);
    bool warm = false;
    for (const ImDrawVert& v : locked) {
        // ImGui's default packing keeps red in the lowest byte and blue in the third. A grey has
        // nearly equal red and blue, so a gap above 100, such as 230 against 90, can only come
        // from a warm colour.
        const int r = static_cast<int>(v.col & 0xFF), b = static_cast<int>((v.col >> 16) & 0xFF);
        warm = warm || r - b > 100;
    }
    EXPECT_TRUE(warm);
    // And nothing of it spills out of the button.
    EXPECT_NEAR(lockedBounds.x, plainBounds.x, 1.0f);
    EXPECT_NEAR(lockedBounds.y, plainBounds.y, 1.0f);
    // Measured against the plain button's bounds and not the canvas rect, so a shadow that both
    // draw does not count as a spill.
    EXPECT_LE(lockedBounds.x + lockedBounds.w, plainBounds.x + plainBounds.w + 1.0f);
    EXPECT_LE(lockedBounds.y + lockedBounds.h, plainBounds.y + plainBounds.h + 1.0f);
}
