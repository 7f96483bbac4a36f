#include "platform/ui/screen_layout.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/widget.h"

namespace {

constexpr float kDesignWidth = Widget::kCanvasWidth;
constexpr float kDesignHeight = Widget::kCanvasHeight;

// Which side of one axis a span [low, high) keeps to. A span that reaches one side (within a
// twentieth of it) but not the other keeps to that side, however far in it starts (a work
// panel that runs from the middle to the right edge stays under the right thumb); otherwise
// spans centred in the first third keep their start, in the last third their end, the rest
// their centre.
enum class Side { Low, Middle, High };

Side sideOf(float low, float high, float design) {
    const float margin = design / 20.0f;
    const bool reachesLow = low < margin, reachesHigh = high > design - margin;
    if (reachesHigh && !reachesLow) return Side::High;
    if (reachesLow && !reachesHigh) return Side::Low;
    const float centre = (low + high) * 0.5f;
    if (centre < design / 3.0f) return Side::Low;
    if (centre > design * 2.0f / 3.0f) return Side::High;
    return Side::Middle;
}

// One axis: a span [start, start + size) of a design length on a screen `extra` longer, kept to
// its side; a span as long as the design stretches.
void placeAxis(float& start, float& size, float design, float extra, float insetLow, float insetHigh) {
    if (size >= design * 0.98f) {
        size += extra;
        return;
    }
    switch (sideOf(start, start + size, design)) {
        case Side::Low: start = std::max(start, insetLow); break;
        case Side::High: start = std::min(start + extra, design + extra - insetHigh - size); break;
        case Side::Middle: start += extra * 0.5f; break;
    }
}

void growTo(float& start, float& size, float least) {
    if (size >= least) return;
    start -= (least - size) * 0.5f;
    size = least;
}

}  // namespace

float canvasScale(glm::vec2 window) {
    if (window.x <= 0.0f || window.y <= 0.0f) return 1.0f;
    return std::min(window.x / kDesignWidth, window.y / kDesignHeight);
}

ScreenShape shapeForWindow(glm::vec2 window, float pixelsPerMillimetre, glm::vec4 safePixels) {
    const float s = canvasScale(window);
    ScreenShape shape;
    shape.canvas = window / s;
    shape.safe = safePixels / s;
    shape.minTouch = pixelsPerMillimetre > 0.0f ? 9.0f * pixelsPerMillimetre / s : 0.0f;
    return shape;
}

namespace {
bool overlaps(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}
}  // namespace

glm::vec4 keepOutOfTheWay(glm::vec4 r, const ScreenShape& screen) {
    constexpr float kGap = 8.0f;
    for (const glm::vec4& clear : screen.keepClear)
        if (overlaps(r, clear)) r.y = clear.y + clear.w + kGap;
    return r;
}

glm::vec4 placeRect(const glm::vec4& design, const ScreenShape& screen, bool touchTarget) {
    glm::vec4 r = design;
    placeAxis(r.x, r.z, kDesignWidth, screen.canvas.x - kDesignWidth, screen.safe.x, screen.safe.z);
    placeAxis(r.y, r.w, kDesignHeight, screen.canvas.y - kDesignHeight, screen.safe.y, screen.safe.w);
    if (touchTarget) {
        growTo(r.x, r.z, screen.minTouch);
        growTo(r.y, r.w, screen.minTouch);
        r = keepOutOfTheWay(r, screen);
    }
    return r;
}

namespace {

bool stretches(const glm::vec4& r) { return r.z >= kDesignWidth * 0.98f || r.w >= kDesignHeight * 0.98f; }

Widget* widgetOn(Object& o) {
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get())) return w;
    return nullptr;
}

// The objects that carry a widget, active or not, in hierarchy order: the only ones the layout
// looks at. Which they are changes only with the scene's structure, so they are found once per
// change (one list for both passes of a layout) rather than by a walk over every object each frame.
const std::vector<Object*>& widgetObjectsOf(const Scene& scene) {
    static struct {
        unsigned long scene = 0, epoch = 0;
        bool valid = false;
        std::vector<Object*> objects;
    } cache;
    if (!cache.valid || cache.scene != scene.serial() || cache.epoch != scene.structureEpoch()) {
        cache.objects.clear();
        for (Object* o : scene.objectsInOrder())
            if (widgetOn(*o)) cache.objects.push_back(o);
        cache.scene = scene.serial();
        cache.epoch = scene.structureEpoch();
        cache.valid = true;
    }
    return cache.objects;
}

template <class Fn>
void forEachWidgetObject(const Scene& scene, Fn&& fn) {
    for (Object* o : widgetObjectsOf(scene)) fn(*o);
}

// Controls that stand together (a grid of level buttons, a crane's joint panel) move as one
// block, so the gaps between them stay as designed; a wide gap splits them (the drive
// buttons in the two bottom corners are two blocks).
constexpr float kBlockGapX = 240.0f, kBlockGapY = 160.0f;

struct Free {
    Object* object;
    glm::vec4 rect;
    glm::vec2 offset{0.0f};
};

float gapBetween(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1)); }

bool near(const glm::vec4& a, const glm::vec4& b) {
    return gapBetween(a.x, a.x + a.z, b.x, b.x + b.z) <= kBlockGapX &&
           gapBetween(a.y, a.y + a.w, b.y, b.y + b.w) <= kBlockGapY;
}

// Joins controls that stand near each other into blocks: the block of each item.
std::vector<size_t> blocksOf(const std::vector<Free>& items) {
    std::vector<size_t> block(items.size());
    for (size_t i = 0; i < items.size(); ++i) block[i] = i;
    auto root = [&](size_t i) {
        while (block[i] != i) i = block[i] = block[block[i]];
        return i;
    };
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            if (near(items[i].rect, items[j].rect)) block[root(i)] = root(j);
    for (size_t i = 0; i < items.size(); ++i) block[i] = root(i);
    return block;
}

// Each block's bounds: min x, min y, max x, max y.
std::map<size_t, glm::vec4> boundsOf(const std::vector<Free>& items, const std::vector<size_t>& block) {
    std::map<size_t, glm::vec4> bounds;
    for (size_t i = 0; i < items.size(); ++i) {
        const glm::vec4& r = items[i].rect;
        auto [it, fresh] = bounds.try_emplace(block[i], glm::vec4(r.x, r.y, r.x + r.z, r.y + r.w));
        if (!fresh)
            it->second = {std::min(it->second.x, r.x), std::min(it->second.y, r.y), std::max(it->second.z, r.x + r.z),
                          std::max(it->second.w, r.y + r.w)};
    }
    return bounds;
}

// Places each block's bounds.
void placeBlocks(std::vector<Free>& items, const ScreenShape& screen, glm::vec2 extra) {
    const std::vector<size_t> block = blocksOf(items);
    std::map<size_t, glm::vec4> bounds = boundsOf(items, block);
    for (size_t i = 0; i < items.size(); ++i) {
        const glm::vec4 b = bounds[block[i]];
        float x = b.x, w = b.z - b.x, y = b.y, h = b.w - b.y;
        placeAxis(x, w, kDesignWidth, extra.x, screen.safe.x, screen.safe.z);
        placeAxis(y, h, kDesignHeight, extra.y, screen.safe.y, screen.safe.w);
        items[i].offset = {x - b.x, y - b.y};
    }
}

// The player's control settings for one block, in design units: scaled about the point the
// block keeps to (its edge or corner, or its centre on an axis where it sits in the middle),
// then moved across to the other side as a whole (left-handed), so the controls keep their
// order inside it ("<" stays left of ">").
struct Adjust {
    glm::vec2 anchor{0.0f};
    float scale = 1.0f;
    float shiftX = 0.0f;

    glm::vec4 apply(glm::vec4 r) const {
        return {anchor.x + (r.x - anchor.x) * scale + shiftX, anchor.y + (r.y - anchor.y) * scale, r.z * scale,
                r.w * scale};
    }
};

float anchorOn(float low, float high, float design) {
    switch (sideOf(low, high, design)) {
        case Side::Low: return low;
        case Side::High: return high;
        case Side::Middle: break;
    }
    return (low + high) * 0.5f;
}

bool holdsControl(Object& o) {
    for (auto& c : o.components())
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->handlesPointer()) return true;
    for (Object* child : o.children())
        if (holdsControl(*child)) return true;
    return false;
}

// Works out the adjustment of every bottom-layer block and moves the items' design rects by it.
void adjustBlocks(std::vector<Free>& items, const ScreenShape& screen, std::map<Object*, Adjust>& adjusts) {
    const std::vector<size_t> block = blocksOf(items);
    const std::map<size_t, glm::vec4> bounds = boundsOf(items, block);
    std::map<size_t, bool> bottom, controls;
    for (size_t i = 0; i < items.size(); ++i) {
        const Widget* w = widgetOn(*items[i].object);
        auto [it, fresh] = bottom.try_emplace(block[i], true);
        it->second = it->second && w && w->effectiveLayer() == 0;
        controls[block[i]] = controls[block[i]] || holdsControl(*items[i].object);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (!bottom[block[i]]) continue;
        const glm::vec4 b = bounds.at(block[i]);
        Adjust a;
        a.anchor = {anchorOn(b.x, b.z, kDesignWidth), anchorOn(b.y, b.w, kDesignHeight)};
        a.scale = controls[block[i]] ? screen.controlScale : 1.0f;
        if (screen.mirrorControls) {
            const float low = a.anchor.x + (b.x - a.anchor.x) * a.scale,
                        high = a.anchor.x + (b.z - a.anchor.x) * a.scale;
            a.shiftX = kDesignWidth - high - low;
        }
        adjusts[items[i].object] = a;
        items[i].rect = a.apply(items[i].rect);
    }
}

}  // namespace

void layOutScene(Scene& scene, const ScreenShape& screen) {
    // Widgets under a widget that does not stretch (a button's label, a panel's buttons) move
    // with it; the rest are placed in blocks, per stretched panel (or the screen) they sit on.
    std::map<Object*, std::vector<Free>> groups;  // container -> its free widgets
    std::map<Object*, glm::vec2> moved;           // object with a placed, non-stretching widget -> offset
    std::map<Object*, Adjust> adjusts;            // free widget -> the player's settings for its block
    const glm::vec2 extra = screen.canvas - glm::vec2(kDesignWidth, kDesignHeight);
    forEachWidgetObject(scene, [&](Object& o) {
        Widget* w = widgetOn(o);
        if (!w || !o.activeInHierarchy()) return;
        Object* container = nullptr;
        for (Object* p = o.parent(); p; p = p->parent()) {
            Widget* pw = widgetOn(*p);
            if (!pw || !p->activeInHierarchy()) continue;
            if (!stretches(pw->rect)) return;  // follows that widget, placed below
            container = p;
            break;
        }
        if (!stretches(w->rect)) groups[container].push_back({&o, w->rect});
    });
    const bool adjusting = screen.controlScale != 1.0f || screen.mirrorControls;
    for (auto& [container, items] : groups) {
        if (adjusting) adjustBlocks(items, screen, adjusts);
        placeBlocks(items, screen, extra);
        for (const Free& f : items) moved[f.object] = f.offset;
    }
    // The design rect with the settings of the block it stands in (itself or the widget it follows).
    auto designRect = [&adjusts](Object& o, const glm::vec4& rect) {
        if (adjusts.empty()) return rect;
        for (Object* p = &o; p; p = p->parent())
            if (auto it = adjusts.find(p); it != adjusts.end()) return it->second.apply(rect);
        return rect;
    };
    forEachWidgetObject(scene, [&](Object& o) {
        Widget* w = widgetOn(o);
        if (!w) return;
        glm::vec2 offset(0.0f);
        bool follows = false;
        if (auto it = moved.find(&o); it != moved.end()) {
            offset = it->second;
            follows = true;
        } else {
            for (Object* p = o.parent(); p; p = p->parent())
                if (auto pit = moved.find(p); pit != moved.end()) {
                    offset = pit->second;
                    follows = true;
                    break;
                }
        }
        if (follows && !stretches(w->rect)) {
            moved[&o] = offset;
            glm::vec4 r = designRect(o, w->rect) + glm::vec4(offset, 0.0f, 0.0f);
            if (w->handlesPointer()) {
                growTo(r.x, r.z, screen.minTouch);
                growTo(r.y, r.w, screen.minTouch);
                r = keepOutOfTheWay(r, screen);
            }
            for (auto& c : o.components())
                if (auto* each = dynamic_cast<Widget*>(c.get())) each->place(r);
            return;
        }
        for (auto& c : o.components())
            if (auto* each = dynamic_cast<Widget*>(c.get()))
                each->place(placeRect(each->rect, screen, each->handlesPointer()));
    });
}
