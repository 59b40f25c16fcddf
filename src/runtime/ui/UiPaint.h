#pragma once

#include "core/Math.h"
#include "render/Renderer.h"

struct SDL_Surface;

namespace rt {

struct UiDrawContext;

// Draws part `src` of a picture (null surface: plain colour) over the local rectangle
// (min, size) of a UI node. Unturned rectangles take the renderer's plain copy; turned ones go
// through triangles.
void PaintRect(Renderer& renderer, const UiDrawContext& context, Vec2 min, Vec2 size, TextureId id,
               SDL_Surface* surface, const PixelRect& src, const Color& color);

} // namespace rt
