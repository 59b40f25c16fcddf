#include "render/Renderer.h"

#include "render/Sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rt {

std::vector<Renderer*>& LiveRenderers();

namespace {

// Cuts a picture drawn at `at` down to the whole picture pixels of `part` that reach a target
// of width x height, and `at` with them; false when none does.
bool VisiblePart(int width, int height, SDL_Rect& part, SDL_FRect& at) {
    if (part.w <= 0 || part.h <= 0 || at.w <= 0.0f || at.h <= 0.0f) {
        return false;
    }
    const float scaleX = at.w / static_cast<float>(part.w);
    const float scaleY = at.h / static_cast<float>(part.h);
    const float x0 = std::max(at.x, 0.0f), x1 = std::min(at.x + at.w, static_cast<float>(width));
    const float y0 = std::max(at.y, 0.0f), y1 = std::min(at.y + at.h, static_cast<float>(height));
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    const int first = std::clamp(static_cast<int>(std::floor((x0 - at.x) / scaleX)), 0, part.w - 1);
    const int last = std::clamp(static_cast<int>(std::ceil((x1 - at.x) / scaleX)), first + 1, part.w);
    const int top = std::clamp(static_cast<int>(std::floor((y0 - at.y) / scaleY)), 0, part.h - 1);
    const int bottom = std::clamp(static_cast<int>(std::ceil((y1 - at.y) / scaleY)), top + 1, part.h);
    at = {at.x + static_cast<float>(first) * scaleX, at.y + static_cast<float>(top) * scaleY,
          static_cast<float>(last - first) * scaleX, static_cast<float>(bottom - top) * scaleY};
    part = {part.x + first, part.y + top, last - first, bottom - top};
    return true;
}

SDL_Rect SnappedRect(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    return {x0, y0, std::max(1, static_cast<int>(std::lround(r.x + r.w)) - x0),
            std::max(1, static_cast<int>(std::lround(r.y + r.h)) - y0)};
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}

SDL_Color ToSdl(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void Tint(SDL_Texture* texture, const Color& tint) {
    SDL_SetTextureColorMod(texture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(tint.a));
}

// Reused between draws so that drawing allocates nothing once warm.
std::vector<SDL_Vertex>& VertexScratch() {
    static std::vector<SDL_Vertex> scratch;
    return scratch;
}

} // namespace

Renderer::Renderer(SDL_Renderer* target_) : target(target_) {
    SDL_GetRendererOutputSize(target, &width, &height);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    LiveRenderers().push_back(this);
}

Renderer::~Renderer() {
    std::erase(LiveRenderers(), this);
    for (auto& [id, texture] : textures) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
    }
    for (auto& [id, list] : scaled) {
        for (Scaled& s : list) {
            if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
        }
    }
}

void Renderer::Clear(const Color& color) {
    ++frame;
    SDL_SetRenderDrawColor(target, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(target);
}

void Renderer::FillRect(float x, float y, float w, float h, const Color& color) {
    if (color.a <= 0.0f) {
        return;
    }
    SDL_SetRenderDrawColor(target, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    const SDL_FRect rect{x, y, w, h};
    SDL_RenderFillRectF(target, &rect);
}

SDL_Texture* Renderer::TextureFor(TextureId id, SDL_Surface* surface) {
    if (surface == nullptr || id == 0) {
        return nullptr;
    }
    const auto it = textures.find(id);
    if (it != textures.end()) {
        return it->second;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(target, surface);
    if (texture != nullptr) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    textures.emplace(id, texture);
    return texture;
}

void Renderer::DropScaled(TextureId id) {
    const auto it = scaled.find(id);
    if (it == scaled.end()) {
        return;
    }
    for (Scaled& s : it->second) {
        if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
    }
    scaled.erase(it);
}

SDL_Texture* Renderer::ScaledFor(TextureId id, SDL_Surface* surface, int sx, int sy, int sw, int sh, int w, int h) {
    constexpr size_t kSizesPerPicture = 12;   // a sliced frame takes nine
    std::vector<Scaled>& list = scaled[id];
    for (Scaled& s : list) {
        if (s.sx == sx && s.sy == sy && s.sw == sw && s.sh == sh && s.w == w && s.h == h) {
            if (s.texture == nullptr && s.lastUse + 1 >= frame && s.lastUse != frame) {
                // Asked for again the next frame: it is staying at this size.
                SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, surface->format->format);
                if (copy != nullptr) {
                    SDL_BlendMode mode;
                    SDL_GetSurfaceBlendMode(surface, &mode);
                    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
                    SDL_Rect src{sx, sy, sw, sh};
                    SDL_BlitScaled(surface, &src, copy, nullptr);
                    SDL_SetSurfaceBlendMode(surface, mode);
                    s.texture = SDL_CreateTextureFromSurface(target, copy);
                    if (s.texture != nullptr) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
                    SDL_FreeSurface(copy);
                }
            }
            s.lastUse = frame;
            return s.texture;
        }
    }
    if (list.size() >= kSizesPerPicture) {
        auto oldest = std::min_element(list.begin(), list.end(),
                                       [](const Scaled& a, const Scaled& b) { return a.lastUse < b.lastUse; });
        if (oldest->texture != nullptr) SDL_DestroyTexture(oldest->texture);
        list.erase(oldest);
    }
    list.push_back({sx, sy, sw, sh, w, h, nullptr, frame});
    return nullptr;
}

void Renderer::Forget(TextureId id) {
    DropScaled(id);
    const auto it = textures.find(id);
    if (it != textures.end()) {
        if (it->second != nullptr) SDL_DestroyTexture(it->second);
        textures.erase(it);
    }
}

void Renderer::DrawSprite(const Sprite& sprite, float cx, float cy, float w, float h, float angle, bool flipX,
                          bool flipY, const Color& tint) {
    SDL_Texture* texture = TextureFor(sprite.textureId, sprite.surface);
    if (texture == nullptr || tint.a <= 0.0f) {
        return;
    }
    if (std::fabs(angle) < 1e-3f) {
        DrawTexture(sprite.textureId, sprite.surface, nullptr, {cx - w * 0.5f, cy - h * 0.5f, w, h}, flipX, flipY, tint);
        return;
    }
    Tint(texture, tint);
    const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(target, texture, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawSpriteRegion(const Sprite& sprite, int sx, int sy, int sw, int sh, float x, float y, float w,
                                float h, const Color& tint) {
    const PixelRect src{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw), static_cast<float>(sh)};
    DrawTexture(sprite.textureId, sprite.surface, &src, {x, y, w, h}, false, false, tint);
}

void Renderer::DrawTexture(TextureId id, SDL_Surface* surface, const PixelRect* src, const PixelRect& dst, bool flipX,
                           bool flipY, const Color& tint) {
    if (tint.a <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f) {
        return;
    }
    SDL_Texture* texture = TextureFor(id, surface);
    if (texture == nullptr) {
        return;
    }
    Tint(texture, tint);
    SDL_Rect srcRect;
    if (src != nullptr) {
        // Whole picture pixels: a fill shows whole rows and columns of its picture.
        srcRect = {static_cast<int>(std::floor(src->x)), static_cast<int>(std::floor(src->y)),
                   static_cast<int>(std::ceil(src->x + src->w)) - static_cast<int>(std::floor(src->x)),
                   static_cast<int>(std::ceil(src->y + src->h)) - static_cast<int>(std::floor(src->y))};
        if (srcRect.w <= 0 || srcRect.h <= 0) {
            return;
        }
    }
    const SDL_FRect dstRect{dst.x, dst.y, dst.w, dst.h};
    if (!flipX && !flipY) {
        if (software) {
            const SDL_Rect whole{0, 0, surface->w, surface->h};
            const SDL_Rect& from = src != nullptr ? srcRect : whole;
            const int x0 = static_cast<int>(std::lround(dst.x));
            const int y0 = static_cast<int>(std::lround(dst.y));
            const int w = static_cast<int>(std::lround(dst.x + dst.w)) - x0;
            const int h = static_cast<int>(std::lround(dst.y + dst.h)) - y0;
            if (w <= 0 || h <= 0) {
                return;
            }
            if ((w != from.w || h != from.h) && w * h <= 2048 * 2048) {
                if (SDL_Texture* sized = ScaledFor(id, surface, from.x, from.y, from.w, from.h, w, h)) {
                    Tint(sized, tint);
                    const SDL_Rect at{x0, y0, w, h};
                    SDL_RenderCopy(target, sized, nullptr, &at);
                    return;
                }
            }
        }
        if (software) {
            // Too big for a pre-scaled copy (a sky stretched across the arena): only the
            // picture rows and columns that reach the target are handed over, since the
            // software copy otherwise works through the whole stretched picture, seen or not.
            const SDL_Rect whole{0, 0, surface->w, surface->h};
            SDL_Rect part = src != nullptr ? srcRect : whole;
            SDL_FRect at = dstRect;
            if (!VisiblePart(Width(), Height(), part, at)) {
                return;
            }
            // Whole-pixel edges: the software copy truncates a float size, and a part drawn
            // 499.9997 pixels tall would leave an empty row between it and its neighbour.
            const SDL_Rect snapped = SnappedRect(at);
            SDL_RenderCopy(target, texture, &part, &snapped);
            return;
        }
        SDL_RenderCopyF(target, texture, src != nullptr ? &srcRect : nullptr, &dstRect);
        return;
    }
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(target, texture, src != nullptr ? &srcRect : nullptr, &dstRect, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void Renderer::DrawQuad(TextureId id, SDL_Surface* surface, const PixelRect& src, const Vec2 corners[4],
                        const Color& tint) {
    if (tint.a <= 0.0f) {
        return;
    }
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (surface != nullptr && surface->w > 0 && surface->h > 0) {
        u0 = src.x / static_cast<float>(surface->w);
        v0 = src.y / static_cast<float>(surface->h);
        u1 = (src.x + src.w) / static_cast<float>(surface->w);
        v1 = (src.y + src.h) / static_cast<float>(surface->h);
    }
    const Vertex2 v[4] = {{corners[0], tint, {u0, v0}},
                          {corners[1], tint, {u1, v0}},
                          {corners[2], tint, {u1, v1}},
                          {corners[3], tint, {u0, v1}}};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(id, surface, v, 4, indices, 6);
}

void Renderer::DrawTriangles(TextureId id, SDL_Surface* surface, const Vertex2* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (surface != nullptr) {
        texture = TextureFor(id, surface);
        if (texture == nullptr) {
            return;
        }
        // Vertex colours carry the tint; the texture itself draws untinted.
        Tint(texture, Color{});
    }
    std::vector<SDL_Vertex>& scratch = VertexScratch();
    scratch.resize(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex2& in = vertices[i];
        scratch[static_cast<size_t>(i)] = {{in.position.x, in.position.y}, ToSdl(in.color), {in.uv.x, in.uv.y}};
    }
    SDL_RenderGeometry(target, texture, scratch.data(), vertexCount, indices, indexCount);
}

void Renderer::SetClip(const PixelRect* clip) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(target, nullptr);
        return;
    }
    const int x0 = static_cast<int>(std::floor(clip->x));
    const int y0 = static_cast<int>(std::floor(clip->y));
    const int x1 = static_cast<int>(std::ceil(clip->x + clip->w));
    const int y1 = static_cast<int>(std::ceil(clip->y + clip->h));
    // SDL treats an empty clip as "no clip": keep one pixel off screen instead.
    const SDL_Rect rect = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(target, &rect);
}

} // namespace rt
