// slider.h — a value between min and max: every write is clamped, and a change notifies bindings.
#pragma once
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/widget.h"

class Slider : public Widget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    std::vector<Binding> onValueChanged;  // each gets the new value

    float value() const { return value_; }
    void setValue(float v);               // clamps; notifies when the value changed
    void setValueWithoutNotify(float v);  // clamps only
    float normalizedValue() const;
    // What a drag to canvas x would set (clamped as the handle stops at the ends).
    float valueAtCanvasX(float x) const;

    bool handlesPointer() const override { return true; }
    void pointerDown(glm::vec2 p) override;
    void pointerDrag(glm::vec2 p) override;
    void pointerUp(glm::vec2, bool) override { pressed_ = false; }
    void pointerCancel() override { pressed_ = false; }

    float value_ = 0.0f;  // the current value; scene files set it as "value"

private:
    float clampValue(float v) const;
};
