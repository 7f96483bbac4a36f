/*
 * Replays queued pointer events in arrival order. A press picks its widget by hit test and the
 * pointer stays bound to it, so moves and the release reach it even outside its rect. A press that
 * finds no handler starts a free drag instead, whose steps are summed afresh in each dispatch.
 */
#include "platform/ui/ui_input.h"

#include "platform/core/scene.h"
#include "platform/ui/widget.h"

Widget* UiInput::hitTest(Scene& scene, glm::vec2 p) {
    Widget* top = nullptr;  // the last drawn is on top
    for (Widget* w : widgetsInDrawOrder(scene))
        if (w->isActiveAndEnabled() && w->raycastTarget && w->contains(p)) top = w;
    // A hit on an image inside a button climbs to the button; a plain panel with no handler above
    // it gives null, so what it covers is not pressed.
    for (Object* o = top ? &top->object() : nullptr; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->handlesPointer() && w->isActiveAndEnabled()) return w;
    return nullptr;
}

Widget* UiInput::captured(int pointer) const {
    auto it = captured_.find(pointer);
    return it == captured_.end() ? nullptr : it->second.get();
}

void UiInput::dispatch(Scene& scene) {
    std::vector<Event> events;
    // Swapped out first, so events queued by a widget's callback wait for the next dispatch.
    events.swap(queue_);
    freeDrag_ = glm::vec2(0.0f);
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Down: {
                ++touches_;
                if (Widget* old = captured(e.pointer)) old->pointerCancel();
                Widget* w = hitTest(scene, e.pos);
                captured_[e.pointer].reset(w);
                if (w) w->pointerDown(e.pos);
                if (w) free_.erase(e.pointer);
                else free_[e.pointer] = e.pos;
                break;
            }
            case Kind::Move:
                if (Widget* w = captured(e.pointer)) w->pointerDrag(e.pos);
                if (auto f = free_.find(e.pointer); f != free_.end()) {
                    freeDrag_ += e.pos - f->second;
                    f->second = e.pos;
                }
                break;
            case Kind::Up:
                if (Widget* w = captured(e.pointer)) w->pointerUp(e.pos, w->contains(e.pos));
                captured_.erase(e.pointer);
                free_.erase(e.pointer);
                break;
        }
    }
}

void UiInput::releaseAll() {
    queue_.clear();
    free_.clear();
    freeDrag_ = glm::vec2(0.0f);
    auto held = std::move(captured_);
    // Emptied before the cancels run, so a callback already finds no pointer captured.
    captured_.clear();
    for (auto& [pointer, ref] : held)
        if (Widget* w = ref.get()) w->pointerCancel();
}
