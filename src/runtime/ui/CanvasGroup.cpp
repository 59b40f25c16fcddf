/*
 * Reads a group's settings from its template properties, passing each current value as the
 * fallback for an absent one.
 */
#include "runtime/ui/CanvasGroup.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"

namespace rt {

RT_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Load(const Props& props) {
    alpha = props.Float("alpha", alpha);
    blocksRaycasts = props.Bool("blocksRaycasts", blocksRaycasts);
    interactable = props.Bool("interactable", interactable);
}

} // namespace rt
