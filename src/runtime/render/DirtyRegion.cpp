#include "runtime/render/DirtyRegion.h"

#include <algorithm>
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

} // namespace

void DirtyRegion::Compute(const std::vector<DrawRecord>& before, const std::vector<DrawRecord>& now, int width,
                          int height) {
    rects.clear();
    whole = false;
    // Drawings found in both frames, matched by key as many times as each frame has them.
    std::unordered_map<uint64_t, int> unmatched;
    unmatched.reserve(before.size());
    for (const DrawRecord& d : before) ++unmatched[d.key];
    std::vector<uint64_t> keptNow;
    keptNow.reserve(now.size());
    std::unordered_map<uint64_t, int> kept;
    for (const DrawRecord& d : now) {
        auto it = unmatched.find(d.key);
        if (it != unmatched.end() && it->second > 0) {
            --it->second;
            ++kept[d.key];
            keptNow.push_back(d.key);
        } else {
            Add(rects, d.bounds);   // new or changed
        }
    }
    size_t next = 0;
    for (const DrawRecord& d : before) {
        auto it = kept.find(d.key);
        if (it != kept.end() && it->second > 0) {
            --it->second;
            // A kept drawing that moved in the order changes what covers what.
            if (next >= keptNow.size() || keptNow[next] != d.key) {
                whole = true;
            }
            ++next;
        } else {
            Add(rects, d.bounds);   // gone or changed
        }
    }
    Reduce(rects, kMaxRects);
    long long covered = 0;
    for (const SDL_Rect& r : rects) covered += Area(r);
    if (whole || covered * 10 > static_cast<long long>(width) * height * 7) {
        whole = true;
        rects.clear();
    }
}

} // namespace rt
