// ui_input.h — turns fingers and the mouse into press, hold, drag and release on widgets.
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/core/ref.h"

class Scene;
class Widget;

// Every pointer (finger, mouse) acts on the widget it went down on until it lifts, so two
// fingers hold two controls at once. Events queue up and are applied at the start of a frame.
class UiInput {
public:
    void pointerDown(int pointer, glm::vec2 canvasPos) { queue_.push_back({Kind::Down, pointer, canvasPos}); }
    void pointerMove(int pointer, glm::vec2 canvasPos) { queue_.push_back({Kind::Move, pointer, canvasPos}); }
    void pointerUp(int pointer, glm::vec2 canvasPos) { queue_.push_back({Kind::Up, pointer, canvasPos}); }
    // Focus lost: every held widget is let go (now, not at the next frame).
    void releaseAll();

    void dispatch(Scene& scene);
    // The widget a pointer at `p` would press: the topmost raycast target, or its nearest
    // ancestor that handles pointers; null when nothing there takes input.
    static Widget* hitTest(Scene& scene, glm::vec2 p);
    Widget* captured(int pointer) const;
    // Pointers that went down on no control drag the view: how far they moved in the last
    // dispatch (canvas units, summed over fingers), and whether any is down now.
    glm::vec2 freeDrag() const { return freeDrag_; }
    bool freeDragging() const { return !free_.empty(); }
    // Pointers that went down since the run began, on a control or not (a tap that dismisses a note).
    long touches() const { return touches_; }

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        int pointer;
        glm::vec2 pos;
    };
    std::vector<Event> queue_;
    std::map<int, Ref<Widget>> captured_;
    std::map<int, glm::vec2> free_;  // pointer -> its last position
    glm::vec2 freeDrag_{0.0f};
    long touches_ = 0;
};
