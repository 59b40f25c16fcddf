/*
 * Reads and writes PNG files as 8-bit RGBA, through a png_image that libpng fills in steps. Both
 * loaders call Begin, which reads the header and so gives the size, then get or check the pixel
 * memory, then call Finish to decode into it. Between those two calls the image holds libpng's
 * resources, so a way out that skips Finish must free it. Failures leave their text in SDL's
 * error.
 */
#include "runtime/render/PngFile.h"

#include <SDL.h>
#include <png.h>

namespace rt {

namespace {

bool Begin(const std::string& file, png_image& image) {
    // libpng expects the struct zeroed with its version set before the first call.
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        SDL_SetError("%s", image.message);
        return false;
    }
    // R, G, B, A bytes in memory: SDL's RGBA32 on any byte order.
    image.format = PNG_FORMAT_RGBA;
    return true;
}

bool Finish(png_image& image, void* pixels, int pitch) {
    // The stride counts components, which are single bytes in this format, so SDL's pitch fits as
    // it is.
    if (png_image_finish_read(&image, nullptr, pixels, pitch, nullptr) == 0) {
        SDL_SetError("%s", image.message);   // the image is freed on failure too
        return false;
    }
    return true;
}

} // namespace

SDL_Surface* PngFile::Load(const std::string& file) {
    png_image image;
    if (!Begin(file, image)) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        png_image_free(&image);
        return nullptr;
    }
    if (!Finish(image, surface->pixels, surface->pitch)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

bool PngFile::LoadInto(const std::string& file, int width, int height, void* pixels, int pitch) {
    png_image image;
    if (!Begin(file, image)) {
        return false;
    }
    // Checked before decoding: libpng writes the file's own size, and a larger picture would run
    // past the caller's buffer.
    if (image.width != static_cast<png_uint_32>(width) || image.height != static_cast<png_uint_32>(height)) {
        SDL_SetError("the picture is %ux%u now, not %dx%d", image.width, image.height, width, height);
        png_image_free(&image);
        return false;
    }
    return Finish(image, pixels, pitch);
}

bool PngFile::Save(SDL_Surface* surface, const std::string& file) {
    // Works on a converted copy, so the caller's surface is unchanged and stays the caller's to
    // free.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgba->w);
    image.height = static_cast<png_uint_32>(rgba->h);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, file.c_str(), 0, rgba->pixels, rgba->pitch, nullptr) != 0;
    if (!ok) {
        SDL_SetError("%s", image.message);
    }
    png_image_free(&image);
    SDL_FreeSurface(rgba);
    return ok;
}

} // namespace rt
