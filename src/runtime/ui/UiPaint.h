#pragma once

#include "runtime/core/Math.h"
#include "runtime/render/Renderer.h"

struct SDL_Surface;

namespace rt {

struct UiDrawContext;

// The whole pixels a span [from, to] of target pixels covers: both ends rounded to the nearest
// pixel; a span thinner than a pixel that rounds away keeps one.
void SnapSpan(float from, float to, float& snappedFrom, float& snappedTo);

// Draws part `src` of a picture (null surface: plain colour) over the local rectangle
// (min, size) of a UI node. Unturned rectangles take the renderer's plain copy; turned ones go
// through triangles. Unturned rectangles land on whole pixels (SnapSpan).
void PaintRect(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, TextureId id,
               SDL_Surface* surface, const PixelRect& src, const Color& color);

} // namespace rt
