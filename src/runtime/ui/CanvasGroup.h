#pragma once

#include "runtime/core/Component.h"

namespace rt {

// Fades and gates a whole UI subtree: its alpha multiplies every graphic below (groups inside
// groups multiply); with blocksRaycasts false nothing below is hit by a touch (touches pass
// through to what lies under); with interactable false nothing below reacts (buttons grey).
//
// Template properties: "alpha": 1.0, "blocksRaycasts": true, "interactable": true
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;

    void Load(const Props& props) override;
};

} // namespace rt
