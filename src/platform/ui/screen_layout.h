// screen_layout.h — places the widgets of the 1920×1080 design canvas on a screen of any shape:
// each control keeps its distance to the edges it sits nearest, so at 2400×1080 the drive
// buttons stay under the thumbs and at 1080×2400 the panels stay centred; full-width and
// full-height panels stretch; everything stays inside the safe area.
#pragma once
#include <vector>

#include <glm/glm.hpp>

class Scene;

struct ScreenShape {
    glm::vec2 canvas{1920.0f, 1080.0f};  // the screen in canvas units (design height or width kept)
    glm::vec4 safe{0.0f};                // insets left, top, right, bottom in canvas units (notches, corners)
    float minTouch = 0.0f;               // smallest side of a touch target, canvas units (9 mm on this screen)
    // Screen parts no control may sit under (the ad strips, whether or not one shows now, so
    // controls do not jump when an ad comes), in canvas units; a control there moves below.
    std::vector<glm::vec4> keepClear;
    // The player's control settings: blocks of controls on the bottom layer (the control sets,
    // not the panels over them) grow or shrink about the edge or corner they keep to, and a
    // mirrored screen moves every bottom-layer block across to the other side (left-handed
    // play), each block whole, its controls in their order.
    float controlScale = 1.0f;
    bool mirrorControls = false;
};

// The screen's size in canvas units for a window, and the window pixels per canvas unit: the
// design canvas is scaled to fit and the rest of the screen is canvas too (no bars).
ScreenShape shapeForWindow(glm::vec2 windowPixels, float pixelsPerMillimetre, glm::vec4 safePixels);
float canvasScale(glm::vec2 windowPixels);

// Where a design rect goes on that screen.
glm::vec4 placeRect(const glm::vec4& designRect, const ScreenShape& screen, bool touchTarget);

// A touch target under a keep-clear part moves down below it.
glm::vec4 keepOutOfTheWay(glm::vec4 rect, const ScreenShape& screen);

// Places every widget of the scene (active or not, so a panel that opens is already placed).
void layOutScene(Scene& scene, const ScreenShape& screen);
