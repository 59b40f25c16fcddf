#include "runtime/ui/UiPaint.h"

#include "runtime/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace rt {

void SnapSpan(float from, float to, float& snappedFrom, float& snappedTo) {
    snappedFrom = std::round(from);
    snappedTo = std::round(to);
    if (snappedTo <= snappedFrom && to > from) {
        snappedTo = snappedFrom + 1.0f;
    }
}

void PaintRect(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, TextureId id,
               SDL_Surface* surface, const PixelRect& src, const Color& color) {
    if (color.a <= 0.0f || size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const Affine2& m = context.toScreen;
    // Corners as the picture reads them: top left, top right, bottom right, bottom left.
    const Vec2 corners[4] = {m.Apply({min.x, min.y + size.y}), m.Apply({min.x + size.x, min.y + size.y}),
                             m.Apply({min.x + size.x, min.y}), m.Apply(min)};
    const bool axisAligned = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f;
    if (!axisAligned) {
        renderer.DrawQuad(id, surface, src, corners, color);
        return;
    }
    // Each edge lands on the nearest whole pixel, so rectangles that share an edge in canvas units
    // (the nine parts of a sliced frame, rows of a list) share it in pixels: no seam, no overlap.
    // A part thinner than a pixel keeps one, so a hairline rule does not vanish.
    float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
    SnapSpan(std::min(corners[0].x, corners[2].x), std::max(corners[0].x, corners[2].x), x0, x1);
    SnapSpan(std::min(corners[0].y, corners[2].y), std::max(corners[0].y, corners[2].y), y0, y1);
    if (x1 < 0.0f || y1 < 0.0f || x0 > static_cast<float>(renderer.Width()) ||
        y0 > static_cast<float>(renderer.Height())) {
        return;
    }
    const PixelRect dst{x0, y0, x1 - x0, y1 - y0};
    if (surface == nullptr) {
        renderer.FillRect(dst.x, dst.y, dst.w, dst.h, color);
        return;
    }
    const bool flipX = corners[1].x < corners[0].x;
    const bool flipY = corners[3].y < corners[0].y;
    renderer.DrawTexture(id, surface, &src, dst, flipX, flipY, color);
}

} // namespace rt
