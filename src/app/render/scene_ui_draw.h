// scene_ui_draw.h — paints the widgets of a scene's active objects, in hierarchy order, at their rects.
#pragma once

class Scene;

namespace tw::render {

class UiPainter;

// Later objects in hierarchy order paint over earlier ones, matching the UI's hit test.
void drawSceneWidgets(Scene& scene, UiPainter& ui);

}  // namespace tw::render
