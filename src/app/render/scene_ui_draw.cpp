/*
 * Paints a scene's widgets by turning active, enabled components into calls on the painter, object
 * by object in the order widgetObjectsInDrawOrder gives. An Image beside a button or joystick is
 * not painted itself: it lends that control its corner rounding or its tint. Small helpers convert
 * rects, colours and alignment names, and nothing is kept between calls.
 */
#include "scene_ui_draw.h"

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui_draw.h"

namespace tw::render {
namespace {

Rect toRect(const glm::vec4& r) { return {r.x, r.y, r.z, r.w}; }

// Light faces get dark labels.
ButtonStyle styleFor(glm::vec4 face, const Object& o) {
    ButtonStyle style;
    style.fill = face;
    // Only an enabled Image with a positive radius overrides the rounding that ButtonStyle starts
    // with.
    if (const Image* image = o.getComponent<Image>(); image && image->enabled() && image->cornerRadius > 0)
        style.rounding = image->cornerRadius;
    // Green weighs most, as it does to the eye. A yellow face (1, 0.9, 0.2) gives 0.853 and gets
    // the dark label; a blue one (0.2, 0.4, 0.9) gives 0.395 and keeps the default.
    float luminance = 0.3f * style.fill.r + 0.59f * style.fill.g + 0.11f * style.fill.b;
    if (luminance > 0.75f) style.label = {0.12f, 0.14f, 0.18f, 1.0f};
    return style;
}

// The match is exact, so an empty or unknown name centres the text.
HAlign alignFrom(const std::string& a) {
    if (a == "left") return HAlign::Left;
    if (a == "right") return HAlign::Right;
    return HAlign::Centre;
}

}  // namespace

void drawSceneWidgets(Scene& scene, UiPainter& ui) {
    // Panels come last, over the control sets they cover (their backdrops dim them).
    for (Object* object : widgetObjectsInDrawOrder(scene)) {
        const Object& o = *object;
        // Slider does not count here, so an Image on a slider's object is still painted in its own
        // right.
        const bool isControl = o.getComponent<Button>() || o.getComponent<HoldButton>() || o.getComponent<Joystick>();
        for (const auto& c : o.components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* b = dynamic_cast<const Button*>(c.get())) {
                if (b->showsLock && !b->interactable)
                    ui.drawLockedButton(toRect(b->placed()), b->label, styleFor(b->color, o));
                else ui.drawButton(toRect(b->placed()), b->label, b->interactable, b->pressed(), styleFor(b->color, o));
            } else if (auto* h = dynamic_cast<const HoldButton*>(c.get())) {
                ButtonStyle style = styleFor(h->color, o);
                style.keyHint = h->key;
                ui.drawHoldButton(toRect(h->placed()), h->label, h->interactable, h->held(), style);
            } else if (auto* j = dynamic_cast<const Joystick*>(c.get())) {
                const Image* face = o.getComponent<Image>();
                const glm::vec4 tint = face && face->enabled() ? face->color : glm::vec4{1, 1, 1, 0.25f};
                ui.drawStick(toRect(j->placed()), j->knob(), j->interactable, j->pressed(), tint);
            } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
                ui.drawSlider(toRect(s->placed()), s->normalizedValue(), s->interactable, s->pressed());
            } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
                TextStyle style;
                style.size = t->fontSize;
                style.colour = t->color;
                style.h = alignFrom(t->align);
                ui.drawText(toRect(t->placed()), t->text, style);
            } else if (auto* i = dynamic_cast<const Image*>(c.get())) {
                if (isControl) continue;  // drawn as the control's face
                // A fully clear image stops here. Past this point, 500 by 320 at alpha 0.9 becomes
                // a panel, while the same size at alpha 1 stays a plain image.
                if (i->color.a <= 0.0f) continue;
                // Large images are panels: rounded with a soft edge; small ones are plain shapes.
                if (i->rect.z >= 400 && i->rect.w >= 300 && i->color.a < 0.999f)
                    ui.drawPanelRect(toRect(i->placed()), i->color, i->cornerRadius > 0 ? i->cornerRadius : 28.0f);
                else ui.drawImage(toRect(i->placed()), i->color, i->cornerRadius);
            }
        }
    }
}

}  // namespace tw::render
