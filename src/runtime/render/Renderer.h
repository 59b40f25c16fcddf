#pragma once

#include "core/Math.h"

#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace rt {

class Sprite;

// Draws into one SDL renderer: the window's, or a software one over a surface (screenshots).
// Coordinates are target pixels, origin top left.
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
    // A texture made from a surface that the caller owns (text); cached by surface pointer.
    SDL_Texture* TextureFor(SDL_Surface* surface);
    void Forget(SDL_Surface* surface);

private:
    SDL_Renderer* target = nullptr;
    int width = 0;
    int height = 0;
    std::unordered_map<SDL_Surface*, SDL_Texture*> textures;
};

} // namespace rt
