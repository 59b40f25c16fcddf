/*
 * Keeps a picture's SDL surface in place while its pixels come and go. The .png loader reads only
 * the size and makes a surface without pixel memory; Pixels() decodes into it on demand and hands
 * the sprite to PictureCache, and DropPixels() takes the memory away again. The surface's userdata
 * leads back to the sprite, so a renderer holding just the surface can ask for its pixels. A
 * non-empty `file` marks such a sprite; otherwise the surface passed to SetPixels holds the
 * pixels.
 */
#include "runtime/render/Sprite.h"

#include "runtime/io/Resources.h"
#include "runtime/render/PictureCache.h"
#include "runtime/render/PngFile.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace rt {

Sprite::Sprite() : textureId(NewTextureId()) {}

Sprite::~Sprite() {
    if (!file.empty()) {
        DropPixels();
        ReleaseTexture(textureId);
        if (resident != nullptr) SDL_FreeSurface(resident);   // the shell: its pixels went with DropPixels
        return;
    }
    ReleaseTexture(textureId);
    if (resident != nullptr) {
        SDL_FreeSurface(resident);
    }
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string file, int width, int height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->file = std::move(file);
    sprite->width = width;
    sprite->height = height;
    // A surface without pixels yet, so that drawings of it can be recorded before it is decoded.
    sprite->resident = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (sprite->resident != nullptr) {
        // A plain pointer, good only while the sprite lives; the destructor frees the surface
        // along with it.
        sprite->resident->userdata = sprite.get();
    }
    return sprite;
}

void Sprite::SetPixels(SDL_Surface* owned) {
    if (!file.empty()) {
        // Must come before `file` is cleared: DropPixels does nothing for a sprite without a file,
        // so the decoded memory would leak.
        DropPixels();
        ReleaseTexture(textureId);
        if (resident != nullptr) SDL_FreeSurface(resident);
        resident = nullptr;
        file.clear();
    } else if (resident != nullptr && resident != owned) {
        // Giving the surface already held skips this, since freeing it would leave `resident`
        // pointing at freed memory.
        ReleaseTexture(textureId);
        SDL_FreeSurface(resident);
    }
    resident = owned;
    // A null surface leaves a 0 by 0 picture, for which HasPicture() is false.
    width = owned != nullptr ? owned->w : 0;
    height = owned != nullptr ? owned->h : 0;
}

bool Sprite::Decoded() const {
    return resident != nullptr && resident->pixels != nullptr;
}

SDL_Surface* Sprite::Surface() const {
    return failed ? nullptr : resident;
}

SDL_Surface* Sprite::Pixels() const {
    if (file.empty()) {
        return resident;
    }
    if (resident == nullptr || failed) {
        return nullptr;
    }
    if (resident->pixels != nullptr) {
        PictureCache::Touch(*this);
        return resident;
    }
    void* pixels = SDL_SIMDAlloc(static_cast<size_t>(resident->pitch) * static_cast<size_t>(resident->h));
    if (pixels == nullptr || !PngFile::LoadInto(file, width, height, pixels, resident->pitch)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: expected a PNG image (%s)", file.c_str(),
                     pixels == nullptr ? "out of memory" : SDL_GetError());
        // Freeing null is harmless, so both failures share this path. Setting `failed` makes later
        // calls return null at once and not decode and log again.
        SDL_SIMDFree(pixels);
        failed = true;
        return nullptr;
    }
    resident->pixels = pixels;
    PictureCache::Hold(*this);
    return resident;
}

bool Sprite::Ready(SDL_Surface* surface) {
    const auto* sprite = static_cast<const Sprite*>(surface->userdata);
    if (sprite == nullptr) {
        return surface->pixels != nullptr;   // made in memory
    }
    return sprite->Pixels() != nullptr;
}

void Sprite::Spare(SDL_Surface* surface) {
    if (const auto* sprite = static_cast<const Sprite*>(surface->userdata); sprite != nullptr && sprite->Decoded()) {
        PictureCache::Spare(*sprite);
    }
}

void Sprite::DropPixels() const {
    if (file.empty() || resident == nullptr || resident->pixels == nullptr) {
        return;
    }
    // The cache and the renderers let go before the memory is freed. The null pointer then makes
    // Decoded() false and sends the next Pixels() back to the file.
    PictureCache::Release(*this);
    ReleasePixels(textureId);
    SDL_SIMDFree(resident->pixels);
    resident->pixels = nullptr;
}

namespace {

uint32_t BigEndian32(const unsigned char* p) {
    // Each byte is widened before the shift, as a high first byte moved up 24 bits would not fit
    // an int. The bytes 0, 0, 1, 0 give 256.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Only the header is read here: the signature and the size from the first chunk. The pixels
// wait until the picture is drawn, so that running without a window decodes nothing.
std::shared_ptr<Resource> LoadPng(const std::string& file) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[24];
    // 24 bytes: no stdio stream and its buffer for each of the hundred pictures a screen names.
    const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t got = in >= 0 ? ::pread(in, header, sizeof header, 0) : -1;
    if (in >= 0) ::close(in);
    // A failed open leaves -1 and a short file fewer than 24 bytes, so the header is compared only
    // once it is completely filled.
    if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: expected a PNG image (no PNG header)", file.c_str());
        return nullptr;
    }
    const uint32_t width = BigEndian32(header + 16);
    const uint32_t height = BigEndian32(header + 20);
    // Up to 16384 a side, a row takes at most 65536 bytes and the picture 2^30, so the casts and
    // the pitch all fit an int.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: expected a PNG image (size %ux%u)", file.c_str(), width, height);
        return nullptr;
    }
    return Sprite::FromFile(file, static_cast<int>(width), static_cast<int>(height));
}

const LoaderRegistrar pngLoader{".png", LoadPng};

} // namespace

} // namespace rt
