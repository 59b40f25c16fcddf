#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace rt {

// One drawing of a frame as the frame-to-frame comparison sees it: everything that decides its
// pixels folded into `key`, and the target pixels it can touch.
struct DrawRecord {
    // How the drawing's pixels follow a scroll of the whole target.
    enum class Scroll : Uint8 {
        Stays,        // they may depend on where it is (turned, clipped, not whole pixels)
        Moves,        // the same pixels wherever `place` puts them, for the same `shape`
        Everywhere,   // it covers the whole target alike (a clear)
    };

    uint64_t key = 0;
    SDL_Rect bounds{};
    Scroll scroll = Scroll::Stays;
    uint64_t shape = 0;    // `key` without the place (Moves, Everywhere)
    SDL_Point place{};     // target pixels of its top left, off the target too (Moves)
    uint64_t look = 0;     // `shape` without the size: the same part of the same picture (Moves)
};

// What has to be drawn again when `now` follows `before` on a target that still holds `before`'s
// pixels: a few rectangles covering every drawing that came, went or changed. `whole` is set
// when the order of the drawings kept changed or the rectangles would cover most of the target;
// then the frame is drawn whole and the list is empty.
//
// When the target may scroll, a frame whose moving drawings all moved by the same whole pixels
// (the camera glided) can instead have the target's pixels moved by `shift` first; the rectangles
// then cover what was uncovered at the edges and every drawing that did not move with the rest.
struct DirtyRegion {
    std::vector<SDL_Rect> rects;
    bool whole = false;
    SDL_Point shift{0, 0};
    SDL_Point scroll{0, 0};   // the step most moving drawings took, used for `shift` or not

    // Whether `now` shows what `before` showed once the target's pixels moved by `by`.
    static bool Same(const DrawRecord& before, const DrawRecord& now, SDL_Point by);

    static constexpr int kMaxRects = 8;

    void Compute(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now, int width, int height,
                 bool mayScroll = false);

private:
    // Fills `rects` and `whole` as if the target's pixels moved by `by` first.
    void ComputeFor(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now, int width, int height,
                    SDL_Point by);
};

} // namespace rt
