#include "render/Sprite.h"

#include "io/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace rt {

Sprite::Sprite() : textureId(NewTextureId()) {}

Sprite::~Sprite() {
    ReleaseTexture(textureId);
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
}

namespace {

std::shared_ptr<Resource> LoadPng(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        std::fprintf(stderr, "%s: expected a PNG image (%s)\n", file.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        std::fprintf(stderr, "%s: cannot convert image (%s)\n", file.c_str(), SDL_GetError());
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->surface = rgba;
    sprite->width = rgba->w;
    sprite->height = rgba->h;
    return sprite;
}

const LoaderRegistrar pngLoader{".png", LoadPng};

} // namespace

} // namespace rt
