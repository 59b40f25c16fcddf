#pragma once

#include "core/Math.h"
#include "render/TextureId.h"

#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace rt {

class Sprite;

// A rectangle in target pixels (origin top left) or in a picture's pixels.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// One corner of a textured triangle: target pixels, colour, picture coordinates 0..1.
struct Vertex2 {
    Vec2 position;
    Color color;
    Vec2 uv;
};

// Draws into one SDL renderer: the window's, or a software one over a surface (screenshots).
// Coordinates are target pixels, origin top left. Textures are made once per picture and kept
// until the picture goes (ReleaseTexture) or the renderer does.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* target);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Target() const { return target; }
    int Width() const { return width; }
    int Height() const { return height; }
    void SetSize(int w, int h) { width = w; height = h; }

    void Clear(const Color& color);
    void FillRect(float x, float y, float w, float h, const Color& color);
    // Draws `sprite` (or the part given by the source rectangle in pixels) centred on (cx, cy)
    // with the given size, turned `angle` degrees clockwise on screen, flipped as asked.
    void DrawSprite(const Sprite& sprite, float cx, float cy, float w, float h, float angle, bool flipX, bool flipY,
                    const Color& tint);
    void DrawSpriteRegion(const Sprite& sprite, int sx, int sy, int sw, int sh, float x, float y, float w, float h,
                          const Color& tint);

    // Part `src` (picture pixels; null: all of it) of a picture into the axis-aligned `dst`.
    void DrawTexture(TextureId id, SDL_Surface* surface, const PixelRect* src, const PixelRect& dst, bool flipX,
                     bool flipY, const Color& tint);
    // Part `src` of a picture (null surface: plain colour) onto any four corners, given in the
    // order top left, top right, bottom right, bottom left of the source.
    void DrawQuad(TextureId id, SDL_Surface* surface, const PixelRect& src, const Vec2 corners[4], const Color& tint);
    // Triangles (three indices each) over a picture, or plain colour when surface is null.
    void DrawTriangles(TextureId id, SDL_Surface* surface, const Vertex2* vertices, int vertexCount,
                       const int* indices, int indexCount);

    // Limits drawing to a rectangle; null lifts the limit.
    void SetClip(const PixelRect* clip);

    // The texture for a picture, made on first use.
    SDL_Texture* TextureFor(TextureId id, SDL_Surface* surface);
    void Forget(TextureId id);
    int CachedTextureCount() const { return static_cast<int>(textures.size()); }

private:
    // Software targets stretch pictures slowly (a scratch surface per copy), so a picture drawn at
    // the same size two frames running gets a copy made at that size, and later frames copy it
    // one to one. A few sizes are kept per picture; sizes that keep changing are drawn directly.
    struct Scaled {
        int sx = 0, sy = 0, sw = 0, sh = 0;   // source pixels
        int w = 0, h = 0;                     // target pixels
        SDL_Texture* texture = nullptr;       // null: asked for once, not made yet
        unsigned long long lastUse = 0;       // frame
    };
    SDL_Texture* ScaledFor(TextureId id, SDL_Surface* surface, int sx, int sy, int sw, int sh, int w, int h);
    void DropScaled(TextureId id);

    SDL_Renderer* target = nullptr;
    int width = 0;
    int height = 0;
    bool software = false;
    unsigned long long frame = 0;             // counted by Clear
    std::unordered_map<TextureId, SDL_Texture*> textures;
    std::unordered_map<TextureId, std::vector<Scaled>> scaled;
};

} // namespace rt
