#pragma once

#include "runtime/core/Component.h"

#include <cstdint>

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

    CanvasGroup() { ++generation; }
    ~CanvasGroup() override { ++generation; }

    // Changes whenever a canvas group is made or freed anywhere: what a widget found of the
    // groups above it holds while this and the scene's ParentStamp() stay.
    static uint64_t Generation() { return generation; }

    void Load(const Props& props) override;

private:
    static inline uint64_t generation = 0;
};

} // namespace rt
