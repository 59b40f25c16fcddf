#pragma once

#include "core/Math.h"
#include "io/Resource.h"
#include "render/TextureId.h"

struct SDL_Surface;

namespace rt {

// A picture loaded from "NAME.png". Pixels stay in a surface; each renderer makes its own
// texture from it on first draw.
class Sprite : public Resource {
public:
    Sprite();
    ~Sprite() override;

    SDL_Surface* surface = nullptr;
    int width = 0;                 // pixels
    int height = 0;                // pixels
    float pixelsPerUnit = 100.0f;  // world size = pixels / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};        // 0..1 from the bottom left
    const TextureId textureId;     // the renderers' cache key for these pixels

    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

} // namespace rt
