#pragma once

#include "runtime/ui/Graphic.h"

namespace rt {

// A rectangular frame drawn around its node's rectangle, `padding` outside it: the highlight of
// what a gamepad's A would press. Takes no touches.
//
// Template properties (besides "color"):
//   "thickness": 10     canvas units
//   "padding":   6      canvas units outside the rectangle
class FocusFrame : public Graphic {
public:
    float thickness = 10.0f;
    float padding = 6.0f;

    FocusFrame() { raycastTarget = false; }

    void Load(const Props& props) override;
    void DrawUi(Renderer& renderer, const UiDrawContext& context) override;
};

} // namespace rt
