#pragma once

#include <string>

struct SDL_Surface;

namespace rt {

// PNG files through libpng's simplified API, which SDL_ttf's FreeType already loads: linking
// SDL_image for this one format would map its TIFF, WebP and JPEG codecs into every start.
struct PngFile {
    // The picture in `file` as a new RGBA32 surface the caller frees; null when it cannot be read
    // as a PNG (SDL_GetError says why).
    static SDL_Surface* Load(const std::string& file);
    // Decodes the picture in `file` into `pixels`: RGBA32 rows `pitch` bytes apart, `width` x
    // `height` (the file's own size). False (SDL_GetError says why) when it cannot.
    static bool LoadInto(const std::string& file, int width, int height, void* pixels, int pitch);
    // Writes `surface` (any pixel format) as an 8-bit RGBA PNG; false (SDL_GetError says why) when
    // it cannot.
    static bool Save(SDL_Surface* surface, const std::string& file);
};

} // namespace rt
