#pragma once

#include <cstdint>

namespace rt {

// Renderers cache one texture per picture. The key is an id handed out once per set of pixels, never
// the surface's address: a freed surface's address comes back for the next one, and a cache keyed
// by it would draw the old picture.
using TextureId = uint64_t;

// A fresh id (never 0; 0 means "no texture").
TextureId NewTextureId();
// The pixels behind `id` are gone: every live renderer drops its texture for it.
void ReleaseTexture(TextureId id);
// The pixels behind `id` are let go for now and will come back the same (a picture the cache let
// go): renderers drop what holds a copy of them, but may keep what they made from them.
void ReleasePixels(TextureId id);

} // namespace rt
