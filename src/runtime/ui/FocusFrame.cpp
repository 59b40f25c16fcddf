/*
 * Draws a hollow rectangle as four solid strips, one per side. Load runs the shared graphic
 * properties first, then its own.
 */
#include "runtime/ui/FocusFrame.h"

#include "runtime/core/ComponentRegistry.h"
#include "runtime/io/Props.h"
#include "runtime/ui/UiPaint.h"

namespace rt {

RT_REGISTER_COMPONENT(FocusFrame);

void FocusFrame::Load(const Props& props) {
    Graphic::Load(props);
    // Read again after Graphic::Load with false as the fallback, so a template must ask for
    // touches explicitly.
    raycastTarget = props.Bool("raycastTarget", false);
    thickness = props.Float("thickness", thickness);
    padding = props.Float("padding", padding);
}

void FocusFrame::DrawUi(Renderer& renderer, const UiDrawContext& context) {
    const Color c = DrawColor(context.alpha);
    if (c.a <= 0.0f || thickness <= 0.0f) {
        return;
    }
    const Vec2 min = context.min - Vec2{padding, padding};
    const Vec2 size = context.size + Vec2{padding, padding} * 2.0f;
    const float t = thickness;
    const PixelRect none{};
    PaintRect(renderer, context, min, {size.x, t}, 0, nullptr, none, c);                               // bottom
    PaintRect(renderer, context, {min.x, min.y + size.y - t}, {size.x, t}, 0, nullptr, none, c);       // top
    // The side strips stop short of the top and bottom ones, so a translucent colour is not
    // blended twice at the corners. With the defaults, a node 50 high gives 62 - 20 = 42.
    PaintRect(renderer, context, {min.x, min.y + t}, {t, size.y - 2.0f * t}, 0, nullptr, none, c);     // left
    PaintRect(renderer, context, {min.x + size.x - t, min.y + t}, {t, size.y - 2.0f * t}, 0, nullptr, none, c);
}

} // namespace rt
