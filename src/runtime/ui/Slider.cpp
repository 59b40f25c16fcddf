/*
 * Holds a number within a range and shows it by placing the anchors of a fill and a handle
 * rectangle. A press or drag becomes a share of the track in SetFromPointer, then a value in
 * SetNormalizedValue, and ends in SetValue, which cleans it, updates the rectangles and tells the
 * listeners if it changed. Load only stores the value; the rectangles first follow it in Start.
 */
#include "runtime/ui/Slider.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/io/Props.h"
#include "runtime/ui/RectTransform.h"

#include <cmath>

namespace rt {

RT_REGISTER_COMPONENT(Slider);

void Slider::Load(const Props& props) {
    minValue = props.Float("minValue", minValue);
    maxValue = props.Float("maxValue", maxValue);
    wholeNumbers = props.Bool("wholeNumbers", wholeNumbers);
    interactable = props.Bool("interactable", interactable);
    fillRectPath = props.String("fillRect", fillRectPath);
    handleRectPath = props.String("handleRect", handleRectPath);
    // An unknown direction is reported and the current one stays.
    if (props.Has("direction")) {
        const std::string d = props.String("direction");
        if (d == "leftToRight") direction = Direction::LeftToRight;
        else if (d == "rightToLeft") direction = Direction::RightToLeft;
        else if (d == "bottomToTop") direction = Direction::BottomToTop;
        else if (d == "topToBottom") direction = Direction::TopToBottom;
        else props.Bad("direction", "\"leftToRight\", \"rightToLeft\", \"bottomToTop\" or \"topToBottom\"");
    }
    // Read last, because Clean needs the limits and wholeNumbers already loaded. A missing value
    // sends the current one through the same cleaning.
    value = Clean(props.Float("value", value));
}

void Slider::Start() {
    UpdateVisuals();
}

// The limits are sorted first, so minValue may be the larger one. A NaN or infinite input becomes
// the lower limit; with wholeNumbers and a range of 0 to 10, 3.6 becomes 4.
float Slider::Clean(float v) const {
    const float lo = std::fmin(minValue, maxValue);
    const float hi = std::fmax(minValue, maxValue);
    v = std::isfinite(v) ? Clamp(v, lo, hi) : lo;
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float cleaned = Clean(v);
    // Compared after cleaning, so dragging within one whole-number step does not call the
    // listeners again. They run last, when the value and the rectangles are already up to date.
    const bool changed = cleaned != value;
    value = cleaned;
    UpdateVisuals();
    if (changed) {
        onValueChanged.Invoke(value);
    }
}

void Slider::SetValueWithoutNotify(float v) {
    value = Clean(v);
    UpdateVisuals();
}

// The span keeps its sign, so a range from 10 down to 0 works too: value 10 gives 0 and value 0
// gives 1. Equal limits give 0 instead of a division by zero.
float Slider::NormalizedValue() const {
    const float span = maxValue - minValue;
    return std::fabs(span) < 1e-9f ? 0.0f : Clamp01((value - minValue) / span);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * Clamp01(n));
}

void Slider::UpdateVisuals() {
    if (GetNode() == nullptr) {
        return;
    }
    const float n = NormalizedValue();
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // Returns a reference to the coordinate along the slider, so the same assignments serve both
    // orientations and the anchors across it stay untouched.
    auto along = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    if (!fillRectPath.empty()) {
        if (Node* fill = GetNode()->Find(fillRectPath)) {
            if (auto* rect = fill->GetComponent<RectTransform>()) {
                // For a share of 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed, growing
                // from the far end.
                along(rect->anchorMin) = reversed ? 1.0f - n : 0.0f;
                along(rect->anchorMax) = reversed ? 1.0f : n;
            }
        }
    }
    if (!handleRectPath.empty()) {
        if (Node* handle = GetNode()->Find(handleRectPath)) {
            if (auto* rect = handle->GetComponent<RectTransform>()) {
                along(rect->anchorMin) = reversed ? 1.0f - n : n;
                // Both anchors meet in one point, so the handle moves along the track without
                // being stretched by it.
                along(rect->anchorMax) = along(rect->anchorMin);
            }
        }
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // Measured along the fill's parent (the fill area) when there is one, else the slider itself.
    const Node* track = GetNode();
    if (!fillRectPath.empty()) {
        if (const Node* fill = GetNode()->Find(fillRectPath); fill != nullptr && fill->Parent() != nullptr) {
            // The fill itself would not do as the track, since its extent changes with the value
            // being set.
            track = fill->Parent();
        }
    }
    UiRect rect;
    // A track without area would make the division below meaningless, so the value stays.
    if (!ResolveUiRect(*track, rect) || rect.size.x <= 0.0f || rect.size.y <= 0.0f) {
        return;
    }
    const Vec2 local = rect.CanvasToLocal(e.position);
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // A pointer 50 into a track 200 wide gives 0.25, or 0.75 when reversed. Beyond the ends the
    // share leaves 0..1 and SetNormalizedValue clamps it, so a drag may run past the track.
    float n = vertical ? (local.y - rect.min.y) / rect.size.y : (local.x - rect.min.x) / rect.size.x;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) {
        n = 1.0f - n;
    }
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    SetFromPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    SetFromPointer(e);
}

} // namespace rt
