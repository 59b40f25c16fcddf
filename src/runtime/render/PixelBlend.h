#pragma once

#include <SDL.h>

namespace rt {

// Straight pixel work into a software target, for the copies that would otherwise go through
// SDL's own blitters. Both give exactly the pixels SDL's would, so a frame looks the same bit for
// bit whichever path drew it.

// Whether BlendRows over `target` gives what SDL's software blend of a `picture`-format picture
// would: both 32-bit, the same colour channels, the picture with an 8-bit alpha channel (whose
// place goes into `alphaShift`).
bool CanBlendRows(Uint32 picture, Uint32 target, int* alphaShift = nullptr);

// Blends `w` × `h` pixels of a picture (`alphaShift`: where its alpha byte sits) over the target,
// as SDL's 32-bit software blend does: a pixel of alpha 0 leaves the target as it is, one of alpha
// 255 replaces it, any other a mixes each colour channel as (s·a >> 8) + (d·(255 − a) >> 8) and the
// alpha channel as (a·255 >> 8) + (d·(255 − a) >> 8).
// `path` picks the code: the widest this processor has, or a narrower one (tests check each).
enum class BlendPath { Widest, Sse2, Plain };
void BlendRows(const void* picture, int picturePitch, void* target, int targetPitch, int w, int h, int alphaShift,
               BlendPath path = BlendPath::Widest);

// Copies `w` × `h` 32-bit pixels row by row.
void CopyRows(const void* picture, int picturePitch, void* target, int targetPitch, int w, int h);

// Moves the pixels of a `w` × `h` 32-bit target by (dx, dy): what moves past an edge is lost, and
// what is uncovered at the other keeps what it held. Target pixels inside the `redrawn` rectangles
// (drawn again right after) are left as they were.
void ScrollPixels(void* pixels, int pitch, int w, int h, int dx, int dy, const SDL_Rect* redrawn = nullptr,
                  int redrawnCount = 0);

} // namespace rt
