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

} // namespace rt
