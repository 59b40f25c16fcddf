#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/input/PointerHandler.h"
#include "runtime/ui/Signal.h"

#include <string>

namespace rt {

class Node;

// A value between minValue and maxValue shown by a fill rectangle (and an optional handle): the
// fill's anchors are set to cover the value's share of its parent ("Fill Area"). Interactable,
// pressing or dragging along it sets the value.
//
// Template properties:
//   "value": 1.0, "minValue": 0.0, "maxValue": 1.0, "wholeNumbers": false
//   "direction":    "leftToRight" | "rightToLeft" | "bottomToTop" | "topToBottom"
//   "fillRect":     "Fill Area/Fill"    child path; "" none
//   "handleRect":   ""                  child path of the handle; "" none
//   "interactable": true
class Slider : public Component, public PointerHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    bool interactable = true;
    std::string fillRectPath = "Fill Area/Fill";
    std::string handleRectPath;
    Signal<float> onValueChanged;

    float Value() const { return value; }
    // Clamped (and rounded with wholeNumbers); onValueChanged runs when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    bool Interactable() const override { return interactable; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

    void Load(const Props& props) override;
    void Start() override;

private:
    float Clean(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);

    float value = 1.0f;
};

} // namespace rt
