#pragma once

#include "runtime/core/Math.h"
#include "runtime/io/Resource.h"
#include "runtime/render/TextureId.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace rt {

// A picture. One read from "NAME.png" knows only its size (from the file's header) until it is
// first drawn; then its pixels are decoded into the PictureCache, which may let them go again
// (each renderer drops its texture with them) and decodes them anew when they are drawn again.
// Its surface (Surface()) stays the same the whole time, holding the pixels only while they are
// decoded: a renderer records drawings of it and decodes (Ready) only what it really draws, not
// what a later opaque drawing covers or what did not change. A picture made in memory
// (SetPixels) keeps its pixels.
class Sprite : public Resource {
public:
    Sprite();
    ~Sprite() override;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // A picture on disk of the given size, decoded on first use.
    static std::shared_ptr<Sprite> FromFile(std::string file, int width, int height);

    // Takes `owned` as the picture's pixels for good; width and height follow it.
    void SetPixels(SDL_Surface* owned);
    // The pixels, decoded now if they are not held (null when there are none, or the file no
    // longer decodes: said once on stderr). Valid until the next Pixels() of another picture.
    SDL_Surface* Pixels() const;
    // The picture's surface for recording a drawing, without decoding: its pixels may be null
    // until Ready(). Null when there is nothing to draw (no picture, or it did not decode).
    SDL_Surface* Surface() const;
    // Makes sure `surface` (a Surface()) holds its pixels, decoding them if they were let go, and
    // counts it as drawn now; false when they cannot be had.
    static bool Ready(SDL_Surface* surface);
    // `surface`'s pixels (a Surface()) were made into a copy that draws without them: the cache
    // may let them go first.
    static void Spare(SDL_Surface* surface);
    // Whether there is anything to draw, without decoding.
    bool HasPicture() const { return width > 0 && height > 0 && (resident != nullptr || !file.empty()); }
    // Whether the pixels are held now.
    bool Decoded() const;

    int width = 0;                 // pixels
    int height = 0;                // pixels
    float pixelsPerUnit = 100.0f;  // world size = pixels / pixelsPerUnit
    Vec2 pivot{0.5f, 0.5f};        // 0..1 from the bottom left
    const TextureId textureId;     // the renderers' cache key for these pixels

    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }

private:
    friend class PictureCache;

    // Lets the decoded pixels go (and every renderer's texture of them).
    void DropPixels() const;

    std::string file;                          // empty: pixels made in memory
    // From a file: made with the sprite, its pixels (ours, not SDL's) only while decoded, and its
    // userdata this sprite. In memory: the surface given.
    mutable SDL_Surface* resident = nullptr;
    mutable bool failed = false;               // the file did not decode; not tried again
    // The cache's least-recently-drawn list.
    mutable const Sprite* newer = nullptr;
    mutable const Sprite* older = nullptr;
    mutable uint64_t lastUse = 0;              // cache frame of the last Pixels()
    mutable bool spared = false;               // baked since decoded: first to go
    mutable bool keepBaked = false;            // decoded again soon after it went spared: not spared now
    mutable uint64_t sparedGoneAt = 0;         // cache frame its pixels last went while spared
};

} // namespace rt
