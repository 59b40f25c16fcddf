/*
 * Keeps the sprites that hold decoded pixels in a doubly linked list threaded through the sprites
 * themselves, from newest to oldest use, with the byte total and a frame counter in one shared
 * state. Hold adds a freshly decoded sprite, Touch and Spare move it to the newest or oldest end,
 * and Release takes it off. Eviction calls DropPixels on the oldest sprite again and again, so
 * those loops advance only if that call ends in Release. Nothing locks the state: callers must
 * share one thread.
 */
#include "runtime/render/PictureCache.h"

#include "runtime/render/Sprite.h"

#include <SDL.h>

namespace rt {

namespace {

struct CacheState {
    const Sprite* newest = nullptr;
    const Sprite* oldest = nullptr;
    size_t bytes = 0;
    int count = 0;
    int decodes = 0;
    // Starts at 1 so that 0 can mean "never" in sparedGoneAt and "long ago" in lastUse.
    uint64_t frame = 1;
    size_t budget = PictureCache::kDefaultBudget;
    uint64_t idleFrames = PictureCache::kDefaultIdleFrames;
    uint64_t recentFrames = PictureCache::kDefaultRecentFrames;
};

CacheState& State() {
    static CacheState state;
    return state;
}

} // namespace

// Over budget the least recently drawn go, but none drawn in the last `recentFrames`: an
// animation cycling through more pictures than fit would otherwise decode one every frame.
void PictureCache::TrimToBudget() {
    CacheState& s = State();
    // With recentFrames 4 at frame 10, a last use at frame 5 goes (9 < 10) and one at frame 6
    // stays. Looking at the oldest alone is enough, as the list is in order of use.
    while (s.bytes > s.budget && s.oldest != nullptr && s.oldest->lastUse + s.recentFrames < s.frame) {
        s.oldest->DropPixels();
    }
}

size_t PictureCache::BytesOf(const Sprite& sprite) {
    const SDL_Surface* s = sprite.resident;
    return s != nullptr ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0;
}

// Takes effect at the next Hold or NextFrame; nothing is dropped here.
void PictureCache::SetBudget(size_t bytes) {
    State().budget = bytes;
}

void PictureCache::SetIdleFrames(uint64_t frames) {
    State().idleFrames = frames;
}

void PictureCache::SetRecentFrames(uint64_t frames) {
    State().recentFrames = frames;
}

size_t PictureCache::Bytes() {
    return State().bytes;
}

int PictureCache::Count() {
    return State().count;
}

int PictureCache::Decodes() {
    return State().decodes;
}

void PictureCache::Hold(const Sprite& sprite) {
    CacheState& s = State();
    // Gone at frame 100 after being spared, a picture decoded again by frame 400 is kept from
    // sparing; at 401 it is not.
    sprite.keepBaked = sprite.sparedGoneAt != 0 && sprite.sparedGoneAt + kSpareAgainFrames >= s.frame;
    sprite.spared = false;
    sprite.lastUse = s.frame;
    sprite.older = s.newest;
    sprite.newer = nullptr;
    if (s.newest != nullptr) s.newest->newer = &sprite;
    s.newest = &sprite;
    if (s.oldest == nullptr) s.oldest = &sprite;
    // The pixels must be in `resident` by now, and the sprite not yet listed, or the totals drift.
    s.bytes += BytesOf(sprite);
    ++s.count;
    ++s.decodes;
    TrimToBudget();
}

void PictureCache::Unlink(const Sprite& sprite) {
    CacheState& s = State();
    if (sprite.newer != nullptr) sprite.newer->older = sprite.older;
    if (sprite.older != nullptr) sprite.older->newer = sprite.newer;
    if (s.newest == &sprite) s.newest = sprite.older;
    if (s.oldest == &sprite) s.oldest = sprite.newer;
    sprite.newer = nullptr;
    sprite.older = nullptr;
}

void PictureCache::Touch(const Sprite& sprite) {
    CacheState& s = State();
    sprite.lastUse = s.frame;
    sprite.spared = false;
    if (s.newest == &sprite) {
        return;
    }
    Unlink(sprite);
    sprite.older = s.newest;
    if (s.newest != nullptr) s.newest->newer = &sprite;
    s.newest = &sprite;
    if (s.oldest == nullptr) s.oldest = &sprite;
}

// Least recently drawn, and not kept for being drawn of late: the budget lets it go first.
void PictureCache::Spare(const Sprite& sprite) {
    CacheState& s = State();
    if (sprite.keepBaked || BytesOf(sprite) < kSpareLeast) {
        return;
    }
    sprite.spared = true;
    // Makes it idle for NextFrame too: with the default 300, from frame 301 on it goes even under
    // budget.
    sprite.lastUse = 0;
    if (s.oldest == &sprite) {
        return;
    }
    Unlink(sprite);
    sprite.newer = s.oldest;
    if (s.oldest != nullptr) s.oldest->older = &sprite;
    s.oldest = &sprite;
    if (s.newest == nullptr) s.newest = &sprite;
}

void PictureCache::Release(const Sprite& sprite) {
    CacheState& s = State();
    if (sprite.spared) {
        sprite.sparedGoneAt = s.frame;
    }
    Unlink(sprite);
    // Reads the size from `resident`, so Release must run before the surface is freed.
    s.bytes -= BytesOf(sprite);
    --s.count;
}

void PictureCache::NextFrame() {
    CacheState& s = State();
    ++s.frame;
    while (s.oldest != nullptr && s.oldest->lastUse + s.idleFrames < s.frame) {
        s.oldest->DropPixels();
    }
    TrimToBudget();
}

void PictureCache::DropAll() {
    CacheState& s = State();
    while (s.oldest != nullptr) {
        s.oldest->DropPixels();
    }
}

} // namespace rt
