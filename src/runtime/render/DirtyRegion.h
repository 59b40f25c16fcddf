#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace rt {

// One drawing of a frame as the frame-to-frame comparison sees it: everything that decides its
// pixels folded into `key`, and the target pixels it can touch.
struct DrawRecord {
    uint64_t key = 0;
    SDL_Rect bounds{};
};

// What has to be drawn again when `now` follows `before` on a target that still holds `before`'s
// pixels: a few rectangles covering every drawing that came, went or changed. `whole` is set
// when the order of the drawings kept changed or the rectangles would cover most of the target;
// then the frame is drawn whole and the list is empty.
struct DirtyRegion {
    std::vector<SDL_Rect> rects;
    bool whole = false;

    static constexpr int kMaxRects = 8;

    void Compute(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now, int width, int height);
};

} // namespace rt
