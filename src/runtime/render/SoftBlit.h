#pragma once

#include "runtime/render/PixelBlend.h"

#include <SDL.h>

namespace rt {

// Pixel work of the software drawing path, done once into plain pictures so that SDL's copies
// are one-to-one (the fast, clip-exact blits) and tint, flips and stretching cost nothing per copy.

// A picture part stretched to a destination rectangle, flipped and tinted as asked.
struct SoftStretch {
    SDL_Rect src{};          // picture pixels
    int width = 0;           // destination size, pixels
    int height = 0;
    bool flipX = false;
    bool flipY = false;
    SDL_Color tint{255, 255, 255, 255};   // multiplied into every channel
};

// Writes the part `window` (destination pixels, relative to the stretched picture's top left) of
// `how` applied to `picture` into `out` (32-bit pixels of `outFormat`, `pitch` bytes a row). Each
// destination pixel takes the picture pixel under its centre, so any window of the same stretch
// shows the same pixels. Both formats must be 32-bit; false otherwise.
bool StretchInto(const SDL_Surface* picture, const SoftStretch& how, const SDL_Rect& window, Uint32 outFormat,
                 void* out, int pitch);

// A picture part drawn over the rectangle `dst` (target pixels) turned `angle` degrees clockwise
// about its centre, flipped before the turn as asked.
struct SoftTurn {
    SDL_Rect src{};
    SDL_FRect dst{};
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
    SDL_Color tint{255, 255, 255, 255};
};

// Writes the target pixels `area` of `how` applied to `picture` into `out` (as StretchInto);
// pixels the turned picture does not cover are left fully transparent. `path` picks the code, as
// for BlendRows: every path gives the same pixels.
bool TurnInto(const SDL_Surface* picture, const SoftTurn& how, const SDL_Rect& area, Uint32 outFormat, void* out,
              int pitch, BlendPath path = BlendPath::Widest);

// Every pixel of the picture is fully opaque (false when the picture has no alpha channel's worth
// of doubt: formats without alpha are opaque).
bool IsOpaque(const SDL_Surface* picture);

} // namespace rt
