#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Handle.h"
#include "runtime/input/PointerHandler.h"
#include "runtime/ui/Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt {

class CanvasGroup;
class Graphic;

// A pressable widget. A click (press and release over it) runs onClick's callbacks in order.
// Not interactable (its own flag, or a canvas group above saying so) it is drawn grey, still
// blocks touches, and does nothing. Pressed it is drawn with the pressed tint. The tint goes to
// the target graphic only, multiplied into its colour.
//
// Template properties:
//   "interactable":  true
//   "targetGraphic": ""          path of a child graphic; "" takes the graphic on this node
//   "normalColor":   "#FFFFFF"
//   "pressedColor":  "#C8C8C8"
//   "disabledColor": "#8C8C8C"
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    std::string targetGraphicPath;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.55f, 1.0f};
    Signal<> onClick;

    void SetInteractable(bool value);
    // Its own flag and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    // Runs onClick as a click would (if interactable).
    void Click();

    bool Interactable() const override { return IsInteractable(); }
    bool HandlesDrag() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    void Load(const Props& props) override;
    void Start() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void ApplyTint();

    bool pressed = false;
    Handle<Component> target;
    bool targetResolved = false;
    // The canvas groups from this node up, as of the scene's parent stamp and the groups'
    // generation.
    mutable std::vector<const CanvasGroup*> groupsAbove;
    mutable uint64_t groupsStamp = ~uint64_t{0};
    mutable uint64_t groupsGeneration = ~uint64_t{0};
};

} // namespace rt
