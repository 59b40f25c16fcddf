#include "runtime/render/Renderer.h"

#include "runtime/render/PictureCache.h"
#include "runtime/render/PixelBlend.h"
#include "runtime/render/SoftBlit.h"
#include "runtime/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rt {

std::vector<Renderer*>& LiveRenderers();

namespace {

constexpr size_t kSizesPerPicture = 24;                 // a sliced frame takes nine, two bars of one 18
constexpr long long kBakedPixelsEach = 2048LL * 2048;    // bigger stretches are drawn piece by piece
// Bytes of baked pictures a renderer keeps: a fight bakes about five screens' worth (its stretched
// backdrop layers with their margins), so six screens of the target, within these bounds.
constexpr long long kBakedScreens = 6;
constexpr long long kBakedBudgetLeast = 8LL << 20;
constexpr long long kBakedBudgetMost = 48LL << 20;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}

SDL_Color ToSdl(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Cuts from the span [start, start + length) the end that [coverStart, coverStart + coverLength)
// covers; a cover inside the span leaves it whole.
void TrimSpan(int& start, int& length, const int coverStart, const int coverLength) {
    const int coverEnd = coverStart + coverLength;
    if (coverStart <= start && coverEnd > start) {
        length -= coverEnd - start;
        start = coverEnd;
    } else if (coverStart < start + length && coverEnd >= start + length) {
        length = coverStart - start;
    }
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

void Tint(SDL_Texture* texture, const SDL_Color& tint) {
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
}

// The whole target pixels a software copy covers: its corners rounded.
SDL_Rect RoundedRect(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    return {x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0};
}

SDL_Rect OuterRect(float x0, float y0, float x1, float y1, int pad) {
    const int left = static_cast<int>(std::floor(x0)) - pad;
    const int top = static_cast<int>(std::floor(y0)) - pad;
    return {left, top, static_cast<int>(std::ceil(x1)) + pad - left, static_cast<int>(std::ceil(y1)) + pad - top};
}

// FNV-1a over what decides a drawing's pixels.
struct KeyHash {
    uint64_t value = 1469598103934665603ull;
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value = (value ^ p[i]) * 1099511628211ull;
        }
    }
    template <typename T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
};

} // namespace

Renderer::Renderer(SDL_Renderer* target_, SDL_Surface* targetPixels) : target(target_) {
    SDL_GetRendererOutputSize(target, &width, &height);
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (software) {
        pixels = targetPixels;
    }
    if (SDL_Window* window = SDL_RenderGetWindow(target)) {
        // A window's surface: baked pictures in its own layout copy without conversion.
        const Uint32 format = SDL_GetWindowPixelFormat(window);
        if (SDL_BYTESPERPIXEL(format) == 4 && SDL_BITSPERPIXEL(format) >= 24 && !SDL_ISPIXELFORMAT_INDEXED(format)) {
            outFormat = format;
        }
    }
    LiveRenderers().push_back(this);
}

Renderer::~Renderer() {
    std::erase(LiveRenderers(), this);
    for (auto& [id, picture] : textures) {
        if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    }
    for (auto& [id, list] : baked) {
        for (Baked& b : list) {
            if (b.texture != nullptr) SDL_DestroyTexture(b.texture);
        }
    }
    if (scratch != nullptr) SDL_DestroyTexture(scratch);
    if (layer != nullptr) SDL_FreeSurface(layer);
}

SDL_Renderer* Renderer::Target() {
    if (recording) {
        // Drawn in full, in order, before whatever is drawn straight into the target.
        recording = false;
        for (const Command& c : commands) Execute(c, nullptr);
        ApplyClip(clipOn ? &clipRect : nullptr);
        lastDrawnPixels = static_cast<long long>(width) * height;
    }
    lastRecords.clear();
    drawWhole = true;
    return target;
}

void Renderer::BeginFrame(const Color& clear) {
    ++frame;
    // Pictures drawn this frame stay decoded until it has been drawn (each is decoded as it is drawn).
    PictureCache::NextFrame();
    clipOn = false;
    ApplyClip(nullptr);
    if (!software) {
        const SDL_Color c = ToSdl(clear);
        SDL_SetRenderDrawColor(target, c.r, c.g, c.b, c.a);
        SDL_RenderClear(target);
        return;
    }
    recording = true;
    commands.clear();
    vertexArena.clear();
    indexArena.clear();
    records.clear();
    Command c;
    c.op = Op::Clear;
    c.color = ToSdl(clear);
    Submit(c);
}

void Renderer::EndFrame() {
    if (!recording) {
        return;
    }
    recording = false;
    DrawRecorded();
}

void Renderer::DrawRecorded() {
    const bool sameSize = width == lastWidth && height == lastHeight;
    bool whole = drawWhole || !sameSize;
    // Scrolling moves the target's pixels, which needs them at hand and of the target's size.
    const bool mayScroll = pixels != nullptr && !SDL_MUSTLOCK(pixels) && pixels->w == width && pixels->h == height &&
                           pixels->format->BytesPerPixel == 4;
    if (!whole) {
        dirty.Compute(lastRecords, records, width, height, mayScroll);
        whole = dirty.whole;
    }
    UpdateLayer(!drawWhole && sameSize, mayScroll);
    lastDrawnPixels = 0;
    if (whole) {
        DrawTargetArea({0, 0, width, height});
        lastDrawnPixels = static_cast<long long>(width) * height;
    } else {
        if (dirty.shift.x != 0 || dirty.shift.y != 0) {
            SDL_RenderFlush(target);
            // What is drawn again below need not be moved first.
            ScrollPixels(pixels->pixels, pixels->pitch, width, height, dirty.shift.x, dirty.shift.y,
                         dirty.rects.data(), static_cast<int>(dirty.rects.size()));
        }
        for (const SDL_Rect& r : dirty.rects) {
            DrawTargetArea(r);
            lastDrawnPixels += static_cast<long long>(r.w) * r.h;
        }
    }
    ApplyClip(nullptr);
    std::swap(lastRecords, records);
    drawWhole = false;
    lastWidth = width;
    lastHeight = height;
}

// Follows the frame before's leading drawings, up to `limit` of them, into this frame once the
// target moved by `by`: each must show the same again, or have moved wholly off the target, and
// only a drawing that just came in at the uncovered edges may come in between. With `damage`, a
// copy of the same picture that took a step of its own (a backdrop piece with its own parallax
// rate, a shadow, one whose rounded size changed by a pixel) follows too, and the area of where
// it was and is goes into `damage`, while those areas stay under half the target. Stops at the
// first that does none of these, and at one whose pixels do not follow a scroll. Returns how many
// of the frame before's and of this frame's were followed.
std::pair<size_t, size_t> Renderer::Follow(SDL_Point by, size_t limit, std::vector<SDL_Rect>* damage) const {
    const SDL_Rect screen{0, 0, width, height};
    const auto leftTarget = [&](const DrawRecord& d) {
        const SDL_Rect moved{d.bounds.x + by.x, d.bounds.y + by.y, d.bounds.w, d.bounds.h};
        return (by.x != 0 || by.y != 0) && !SDL_HasIntersection(&moved, &screen);
    };
    const auto cameIn = [&](const DrawRecord& d) {
        const SDL_Rect& b = d.bounds;
        return (by.x > 0 && b.x + b.w <= by.x) || (by.x < 0 && b.x >= width + by.x) ||
               (by.y > 0 && b.y + b.h <= by.y) || (by.y < 0 && b.y >= height + by.y);
    };
    const long long damageMost = static_cast<long long>(width) * height / 2;
    long long damaged = 0;
    const auto stepped = [&](const DrawRecord& before, const DrawRecord& now) {
        if (damage == nullptr || before.scroll != DrawRecord::Scroll::Moves ||
            now.scroll != DrawRecord::Scroll::Moves || before.look != now.look) {
            return false;
        }
        SDL_Rect was{before.bounds.x + by.x, before.bounds.y + by.y, before.bounds.w, before.bounds.h};
        if (!SDL_IntersectRect(&was, &screen, &was)) was = now.bounds;
        SDL_Rect both;
        SDL_UnionRect(&was, &now.bounds, &both);
        if (damaged + static_cast<long long>(both.w) * both.h > damageMost) {
            return false;
        }
        damaged += static_cast<long long>(both.w) * both.h;
        damage->push_back(both);
        return true;
    };
    if (damage != nullptr) damage->clear();
    size_t i = 0, j = 0;
    if (records.empty() || lastRecords.empty() || records[0].scroll != DrawRecord::Scroll::Everywhere) {
        return {0, 0};
    }
    limit = std::min(limit, lastRecords.size());
    while (i < limit) {
        const bool follows = j < records.size() && records[j].scroll != DrawRecord::Scroll::Stays;
        // One that went off the target is passed over when the next one shows this one again
        // (a tile that left while its neighbour scrolled on), else it may have stepped.
        const bool gone = leftTarget(lastRecords[i]);
        const bool nextShown =
            gone && follows && i + 1 < lastRecords.size() && DirtyRegion::Same(lastRecords[i + 1], records[j], by);
        if (follows && DirtyRegion::Same(lastRecords[i], records[j], by)) {
            ++i;
            ++j;
        } else if (follows && !nextShown && stepped(lastRecords[i], records[j])) {
            ++i;
            ++j;
        } else if (gone) {
            ++i;
        } else if (follows && cameIn(records[j])) {
            ++j;
        } else {
            break;
        }
    }
    return {i, j};
}

// Keeps the backdrop layer in step with this frame: moved with the scroll and its uncovered edges
// drawn, or made afresh once the camera glides over a backdrop that stayed the same a while, or
// given up when what it holds changed.
void Renderer::UpdateLayer(bool compared, bool mayScroll) {
    if (!mayScroll || !compared) {
        layerCount = 0;
        recentPrefixes.fill(0);
        return;
    }
    const auto area = [](const std::vector<SDL_Rect>& rects) {
        long long sum = 0;
        for (const SDL_Rect& r : rects) sum += static_cast<long long>(r.w) * r.h;
        return sum;
    };
    SDL_Point by = dirty.scroll;
    size_t prefix = Follow(by, lastRecords.size(), &layerDamage).second;
    if (by.x != 0 || by.y != 0) {
        const long long scrolledDamage = area(layerDamage);
        const size_t still = Follow({0, 0}, lastRecords.size(), &layerDamage).second;
        if (still > prefix || (still == prefix && area(layerDamage) <= scrolledDamage)) {
            prefix = still;
            by = {0, 0};
        }
    }
    const bool scrolled = by.x != 0 || by.y != 0;
    // The layer holds only what followed the scroll over the last frames: a car's shadow that
    // moved with the camera for a frame or two and then stopped must not go into it, or the layer
    // is made again soon.
    recentPrefixes[recentAt] = prefix;
    recentAt = (recentAt + 1) % kRecentPrefixes;
    size_t settled = prefix;
    for (const size_t p : recentPrefixes) settled = std::min(settled, p);
    size_t count = 0;
    bool kept = false;
    if (layerCount > 0 && layer != nullptr && layer->w == width && layer->h == height) {
        const auto [followed, now] = Follow(by, layerCount, &layerDamage);
        kept = followed == layerCount;
        count = now;
    }
    // A layer made while the backdrop was still settling holds less than it could (a little
    // slack: pieces scrolling in and out move the counts by one or two).
    const bool grown = settled > count + 2;
    if (kept && !grown) {
        layerCount = count;
        if (scrolled) {
            layerOrigin = {((layerOrigin.x - by.x) % width + width) % width,
                           ((layerOrigin.y - by.y) % height + height) % height};
            if (by.x > 0) DrawLayerArea({0, 0, by.x, height});
            if (by.x < 0) DrawLayerArea({width + by.x, 0, -by.x, height});
            if (by.y > 0) DrawLayerArea({0, 0, width, by.y});
            if (by.y < 0) DrawLayerArea({0, height + by.y, width, -by.y});
        }
        for (const SDL_Rect& r : layerDamage) DrawLayerArea(r);
    } else {
        layerCount = 0;
        if (scrolled && settled >= 2) {
            if (layer == nullptr || layer->w != width || layer->h != height ||
                layer->format->format != pixels->format->format) {
                if (layer != nullptr) SDL_FreeSurface(layer);
                layer = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, pixels->format->format);
            }
            if (layer != nullptr) {
                layerCount = settled;
                layerOrigin = {0, 0};
                DrawLayerArea({0, 0, width, height});
            }
        }
    }
    if (layerFailed) {
        layerCount = 0;
        layerFailed = false;
    }
}

// The layer wraps round: target pixel (x, y) is kept at layer pixel ((x + layerOrigin.x) mod
// width, (y + layerOrigin.y) mod height), so a scroll moves the origin instead of the pixels.
// Calls `each(piece, offset)` for the pieces of target area `area` that lie in one run of the
// layer, with `offset` from a piece's target pixels to its layer pixels.
template <typename Each>
void Renderer::ForLayerPieces(const SDL_Rect& area, Each each) const {
    const int wrapX = width - layerOrigin.x;    // the target column kept at layer column 0
    const int wrapY = height - layerOrigin.y;
    const int xs[3] = {area.x, std::clamp(wrapX, area.x, area.x + area.w), area.x + area.w};
    const int ys[3] = {area.y, std::clamp(wrapY, area.y, area.y + area.h), area.y + area.h};
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            const SDL_Rect piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (piece.w > 0 && piece.h > 0) {
                each(piece, SDL_Point{layerOrigin.x - (i == 1 ? width : 0), layerOrigin.y - (j == 1 ? height : 0)});
            }
        }
    }
}

void Renderer::DrawLayerArea(const SDL_Rect& area) {
    if (layerCount == 0) {
        return;
    }
    SDL_Surface* targetPixels = pixels;
    pixels = layer;
    drawingLayer = true;
    ForLayerPieces(area, [&](const SDL_Rect& piece, SDL_Point offset) {
        pixelsOffset = offset;
        DrawArea(piece, 0, layerCount);
    });
    pixelsOffset = {0, 0};
    drawingLayer = false;
    pixels = targetPixels;
}

bool Renderer::RefuseSdlInLayer() {
    if (drawingLayer) {
        layerFailed = true;
    }
    return drawingLayer;
}

void Renderer::DrawTargetArea(const SDL_Rect& area) {
    if (layerCount > 0) {
        bool copied = true;
        ForLayerPieces(area, [&](const SDL_Rect& piece, SDL_Point offset) {
            const auto* from = static_cast<const Uint8*>(layer->pixels) +
                               static_cast<ptrdiff_t>(piece.y + offset.y) * layer->pitch +
                               static_cast<ptrdiff_t>(piece.x + offset.x) * 4;
            copied = copied && Blit(from, layer->pitch, layer->format->format, piece, false);
        });
        if (copied) {
            DrawArea(area, layerCount, commands.size());
            return;
        }
    }
    DrawArea(area, 0, commands.size());
}

// Draws the recorded frame inside `area`. What a later opaque drawing covers is not drawn: a
// drawing wholly under one is skipped, and one crossed edge to edge by one loses that band (the
// sky under the ground, the clear under a full-screen backdrop).
void Renderer::DrawArea(const SDL_Rect& area, size_t begin, size_t end) {
    occluders.clear();
    for (size_t i = begin; i < end; ++i) {
        if (commands[i].occludes && SDL_HasIntersection(&records[i].bounds, &area)) occluders.push_back(i);
    }
    for (size_t i = begin; i < end; ++i) {
        SDL_Rect part;
        if (!SDL_IntersectRect(&records[i].bounds, &area, &part)) {
            continue;
        }
        bool hidden = false;
        for (const size_t j : occluders) {
            if (j <= i) continue;
            const SDL_Rect& o = records[j].bounds;
            const bool acrossX = o.x <= part.x && o.x + o.w >= part.x + part.w;
            const bool acrossY = o.y <= part.y && o.y + o.h >= part.y + part.h;
            if (acrossX) {
                TrimSpan(part.y, part.h, o.y, o.h);
            } else if (acrossY) {
                TrimSpan(part.x, part.w, o.x, o.w);
            }
            if (part.w <= 0 || part.h <= 0) {
                hidden = true;
                break;
            }
        }
        if (!hidden) {
            Execute(commands[i], &part);
        }
    }
}

void Renderer::Clear(const Color& color) {
    ++frame;
    PictureCache::NextFrame();
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(target, c.r, c.g, c.b, c.a);
    SDL_RenderClear(target);
    drawWhole = true;
}

void Renderer::FillRect(float x, float y, float w, float h, const Color& color) {
    if (color.a <= 0.0f) {
        return;
    }
    Command c;
    c.op = Op::Fill;
    c.dst = {x, y, w, h};
    c.color = ToSdl(color);
    Submit(c);
}

// A software target copies most pictures from their own pixels (baked or sampled), so their
// texture, a second copy of the pixels, is made only where one is drawn through SDL: a plain
// copy in the target's own layout, and triangles. A GPU target makes it at once.
Renderer::Picture* Renderer::PictureFor(TextureId id, SDL_Surface* surface) {
    if (surface == nullptr || id == 0) {
        return nullptr;
    }
    auto it = textures.find(id);
    if (it == textures.end()) {
        Picture picture;
        // Opaque pictures copy without blending on software targets (a plain row copy).
        picture.opaque = software && IsOpaque(surface);
        it = textures.emplace(id, picture).first;
        if (!software && MakeTexture(it->second, surface) == nullptr) {
            return nullptr;
        }
    }
    return software || it->second.texture != nullptr ? &it->second : nullptr;
}

const Renderer::Picture* Renderer::KnownPicture(TextureId id) const {
    const auto it = textures.find(id);
    return it != textures.end() ? &it->second : nullptr;
}

SDL_Texture* Renderer::MakeTexture(Picture& picture, SDL_Surface* surface) {
    if (picture.texture == nullptr && !picture.failed) {
        picture.texture = SDL_CreateTextureFromSurface(target, surface);
        if (picture.texture != nullptr) {
            SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
        } else {
            picture.failed = true;
        }
    }
    return picture.texture;
}

int Renderer::MadeTextureCount() const {
    int made = 0;
    for (const auto& [id, picture] : textures) {
        made += picture.texture != nullptr ? 1 : 0;
    }
    return made;
}

SDL_Texture* Renderer::TextureFor(TextureId id, SDL_Surface* surface) {
    Picture* picture = PictureFor(id, surface);
    return picture != nullptr ? MakeTexture(*picture, surface) : nullptr;
}

void Renderer::DropBaked(TextureId id) {
    const auto it = baked.find(id);
    if (it == baked.end()) {
        return;
    }
    for (Baked& b : it->second) {
        if (b.texture != nullptr) {
            SDL_DestroyTexture(b.texture);
            bakedBytes -= 4LL * b.window.w * b.window.h;
        }
    }
    baked.erase(it);
}

// Least recently used baked pictures go until the rest fit the budget.
void Renderer::TrimBaked() {
    const long long budget =
        std::clamp(kBakedScreens * 4LL * width * height, kBakedBudgetLeast, kBakedBudgetMost);
    while (bakedBytes > budget) {
        Baked* oldest = nullptr;
        for (auto& [id, list] : baked) {
            for (Baked& b : list) {
                if (b.texture != nullptr && (oldest == nullptr || b.lastUse < oldest->lastUse)) oldest = &b;
            }
        }
        if (oldest == nullptr) {
            return;
        }
        SDL_DestroyTexture(oldest->texture);
        oldest->texture = nullptr;
        bakedBytes -= 4LL * oldest->window.w * oldest->window.h;
    }
}

// A window of the stretch `window` asks for, grown towards the rest of the stretched picture so
// that a scrolled backdrop still falls inside it for a while.
SDL_Rect Renderer::PaddedWindow(const SDL_Rect& whole, const SDL_Rect& window) const {
    const int padX = width / 8;
    const int padY = height / 8;
    const int x0 = std::max(0, window.x - padX);
    const int y0 = std::max(0, window.y - padY);
    const int x1 = std::min(whole.w, window.x + window.w + padX);
    const int y1 = std::min(whole.h, window.y + window.h + padY);
    const SDL_Rect padded{x0, y0, x1 - x0, y1 - y0};
    return static_cast<long long>(padded.w) * padded.h <= kBakedPixelsEach ? padded : window;
}

bool Renderer::SameStretch(const Baked& b, const Command& command, const SDL_Rect& whole) {
    return SameRect(b.src, command.src) && b.w == whole.w && b.h == whole.h && b.flipX == command.flipX &&
           b.flipY == command.flipY && SameColor(b.tint, command.color);
}

// Every window of one stretch holds the same pixels: any baked one around `window` serves.
SDL_Texture* Renderer::FindBaked(const Command& command, const SDL_Rect& whole, const SDL_Rect& window,
                                 SDL_Rect& bakedWindow) {
    const auto it = baked.find(command.id);
    if (it == baked.end()) {
        return nullptr;
    }
    for (Baked& b : it->second) {
        SDL_Rect inside;
        if (b.texture != nullptr && SameStretch(b, command, whole) && SDL_IntersectRect(&b.window, &window, &inside) &&
            SameRect(inside, window)) {
            b.lastUse = frame;
            bakedWindow = b.window;
            return b.texture;
        }
    }
    return nullptr;
}

SDL_Texture* Renderer::BakedFor(const Command& command, const SDL_Rect& whole, const SDL_Rect& window, bool opaque,
                                SDL_Rect& bakedWindow) {
    if (SDL_Texture* found = FindBaked(command, whole, window, bakedWindow)) {
        return found;
    }
    std::vector<Baked>& list = baked[command.id];
    Baked* same = nullptr;   // the same stretch, any window
    for (Baked& b : list) {
        if (SameStretch(b, command, whole)) {
            same = &b;
            break;
        }
    }
    if (same != nullptr) {
        if (same->lastUse < frame) {
            // Asked for again in a later frame: it is staying like this (or only scrolling).
            const SDL_Rect padded = PaddedWindow(whole, window);
            SDL_Texture* texture =
                SDL_CreateTexture(target, outFormat, SDL_TEXTUREACCESS_STREAMING, padded.w, padded.h);
            void* into = nullptr;
            int pitch = 0;
            const SoftStretch how{command.src, whole.w, whole.h, command.flipX, command.flipY, command.color};
            bool ok = false;
            if (texture != nullptr && Sprite::Ready(command.surface) &&
                SDL_LockTexture(texture, nullptr, &into, &pitch) == 0) {
                ok = StretchInto(command.surface, how, padded, outFormat, into, pitch);
                SDL_UnlockTexture(texture);
            }
            if (ok) {
                if (same->texture != nullptr) {
                    SDL_DestroyTexture(same->texture);
                    bakedBytes -= 4LL * same->window.w * same->window.h;
                }
                SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                same->texture = texture;
                same->window = padded;
                same->lastUse = frame;
                bakedBytes += 4LL * padded.w * padded.h;
                if (SameRect(padded, {0, 0, whole.w, whole.h})) {
                    Sprite::Spare(command.surface);   // all of the stretch is baked
                }
                TrimBaked();
                if (same->texture != nullptr) {
                    bakedWindow = padded;
                    return texture;
                }
                return nullptr;
            }
            if (texture != nullptr) SDL_DestroyTexture(texture);
        }
        same->lastUse = frame;
        return nullptr;
    }
    if (list.size() >= kSizesPerPicture) {
        auto oldest = std::min_element(list.begin(), list.end(),
                                       [](const Baked& a, const Baked& b) { return a.lastUse < b.lastUse; });
        if (oldest->texture != nullptr) {
            SDL_DestroyTexture(oldest->texture);
            bakedBytes -= 4LL * oldest->window.w * oldest->window.h;
        }
        list.erase(oldest);
    }
    Baked b;
    b.src = command.src;
    b.w = whole.w;
    b.h = whole.h;
    b.flipX = command.flipX;
    b.flipY = command.flipY;
    b.tint = command.color;
    b.window = window;
    b.lastUse = frame;
    list.push_back(b);
    return nullptr;
}

SDL_Texture* Renderer::Scratch(int w, int h) {
    if (scratch == nullptr || scratchW < w || scratchH < h) {
        if (scratch != nullptr) SDL_DestroyTexture(scratch);
        scratchW = std::max(w, scratchW);
        scratchH = std::max(h, scratchH);
        scratch = SDL_CreateTexture(target, outFormat, SDL_TEXTUREACCESS_STREAMING, scratchW, scratchH);
    }
    return scratch;
}

Uint8* Renderer::PixelsAt(const SDL_Rect& to) {
    const int x = to.x + pixelsOffset.x;
    const int y = to.y + pixelsOffset.y;
    if (pixels == nullptr || SDL_MUSTLOCK(pixels) || x < 0 || y < 0 || x + to.w > pixels->w || y + to.h > pixels->h) {
        return nullptr;
    }
    SDL_RenderFlush(target);   // whatever SDL still holds goes first
    return static_cast<Uint8*>(pixels->pixels) + static_cast<ptrdiff_t>(y) * pixels->pitch +
           static_cast<ptrdiff_t>(x) * 4;
}

bool Renderer::Blit(const void* from, int fromPitch, Uint32 fromFormat, const SDL_Rect& to, bool blend) {
    if (pixels == nullptr) {
        return false;
    }
    const Uint32 targetFormat = pixels->format->format;
    if (blend) {
        if (fromFormat != blendFormat) {
            blendFormat = fromFormat;
            blendShift = -1;
            CanBlendRows(fromFormat, targetFormat, &blendShift);
        }
        if (blendShift < 0) return false;
    } else if (fromFormat != targetFormat) {
        return false;
    }
    Uint8* into = PixelsAt(to);
    if (into == nullptr) {
        return false;
    }
    if (blend) {
        BlendRows(from, fromPitch, into, pixels->pitch, to.w, to.h, blendShift);
    } else {
        CopyRows(from, fromPitch, into, pixels->pitch, to.w, to.h);
    }
    return true;
}

bool Renderer::BlitTexture(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to, bool blend) {
    if (pixels == nullptr) {
        return false;
    }
    Uint32 format = 0;
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0 ||
        SDL_LockTexture(texture, &from, &locked, &pitch) != 0) {
        return false;
    }
    const bool done = Blit(locked, pitch, format, to, blend);
    SDL_UnlockTexture(texture);
    return done;
}

void Renderer::Forget(TextureId id) {
    DropBaked(id);
    const auto it = textures.find(id);
    if (it != textures.end()) {
        if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
        textures.erase(it);
    }
}

void Renderer::ForgetPixels(TextureId id) {
    if (!software) {
        Forget(id);
        return;
    }
    const auto it = textures.find(id);
    if (it != textures.end() && it->second.texture != nullptr) {
        SDL_DestroyTexture(it->second.texture);
        it->second.texture = nullptr;
    }
}

void Renderer::DrawSprite(const Sprite& sprite, float cx, float cy, float w, float h, float angle, bool flipX,
                          bool flipY, const Color& tint) {
    if (tint.a <= 0.0f) {
        return;
    }
    SDL_Surface* pixels = sprite.Surface();
    if (pixels == nullptr) {
        return;
    }
    if (std::fabs(angle) < 1e-3f) {
        DrawTexture(sprite.textureId, pixels, nullptr, {cx - w * 0.5f, cy - h * 0.5f, w, h}, flipX, flipY, tint);
        return;
    }
    Command c;
    c.op = Op::CopyTurned;
    c.id = sprite.textureId;
    c.surface = pixels;
    c.src = {0, 0, pixels->w, pixels->h};
    c.dst = {cx - w * 0.5f, cy - h * 0.5f, w, h};
    c.angle = angle;
    c.flipX = flipX;
    c.flipY = flipY;
    c.color = ToSdl(tint);
    Submit(c);
}

void Renderer::DrawSpriteRegion(const Sprite& sprite, int sx, int sy, int sw, int sh, float x, float y, float w,
                                float h, const Color& tint) {
    const PixelRect src{static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sw), static_cast<float>(sh)};
    DrawTexture(sprite.textureId, sprite.Surface(), &src, {x, y, w, h}, false, false, tint);
}

void Renderer::DrawTexture(TextureId id, SDL_Surface* surface, const PixelRect* src, const PixelRect& dst, bool flipX,
                           bool flipY, const Color& tint) {
    if (surface == nullptr || id == 0 || tint.a <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f) {
        return;
    }
    Command c;
    c.op = Op::Copy;
    c.id = id;
    c.surface = surface;
    if (src != nullptr) {
        // Whole picture pixels: a fill shows whole rows and columns of its picture.
        const int x0 = static_cast<int>(std::floor(src->x));
        const int y0 = static_cast<int>(std::floor(src->y));
        c.src = {x0, y0, static_cast<int>(std::ceil(src->x + src->w)) - x0,
                 static_cast<int>(std::ceil(src->y + src->h)) - y0};
        if (c.src.w <= 0 || c.src.h <= 0) {
            return;
        }
    } else {
        c.src = {0, 0, surface->w, surface->h};
    }
    c.dst = {dst.x, dst.y, dst.w, dst.h};
    c.flipX = flipX;
    c.flipY = flipY;
    c.color = ToSdl(tint);
    Submit(c);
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
    Command c;
    c.op = Op::Triangles;
    c.id = surface != nullptr ? id : 0;
    c.surface = surface;
    c.firstVertex = static_cast<int>(vertexArena.size());
    c.vertexCount = vertexCount;
    c.firstIndex = static_cast<int>(indexArena.size());
    c.indexCount = indexCount;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex2& in = vertices[i];
        vertexArena.push_back({{in.position.x, in.position.y}, ToSdl(in.color), {in.uv.x, in.uv.y}});
    }
    indexArena.insert(indexArena.end(), indices, indices + indexCount);
    Submit(c);
}

void Renderer::SetClip(const PixelRect* clip) {
    if (clip == nullptr) {
        clipOn = false;
    } else {
        const int x0 = static_cast<int>(std::floor(clip->x));
        const int y0 = static_cast<int>(std::floor(clip->y));
        const int x1 = static_cast<int>(std::ceil(clip->x + clip->w));
        const int y1 = static_cast<int>(std::ceil(clip->y + clip->h));
        clipOn = true;
        clipRect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (!recording) {
        ApplyClip(clipOn ? &clipRect : nullptr);
    }
}

void Renderer::ApplyClip(const SDL_Rect* clip) {
    if (clip == nullptr) {
        if (appliedClipOn) {
            SDL_RenderSetClipRect(target, nullptr);
            appliedClipOn = false;
        }
        return;
    }
    if (appliedClipOn && SameRect(*clip, appliedClip)) {
        return;
    }
    // SDL treats an empty clip as "no clip": keep one pixel off screen instead.
    const SDL_Rect rect = clip->w > 0 && clip->h > 0 ? *clip : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(target, &rect);
    appliedClipOn = true;
    appliedClip = *clip;
}

bool Renderer::Bounds(const Command& c, SDL_Rect& out) const {
    switch (c.op) {
    case Op::Clear: out = {0, 0, width, height}; break;
    case Op::Fill: out = OuterRect(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h, 0); break;
    case Op::Copy:
        out = software ? RoundedRect(c.dst) : OuterRect(c.dst.x, c.dst.y, c.dst.x + c.dst.w, c.dst.y + c.dst.h, 1);
        break;
    case Op::CopyTurned: {
        const float a = c.angle * kDegToRad;
        const float ex = std::fabs(c.dst.w * 0.5f * std::cos(a)) + std::fabs(c.dst.h * 0.5f * std::sin(a));
        const float ey = std::fabs(c.dst.w * 0.5f * std::sin(a)) + std::fabs(c.dst.h * 0.5f * std::cos(a));
        const float cx = c.dst.x + c.dst.w * 0.5f;
        const float cy = c.dst.y + c.dst.h * 0.5f;
        out = OuterRect(cx - ex, cy - ey, cx + ex, cy + ey, 2);
        break;
    }
    case Op::Triangles: {
        const SDL_Vertex* v = vertexArena.data() + c.firstVertex;
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (int i = 1; i < c.vertexCount; ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        out = OuterRect(x0, y0, x1, y1, 1);
        break;
    }
    }
    const SDL_Rect screen{0, 0, width, height};
    if (!SDL_IntersectRect(&out, &screen, &out)) {
        return false;
    }
    return !c.clipped || SDL_IntersectRect(&out, &c.clip, &out);
}

void Renderer::Submit(Command& c) {
    c.clipped = clipOn;
    c.clip = clipRect;
    SDL_Rect bounds;
    if (!Bounds(c, bounds)) {
        // Nothing of it reaches the target, whatever its flip or turn.
        if (c.op == Op::Triangles) {
            vertexArena.resize(static_cast<size_t>(c.firstVertex));
            indexArena.resize(static_cast<size_t>(c.firstIndex));
        }
        return;
    }
    if (!recording) {
        Execute(c, nullptr);
        if (c.op == Op::Triangles) {
            vertexArena.clear();
            indexArena.clear();
        }
        drawWhole = true;
        return;
    }
    KeyHash key;
    key.Add(c.op);
    key.Add(c.flipX);
    key.Add(c.flipY);
    key.Add(bounds);   // the clip's effect, and a moved drawing's new place
    key.Add(c.id);
    key.Add(c.color);
    switch (c.op) {
    case Op::Clear: break;
    case Op::Fill: key.Add(c.dst); break;
    case Op::Copy:
        key.Add(c.src);
        key.Add(software ? RoundedRect(c.dst) : SDL_Rect{});
        if (!software) key.Add(c.dst);
        break;
    case Op::CopyTurned:
        key.Add(c.src);
        key.Add(c.dst);
        key.Add(c.angle);
        break;
    case Op::Triangles:
        key.Bytes(vertexArena.data() + c.firstVertex, sizeof(SDL_Vertex) * static_cast<size_t>(c.vertexCount));
        key.Bytes(indexArena.data() + c.firstIndex, sizeof(int) * static_cast<size_t>(c.indexCount));
        break;
    }
    if (c.clipped) key.Add(c.clip);
    switch (c.op) {
    case Op::Clear: c.occludes = c.color.a == 255; break;
    case Op::Fill:
        // Only whole-pixel rectangles fill every pixel of their bounds.
        c.occludes = software && c.color.a == 255 && c.dst.x == std::floor(c.dst.x) &&
                     c.dst.y == std::floor(c.dst.y) && c.dst.w == std::floor(c.dst.w) && c.dst.h == std::floor(c.dst.h);
        break;
    case Op::Copy:
        // A picture not decoded yet is not decoded to learn this: it may never be drawn.
        if (software && c.color.a == 255) {
            const Picture* picture = c.surface->pixels != nullptr ? PictureFor(c.id, c.surface) : KnownPicture(c.id);
            c.occludes = picture != nullptr && picture->opaque;
        }
        break;
    default: break;
    }
    DrawRecord record{key.value, bounds};
    // What a scroll of the whole target keeps: a clear anywhere, and a one-to-one software copy
    // (its pixels follow its whole-pixel place) unless a clip that stays put cuts it.
    if (c.op == Op::Clear) {
        KeyHash shape;
        shape.Add(c.op);
        shape.Add(c.color);
        record.scroll = DrawRecord::Scroll::Everywhere;
        record.shape = shape.value;
    } else if (c.op == Op::Copy && software && !c.clipped) {
        const SDL_Rect whole = RoundedRect(c.dst);
        KeyHash shape;
        shape.Add(c.op);
        shape.Add(c.flipX);
        shape.Add(c.flipY);
        shape.Add(c.id);
        shape.Add(c.color);
        shape.Add(c.src);
        record.look = shape.value;
        shape.Add(whole.w);
        shape.Add(whole.h);
        record.scroll = DrawRecord::Scroll::Moves;
        record.shape = shape.value;
        record.place = {whole.x, whole.y};
    }
    commands.push_back(c);
    records.push_back(record);
}

void Renderer::Execute(const Command& c, const SDL_Rect* region) {
    SDL_Rect limit;
    const SDL_Rect* clip = nullptr;
    if (c.clipped) {
        limit = c.clip;
        clip = &limit;
    }
    if (region != nullptr) {
        if (clip != nullptr ? !SDL_IntersectRect(clip, region, &limit) : (limit = *region, false)) {
            return;
        }
        clip = &limit;
    }
    if (clip != nullptr && (clip->w <= 0 || clip->h <= 0)) {
        return;
    }
    // Only now, drawn for real, is a picture decoded (again); a software copy may need no pixels.
    if (c.surface != nullptr && !(software && c.op == Op::Copy) && !Sprite::Ready(c.surface)) {
        return;
    }
    if (drawingLayer && c.op == Op::Clear && region != nullptr) {
        // The fill SDL's software clear makes, into the layer.
        SDL_Rect area{region->x + pixelsOffset.x, region->y + pixelsOffset.y, region->w, region->h};
        SDL_FillRect(pixels, &area, SDL_MapRGBA(pixels->format, c.color.r, c.color.g, c.color.b, c.color.a));
        return;
    }
    if (drawingLayer && c.op != Op::Copy && c.op != Op::CopyTurned) {
        RefuseSdlInLayer();
        return;
    }
    switch (c.op) {
    case Op::Clear:
        SDL_SetRenderDrawColor(target, c.color.r, c.color.g, c.color.b, c.color.a);
        if (region == nullptr) {
            ApplyClip(nullptr);
            SDL_RenderClear(target);
        } else {
            ApplyClip(clip);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(target, region);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        }
        return;
    case Op::Fill:
        ApplyClip(clip);
        SDL_SetRenderDrawColor(target, c.color.r, c.color.g, c.color.b, c.color.a);
        if (c.color.a == 255 && software) {
            // Opaque: a plain fill instead of blending every pixel with itself.
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(target, &c.dst);
            SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        } else {
            SDL_RenderFillRectF(target, &c.dst);
        }
        return;
    case Op::Copy:
        if (software) {
            ExecuteSoftCopy(c, clip);
        } else {
            ApplyClip(clip);
            ExecuteCopy(c, clip);
        }
        return;
    case Op::CopyTurned: {
        if (software) {
            if (PictureFor(c.id, c.surface) != nullptr) {
                ExecuteSoftTurn(c, clip);
            }
            return;
        }
        SDL_Texture* texture = TextureFor(c.id, c.surface);
        if (texture == nullptr) {
            return;
        }
        ApplyClip(clip);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        Tint(texture, c.color);
        const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(target, texture, nullptr, &c.dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    case Op::Triangles: {
        SDL_Texture* texture = nullptr;
        if (c.surface != nullptr) {
            texture = TextureFor(c.id, c.surface);
            if (texture == nullptr) {
                return;
            }
            // Vertex colours carry the tint; the texture itself draws untinted.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            Tint(texture, SDL_Color{255, 255, 255, 255});
        }
        ApplyClip(clip);
        SDL_RenderGeometry(target, texture, vertexArena.data() + c.firstVertex, c.vertexCount,
                           indexArena.data() + c.firstIndex, c.indexCount);
        return;
    }
    }
}

// A GPU target stretches, flips and tints as it copies.
void Renderer::ExecuteCopy(const Command& c, const SDL_Rect* /*limit*/) {
    SDL_Texture* texture = TextureFor(c.id, c.surface);
    if (texture == nullptr) {
        return;
    }
    Tint(texture, c.color);
    const bool whole = c.src.x == 0 && c.src.y == 0 && c.src.w == c.surface->w && c.src.h == c.surface->h;
    const SDL_Rect* src = whole ? nullptr : &c.src;
    if (!c.flipX && !c.flipY) {
        SDL_RenderCopyF(target, texture, src, &c.dst);
        return;
    }
    const int flip = (c.flipX ? SDL_FLIP_HORIZONTAL : 0) | (c.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(target, texture, src, &c.dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

// SDL's software turn makes several scratch pictures a copy; this one samples each covered
// target pixel straight from the picture into one.
void Renderer::ExecuteSoftTurn(const Command& c, const SDL_Rect* limit) {
    SDL_Rect area;
    if (!Bounds(c, area) || (limit != nullptr && !SDL_IntersectRect(&area, limit, &area))) {
        return;
    }
    const SoftTurn how{c.src, c.dst, c.angle, c.flipX, c.flipY, c.color};
    if (pixels != nullptr) {
        scratchPixels.resize(static_cast<size_t>(area.w) * area.h);
        if (TurnInto(c.surface, how, area, outFormat, scratchPixels.data(), area.w * 4) &&
            Blit(scratchPixels.data(), area.w * 4, outFormat, area, true)) {
            return;
        }
    }
    if (RefuseSdlInLayer()) {
        return;
    }
    SDL_Texture* piece = Scratch(area.w, area.h);
    void* into = nullptr;
    int pitch = 0;
    const SDL_Rect part{0, 0, area.w, area.h};
    if (piece == nullptr || SDL_LockTexture(piece, &part, &into, &pitch) != 0) {
        return;
    }
    const bool ok = TurnInto(c.surface, how, area, outFormat, into, pitch);
    SDL_UnlockTexture(piece);
    if (ok) {
        ApplyClip(nullptr);
        SDL_SetTextureBlendMode(piece, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(target, piece, &part, &area);
    }
}

// Software targets copy one to one only: a picture is stretched, flipped and tinted into a baked
// copy once it has stayed that way two frames, and until then (or when too big to keep) just the
// part to draw is made into a scratch picture. Either way each target pixel takes the same picture
// pixel, so a part drawn again inside a dirty rectangle matches what is around it.
void Renderer::ExecuteSoftCopy(const Command& c, const SDL_Rect* limit) {
    const SDL_Rect whole = RoundedRect(c.dst);
    if (whole.w <= 0 || whole.h <= 0) {
        return;
    }
    const SDL_Rect screen{0, 0, width, height};
    SDL_Rect onScreen;
    SDL_Rect visible;
    if (!SDL_IntersectRect(&whole, &screen, &onScreen)) {
        return;
    }
    if (limit != nullptr ? !SDL_IntersectRect(&onScreen, limit, &visible) : (visible = onScreen, false)) {
        return;
    }
    // A baked copy draws without the picture's own pixels, so they are decoded only when needed.
    const Picture* known = KnownPicture(c.id);
    if (known == nullptr && !Sprite::Ready(c.surface)) {
        return;
    }
    Picture* picture = known != nullptr ? &textures.find(c.id)->second : PictureFor(c.id, c.surface);
    if (picture == nullptr) {
        return;
    }
    ApplyClip(nullptr);   // every copy below lands inside `visible`
    const bool untinted = c.color.r == 255 && c.color.g == 255 && c.color.b == 255 && c.color.a == 255;
    if (untinted && !c.flipX && !c.flipY && whole.w == c.src.w && whole.h == c.src.h &&
        c.surface->format->format == outFormat) {
        if (!Sprite::Ready(c.surface)) {
            return;
        }
        const SDL_Rect from{c.src.x + visible.x - whole.x, c.src.y + visible.y - whole.y, visible.w, visible.h};
        if (!SDL_MUSTLOCK(c.surface) &&
            Blit(static_cast<const Uint8*>(c.surface->pixels) + static_cast<ptrdiff_t>(from.y) * c.surface->pitch +
                     static_cast<ptrdiff_t>(from.x) * 4,
                 c.surface->pitch, outFormat, visible, !picture->opaque)) {
            return;
        }
        if (RefuseSdlInLayer()) {
            return;
        }
        SDL_Texture* texture = MakeTexture(*picture, c.surface);
        if (texture == nullptr) {
            return;
        }
        SDL_SetTextureBlendMode(texture, picture->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        Tint(texture, c.color);
        SDL_RenderCopy(target, texture, &from, &visible);
        return;
    }
    const bool opaque = picture->opaque && c.color.a == 255;
    const SDL_Rect window{onScreen.x - whole.x, onScreen.y - whole.y, onScreen.w, onScreen.h};
    if (static_cast<long long>(window.w) * window.h <= kBakedPixelsEach) {
        // A small part of a big stretch (an edge uncovered by a scroll) uses a baked copy that holds
        // it, else is made alone: baking the whole window again for it would cost far more.
        const SDL_Rect need{visible.x - whole.x, visible.y - whole.y, visible.w, visible.h};
        // The layer is made rarely and holds the backdrop itself: it bakes nothing new either.
        const bool small = drawingLayer || 4LL * need.w * need.h < static_cast<long long>(window.w) * window.h;
        SDL_Rect at;
        if (SDL_Texture* made = small ? FindBaked(c, whole, need, at) : BakedFor(c, whole, window, opaque, at)) {
            const SDL_Rect from{visible.x - whole.x - at.x, visible.y - whole.y - at.y, visible.w, visible.h};
            if (!BlitTexture(made, from, visible, !opaque) && !RefuseSdlInLayer()) {
                SDL_RenderCopy(target, made, &from, &visible);
            }
            return;
        }
    }
    if (!Sprite::Ready(c.surface)) {
        return;
    }
    const SoftStretch how{c.src, whole.w, whole.h, c.flipX, c.flipY, c.color};
    const SDL_Rect part{visible.x - whole.x, visible.y - whole.y, visible.w, visible.h};
    if (pixels != nullptr) {
        // Opaque, in the target's own layout: stretched straight into it.
        Uint8* into = opaque && outFormat == pixels->format->format ? PixelsAt(visible) : nullptr;
        if (into != nullptr && StretchInto(c.surface, how, part, outFormat, into, pixels->pitch)) {
            return;
        }
        scratchPixels.resize(static_cast<size_t>(visible.w) * visible.h);
        if (StretchInto(c.surface, how, part, outFormat, scratchPixels.data(), visible.w * 4) &&
            Blit(scratchPixels.data(), visible.w * 4, outFormat, visible, !opaque)) {
            return;
        }
    }
    if (RefuseSdlInLayer()) {
        return;
    }
    SDL_Texture* piece = Scratch(visible.w, visible.h);
    void* into = nullptr;
    int pitch = 0;
    const SDL_Rect area{0, 0, visible.w, visible.h};
    if (piece == nullptr || SDL_LockTexture(piece, &area, &into, &pitch) != 0) {
        return;
    }
    const bool ok = StretchInto(c.surface, how, part, outFormat, into, pitch);
    SDL_UnlockTexture(piece);
    if (ok) {
        SDL_SetTextureBlendMode(piece, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(target, piece, &area, &visible);
    }
}

} // namespace rt
