/*
 * Works out which widgets are drawn and in what order, and how buttons and sliders answer presses,
 * drags and releases. The walk over the active tree is cached per scene structure, while layers
 * are read and sorted on each ask. Pointer calls update the pressed state or the value first and
 * invoke the bindings after, so a binding sees the new state. The registrations give the fields
 * and operations their names.
 */
#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

int32_t Widget::effectiveLayer() const {
    // Starting at 0 makes a negative layer count as 0; a child on layer 0 under a panel on layer 1
    // gets 1.
    int32_t highest = 0;
    for (const Object* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (const auto* w = dynamic_cast<const Widget*>(c.get())) highest = std::max(highest, w->layer);
    return highest;
}

namespace {

// The active objects that carry a widget, in hierarchy order, each with every widget on it and
// its ancestors (its layer is the highest of theirs). Which objects and widgets these are only
// changes with the scene's structure; the layers are read at each ask.
struct WidgetObjects {
    unsigned long scene = 0;  // Scene::serial()
    unsigned long epoch = 0;
    struct Entry {
        Object* object;
        size_t first, count;  // in `chains`: the ancestors' widgets, then its own
        size_t own;           // where its own begin
    };
    std::vector<Entry> entries;
    std::vector<Widget*> chains;
};

// Depth first, children in order, into the active part of the tree only; `chain` holds the
// widgets of the object's ancestors on entry.
void collectWidgets(Object& o, WidgetObjects& into, std::vector<Widget*>& chain) {
    if (!o.activeSelf()) return;
    const size_t ancestors = chain.size();
    for (const auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get())) chain.push_back(w);
    if (chain.size() > ancestors) {  // it carries a widget
        // Indices, not pointers, because `chains` may reallocate as it grows. With 5 widgets
        // stored, two on ancestors and one here, first is 5, count 3 and own 7.
        into.entries.push_back({&o, into.chains.size(), chain.size(), into.chains.size() + ancestors});
        into.chains.insert(into.chains.end(), chain.begin(), chain.end());
    }
    for (Object* child : o.children()) collectWidgets(*child, into, chain);
    // Drops this object's widgets again, or its siblings would inherit its layer.
    chain.resize(ancestors);
}

const WidgetObjects& widgetObjects(const Scene& scene) {
    // One cache serves all scenes: an ask for another scene or after a structure change refills
    // it, so entry pointers hold only until then.
    static WidgetObjects cache;
    static std::vector<Widget*> chain;
    if (cache.scene == scene.serial() && cache.epoch == scene.structureEpoch()) return cache;
    cache.scene = scene.serial();
    cache.epoch = scene.structureEpoch();
    cache.entries.clear();
    cache.chains.clear();
    chain.clear();
    for (Object* root : scene.roots()) collectWidgets(*root, cache, chain);
    return cache;
}

// The entries in draw order: by layer, then in hierarchy order.
std::vector<const WidgetObjects::Entry*> entriesInDrawOrder(const WidgetObjects& all) {
    std::vector<std::pair<int32_t, const WidgetObjects::Entry*>> found;
    found.reserve(all.entries.size());
    for (const WidgetObjects::Entry& e : all.entries) {
        int32_t layer = 0;  // what effectiveLayer() gives
        for (size_t i = e.first; i < e.first + e.count; ++i) layer = std::max(layer, all.chains[i]->layer);
        found.emplace_back(layer, &e);
    }
    // The sort must be stable to keep hierarchy order within a layer: A, B, C on layers 0, 1, 0
    // come out as A, C, B.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const WidgetObjects::Entry*> out;
    out.reserve(found.size());
    for (const auto& [layer, e] : found) out.push_back(e);
    return out;
}

}  // namespace

std::vector<Object*> widgetObjectsInDrawOrder(const Scene& scene) {
    std::vector<Object*> out;
    for (const WidgetObjects::Entry* e : entriesInDrawOrder(widgetObjects(scene))) out.push_back(e->object);
    return out;
}

std::vector<Widget*> widgetsInDrawOrder(const Scene& scene) {
    const WidgetObjects& all = widgetObjects(scene);
    std::vector<Widget*> out;
    for (const WidgetObjects::Entry* e : entriesInDrawOrder(all))
        for (size_t i = e->own; i < e->first + e->count; ++i) out.push_back(all.chains[i]);
    return out;
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

// A release counts as a click only after a press and inside the rect; click() tests `interactable`
// again, so a button locked while held does not fire.
void Button::pointerUp(glm::vec2, bool inside) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && inside) click();
}

void HoldButton::press() {
    // A second press while held is ignored, so each onDown is followed by at most one onUp.
    if (pressed_ || !interactable || !isActiveAndEnabled()) return;
    pressed_ = true;
    onDown.invoke();
}

void HoldButton::release() {
    // Only the pressed state is tested here, so a button locked while held still sends its onUp.
    if (!pressed_) return;
    pressed_ = false;
    onUp.invoke();
}

float Slider::clampValue(float v) const {
    // std::clamp needs its low bound first, so the limits are sorted: with minValue 10 and
    // maxValue 0, 12 becomes 10.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Slider::setValue(float v) {
    const float next = clampValue(v);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (next == value_) return;
    value_ = next;
    for (const Binding& b : onValueChanged) b.invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero and reads as 0; a reversed range of 10 to 0 puts 7.5 at
    // 0.25.
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

float Slider::valueAtCanvasX(float x) const {
    const glm::vec4 r = placed();
    // Uses the placed rect, as pointers do: with x 100 and width 200, canvas x 150 gives 0.25, or
    // 2.5 on a range of 0 to 10. A rect without width gives minValue.
    const float t = r.z <= 0.0f ? 0.0f : std::clamp((x - r.x) / r.z, 0.0f, 1.0f);
    return minValue + t * (maxValue - minValue);
}

void Slider::pointerDown(glm::vec2 p) {
    if (!interactable) return;
    pressed_ = true;
    setValue(valueAtCanvasX(p.x));
}

void Slider::pointerDrag(glm::vec2 p) {
    if (pressed_ && interactable) setValue(valueAtCanvasX(p.x));
}

namespace {
// The members are inherited from Widget, so one helper serves every component registered below.
template <class T>
void widgetFields(ClassBuilder<T>& c) {
    c.field("rect", &T::rect).field("raycastTarget", &T::raycastTarget).field("interactable", &T::interactable);
    c.field("layer", &T::layer);
}
}  // namespace

REGISTER_COMPONENT(Button) {
    widgetFields(c);
    FIELDS(onClick, label, color, showsLock);
}

REGISTER_COMPONENT(HoldButton) {
    widgetFields(c);
    FIELDS(onDown, onUp, label, color, key);
    OPS(press, release);
}

REGISTER_COMPONENT(Slider) {
    widgetFields(c);
    FIELDS(minValue, maxValue, wholeNumbers, onValueChanged);
    OPS(setValue);
    c.field("value", &Self::value_);
}

REGISTER_COMPONENT(Text) {
    widgetFields(c);
    FIELDS(text, fontSize, color, align);
}

REGISTER_COMPONENT(Image) {
    widgetFields(c);
    FIELDS(color, sprite, cornerRadius);
}
