#include <algorithm>
#include <cmath>

#include "platform/content/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/hold_button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.invoke();
    return true;
}

void Button::pointerUp(glm::vec2, bool inside) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && inside) click();
}

void HoldButton::press() {
    if (pressed_ || !interactable || !isActiveAndEnabled()) return;
    pressed_ = true;
    onDown.invoke();
}

void HoldButton::release() {
    if (!pressed_) return;
    pressed_ = false;
    onUp.invoke();
}

float Slider::clampValue(float v) const {
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = clampValue(v); }

void Slider::setValue(float v) {
    const float next = clampValue(v);
    if (next == value_) return;
    value_ = next;
    for (const Binding& b : onValueChanged) b.invoke(value_);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

float Slider::valueAtCanvasX(float x) const {
    const float t = rect.z <= 0.0f ? 0.0f : std::clamp((x - rect.x) / rect.z, 0.0f, 1.0f);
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
template <class T>
void widgetFields(ClassBuilder<T>& c) {
    c.field("rect", &T::rect).field("raycastTarget", &T::raycastTarget).field("interactable", &T::interactable);
}
}  // namespace

REGISTER_COMPONENT(Button) {
    widgetFields(c);
    c.field("onClick", &Button::onClick).field("label", &Button::label).field("color", &Button::color);
}

REGISTER_COMPONENT(HoldButton) {
    widgetFields(c);
    c.field("onDown", &HoldButton::onDown).field("onUp", &HoldButton::onUp).field("label", &HoldButton::label).field("color", &HoldButton::color);
    c.op("press", &HoldButton::press).op("release", &HoldButton::release);
}

REGISTER_COMPONENT(Slider) {
    widgetFields(c);
    c.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged);
    c.op("setValue", &Slider::setValue);
}

REGISTER_COMPONENT(Text) {
    widgetFields(c);
    c.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color).field("align", &Text::align);
}

REGISTER_COMPONENT(Image) {
    widgetFields(c);
    c.field("color", &Image::color).field("sprite", &Image::sprite).field("cornerRadius", &Image::cornerRadius);
}
