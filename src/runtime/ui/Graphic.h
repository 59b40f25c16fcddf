#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace rt {

class Renderer;

// What a graphic needs to draw itself this frame.
struct UiDrawContext {
    Affine2 toScreen;          // the node's local coordinates (origin at its pivot) to pixels
    Vec2 min;                  // local rectangle
    Vec2 size;
    float alpha = 1.0f;        // canvas groups above
    float canvasScale = 1.0f;  // pixels per canvas unit
};

// Base of everything a canvas draws (Image, Text). A graphic with raycastTarget is what a touch
// lands on; the event system then looks for a handler on it or its ancestors.
//
// Template properties shared by every graphic:
//   "color":         "#FFFFFF"   (or "#RRGGBBAA", or [r, g, b, a] in 0..1)
//   "raycastTarget": true
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // Multiplied into the colour when drawing; a button's pressed or disabled state.
    Color tint;

    void SetAlpha(float alpha) { color.a = alpha; }
    // Colour, tint and the canvas groups' alpha together.
    Color DrawColor(float groupAlpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
    }

    // Whether a touch at `local` (the node's coordinates) lands on this graphic.
    virtual bool HitTest(Vec2 local, const Vec2& min, const Vec2& size) const {
        return local.x >= min.x && local.y >= min.y && local.x <= min.x + size.x && local.y <= min.y + size.y;
    }
    virtual void DrawUi(Renderer& renderer, const UiDrawContext& context) = 0;

    void Load(const Props& props) override;
};

} // namespace rt
