#include "render/Renderer.h"

#include "render/Sprite.h"

#include <SDL.h>

namespace rt {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}

} // namespace

Renderer::Renderer(SDL_Renderer* target_) : target(target_) {
    SDL_GetRendererOutputSize(target, &width, &height);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (auto& [surface, texture] : textures) {
        SDL_DestroyTexture(texture);
    }
}

void Renderer::Clear(const Color& color) {
    SDL_SetRenderDrawColor(target, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(target);
}

void Renderer::FillRect(float x, float y, float w, float h, const Color& color) {
    SDL_SetRenderDrawColor(target, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    const SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(target, &rect);
}

SDL_Texture* Renderer::TextureFor(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    const auto it = textures.find(surface);
    if (it != textures.end()) {
        return it->second;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target, surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    textures.emplace(surface, texture);
    return texture;
}

void Renderer::Forget(SDL_Surface* surface) {
    const auto it = textures.find(surface);
    if (it != textures.end()) {
        SDL_DestroyTexture(it->second);
        textures.erase(it);
    }
}

void Renderer::DrawSprite(const Sprite& sprite, float cx, float cy, float w, float h, float angle, bool flipX,
                          bool flipY, const Color& tint) {
    SDL_Texture* texture = TextureFor(sprite.surface);
    if (texture == nullptr || tint.a <= 0.0f) {
        return;
    }
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(target, texture, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawSpriteRegion(const Sprite& sprite, int sx, int sy, int sw, int sh, float x, float y, float w,
                                float h, const Color& tint) {
    SDL_Texture* texture = TextureFor(sprite.surface);
    if (texture == nullptr || tint.a <= 0.0f) {
        return;
    }
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
    const SDL_Rect src{sx, sy, sw, sh};
    const SDL_FRect dst{x, y, w, h};
    SDL_RenderCopyF(target, texture, &src, &dst);
}

} // namespace rt
