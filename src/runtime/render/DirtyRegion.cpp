#include "runtime/render/DirtyRegion.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace rt {

namespace {

long long Area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Adds `r`, folding in every rectangle it overlaps or nearly touches, so the list stays short and
// its rectangles apart.
void Add(std::vector<SDL_Rect>& rects, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0) {
        return;
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            const SDL_Rect u = Union(rects[i], r);
            if (Area(u) <= Area(rects[i]) + Area(r) + Area(u) / 8) {
                r = u;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
}

// Folds the two rectangles whose union wastes least until at most `limit` are left.
void Reduce(std::vector<SDL_Rect>& rects, size_t limit) {
    while (rects.size() > limit) {
        size_t bestA = 0, bestB = 1;
        long long bestWaste = -1;
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const long long waste = Area(Union(rects[a], rects[b])) - Area(rects[a]) - Area(rects[b]);
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const SDL_Rect u = Union(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestA));
        Add(rects, u);
    }
}

uint64_t Mix(uint64_t key, uint64_t more) {
    key ^= more + 0x9E3779B97F4A7C15ull + (key << 6) + (key >> 2);
    return key * 0xFF51AFD7ED558CCDull;
}

uint64_t PlaceBits(SDL_Point p) {
    return static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
}

// What a drawing is matched by when the target's pixels moved by `by` in between: a moving drawing
// at its old place moved by the scroll, and one that stays never (its old pixels went with the
// scroll).
uint64_t MatchKey(const DrawRecord& d, bool earlier, SDL_Point by) {
    if (by.x == 0 && by.y == 0) return d.key;
    switch (d.scroll) {
    case DrawRecord::Scroll::Everywhere: return d.shape;
    case DrawRecord::Scroll::Moves:
        return Mix(d.shape, PlaceBits(earlier ? SDL_Point{d.place.x + by.x, d.place.y + by.y} : d.place));
    case DrawRecord::Scroll::Stays: break;
    }
    return Mix(d.key, earlier ? 1 : 2);
}

long long Covered(const std::vector<SDL_Rect>& rects) {
    long long covered = 0;
    for (const SDL_Rect& r : rects) covered += Area(r);
    return covered;
}

// The whole-pixel move most of the moving drawings made, by area: each drawn once in both frames
// votes for the step from its old place to its new one. False when none moved.
bool LikelyScroll(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now, int width, int height,
                  SDL_Point& out) {
    struct Seen {
        SDL_Point place;
        int count = 0;
    };
    std::unordered_map<uint64_t, Seen> earlier;
    for (const DrawRecord& d : before) {
        if (d.scroll != DrawRecord::Scroll::Moves) continue;
        Seen& seen = earlier[d.shape];
        seen.place = d.place;
        ++seen.count;
    }
    struct Vote {
        SDL_Point by;
        long long weight = 0;
    };
    std::vector<Vote> votes;
    for (const DrawRecord& d : now) {
        if (d.scroll != DrawRecord::Scroll::Moves) continue;
        const auto it = earlier.find(d.shape);
        if (it == earlier.end() || it->second.count != 1) continue;
        const SDL_Point by{d.place.x - it->second.place.x, d.place.y - it->second.place.y};
        if ((by.x == 0 && by.y == 0) || std::abs(by.x) >= width / 4 || std::abs(by.y) >= height / 4) continue;
        auto vote = std::find_if(votes.begin(), votes.end(),
                                 [&](const Vote& v) { return v.by.x == by.x && v.by.y == by.y; });
        if (vote == votes.end()) vote = votes.insert(votes.end(), Vote{by, 0});
        vote->weight += Area(d.bounds);
    }
    const auto best =
        std::max_element(votes.begin(), votes.end(), [](const Vote& a, const Vote& b) { return a.weight < b.weight; });
    if (best == votes.end()) {
        return false;
    }
    out = best->by;
    return true;
}

} // namespace

bool DirtyRegion::Same(const DrawRecord& before, const DrawRecord& now, SDL_Point by) {
    return MatchKey(before, true, by) == MatchKey(now, false, by);
}

void DirtyRegion::Compute(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now, int width,
                          int height, bool mayScroll) {
    shift = {0, 0};
    scroll = {0, 0};
    ComputeFor(before, now, width, height, {0, 0});
    SDL_Point by;
    if (!mayScroll || !LikelyScroll(before, now, width, height, by)) {
        return;
    }
    scroll = by;
    const long long all = static_cast<long long>(width) * height;
    const long long still = whole ? all : Covered(rects);
    std::vector<SDL_Rect> stillRects;
    std::swap(stillRects, rects);
    const bool stillWhole = whole;
    ComputeFor(before, now, width, height, by);
    // Moving the pixels costs about as much as drawing an eighth of the target afresh.
    if (!whole && Covered(rects) + all / 8 < still) {
        shift = by;
        return;
    }
    std::swap(stillRects, rects);
    whole = stillWhole;
}

void DirtyRegion::ComputeFor(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now, int width,
                             int height, SDL_Point by) {
    rects.clear();
    whole = false;
    const auto matchKey = [&](const DrawRecord& d, bool earlier) { return MatchKey(d, earlier, by); };
    const SDL_Rect screen{0, 0, width, height};
    // Where a drawing of the frame before has its pixels now.
    const auto oldPixels = [&](const DrawRecord& d) {
        SDL_Rect r{d.bounds.x + by.x, d.bounds.y + by.y, d.bounds.w, d.bounds.h};
        if (!SDL_IntersectRect(&r, &screen, &r)) r = {0, 0, 0, 0};
        return r;
    };
    // Drawings found in both frames, matched by key as many times as each frame has them.
    std::unordered_map<uint64_t, int> unmatched;
    unmatched.reserve(before.size());
    for (const DrawRecord& d : before) ++unmatched[matchKey(d, true)];
    std::vector<uint64_t> keptNow;
    keptNow.reserve(now.size());
    std::unordered_map<uint64_t, int> kept;
    for (const DrawRecord& d : now) {
        const uint64_t key = matchKey(d, false);
        auto it = unmatched.find(key);
        if (it != unmatched.end() && it->second > 0) {
            --it->second;
            ++kept[key];
            keptNow.push_back(key);
        } else {
            Add(rects, d.bounds);   // new or changed
        }
    }
    size_t next = 0;
    for (const DrawRecord& d : before) {
        const uint64_t key = matchKey(d, true);
        auto it = kept.find(key);
        if (it != kept.end() && it->second > 0) {
            --it->second;
            // A kept drawing that moved in the order changes what covers what.
            if (next >= keptNow.size() || keptNow[next] != key) {
                whole = true;
            }
            ++next;
        } else {
            Add(rects, oldPixels(d));   // gone or changed
        }
    }
    // The edges the scroll uncovered.
    if (by.x > 0) Add(rects, {0, 0, by.x, height});
    if (by.x < 0) Add(rects, {width + by.x, 0, -by.x, height});
    if (by.y > 0) Add(rects, {0, 0, width, by.y});
    if (by.y < 0) Add(rects, {0, height + by.y, width, -by.y});
    Reduce(rects, kMaxRects);
    if (whole || Covered(rects) * 10 > static_cast<long long>(width) * height * 7) {
        whole = true;
        rects.clear();
    }
}

} // namespace rt
