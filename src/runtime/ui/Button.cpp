/*
 * Turns pointer events into a tint on one graphic and into onClick callbacks. Presses, releases
 * and SetInteractable change a flag and then call ApplyTint, which picks one of three colours from
 * the current state. Clicks from the event system and from code both go through Click, so the same
 * gate applies to both. The target graphic and the list of canvas groups above are looked up when
 * first needed and then kept.
 */
#include "runtime/ui/Button.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Props.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"

namespace rt {

RT_REGISTER_COMPONENT(Button);

void Button::Load(const Props& props) {
    interactable = props.Bool("interactable", interactable);
    targetGraphicPath = props.String("targetGraphic", targetGraphicPath);
    normalColor = props.Colour("normalColor", normalColor);
    pressedColor = props.Colour("pressedColor", pressedColor);
    disabledColor = props.Colour("disabledColor", disabledColor);
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!value) {
        pressed = false;
    }
    ApplyTint();
}

bool Button::IsInteractable() const {
    if (!interactable) {
        return false;
    }
    // The groups above are found again only when a node changed parent or a group came or went
    // (or one of them is being destroyed, which may uncover another on its node); their settings
    // are read every time.
    const Scene* scene = GetScene();
    // The counters are compared before the loop reads a cached pointer: freeing a group raises the
    // generation, so a list that may hold a freed group is dropped without being dereferenced.
    bool known = scene != nullptr && groupsStamp == scene->ParentStamp() &&
                 groupsGeneration == CanvasGroup::Generation();
    for (size_t i = 0; known && i < groupsAbove.size(); ++i) {
        known = !groupsAbove[i]->IsDestroyed();
    }
    if (!known) {
        groupsAbove.clear();
        for (const Node* n = GetNode(); n != nullptr; n = n->Parent()) {
            if (const CanvasGroup* group = n->GetComponent<CanvasGroup>()) {
                groupsAbove.push_back(group);
            }
        }
        groupsStamp = scene != nullptr ? scene->ParentStamp() : ~uint64_t{0};
        groupsGeneration = CanvasGroup::Generation();
    }
    for (const CanvasGroup* group : groupsAbove) {
        // A disabled group has no say, as in Canvas::Visit.
        if (group->Enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

Graphic* Button::TargetGraphic() const {
    if (!targetResolved) {
        Node* holder = targetGraphicPath.empty() ? GetNode() : GetNode()->Find(targetGraphicPath);
        // A failed lookup is remembered too, so LateUpdate does not search the tree every frame;
        // SetTargetGraphic replaces the result.
        const_cast<Button*>(this)->target.Reset(holder != nullptr ? holder->GetComponent<Graphic>() : nullptr);
        const_cast<Button*>(this)->targetResolved = true;
    }
    return static_cast<Graphic*>(target.Get());
}

void Button::SetTargetGraphic(Graphic* graphic) {
    target.Reset(graphic);
    targetResolved = true;
    ApplyTint();
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) {
        onClick.Invoke();
    }
}

void Button::OnPointerDown(const PointerEventData& /*e*/) {
    pressed = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*e*/) {
    pressed = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    Click();
}

void Button::Start() {
    ApplyTint();
}

void Button::OnDisable() {
    // A button disabled while held must not come back looking pressed.
    pressed = false;
    ApplyTint();
}

void Button::LateUpdate() {
    // Canvas groups above may change at any time; this keeps the grey in step.
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = TargetGraphic();
    if (graphic == nullptr) {
        return;
    }
    // Being non-interactable wins over being pressed: a held button whose group turns
    // non-interactable goes to disabledColor on the next LateUpdate.
    graphic->tint = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
}

} // namespace rt
