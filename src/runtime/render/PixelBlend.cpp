/*
 * Blends, copies and scrolls 32-bit pixels directly in memory. A caller first asks CanBlendRows,
 * which checks the two formats and gives the alpha shift that BlendRows then needs. BlendRows
 * picks AVX2, SSE2 or plain code; the vector loops hand the pixels left at the end of each row to
 * the same BlendRun that the plain path uses, so the paths must stay equal in rounding.
 * ScrollPixels works in place, and its correctness rests on the order in which rows and runs are
 * moved.
 */
#include "runtime/render/PixelBlend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define RT_BLEND_X86 1
#endif

namespace rt {

namespace {

// The exits for 0 and 255 are part of the result, not just a shortcut: the >> 8 divides by 256, so
// a solid channel of 200 would come out as 200 * 255 >> 8 = 199.
Uint32 BlendPixel(Uint32 s, Uint32 d, int alphaShift) {
    const Uint32 a = (s >> alphaShift) & 0xFF;
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 m = shift == alphaShift ? 255 : a;
        // With a = 128, a channel of 200 over 100 gives 100 + 49 = 149. Alpha over an opaque
        // target gives 127 + 126 = 253. The two parts never sum past 255, so nothing carries into
        // the next channel.
        const Uint32 c = ((((s >> shift) & 0xFF) * m) >> 8) + ((((d >> shift) & 0xFF) * (255 - a)) >> 8);
        out |= c << shift;
    }
    return out;
}

void BlendRun(const Uint32* s, Uint32* d, int n, int alphaShift) {
    for (int x = 0; x < n; ++x) d[x] = BlendPixel(s[x], d[x], alphaShift);
}

#ifdef RT_BLEND_X86

// Eight pixels a step. Most of a sprite is either clear or solid: a step of only those costs two
// compares.
__attribute__((target("avx2"))) void BlendRowsAvx2(const Uint8* src, int srcPitch, Uint8* dst, int dstPitch, int w,
                                                   int h, int alphaShift) {
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFFu << alphaShift));
    const __m256i zero = _mm256_setzero_si256();
    // XOR with 0xFF turns a byte value a into 255 - a, for example 128 into 127.
    const __m256i inverse = _mm256_set1_epi16(0xFF);
    // 0xFF on the alpha channel's 16-bit lane of each pixel: that channel mixes with 255.
    const __m256i alphaLane = _mm256_set1_epi64x(static_cast<long long>(0xFFull << (alphaShift * 2)));
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const Uint32*>(src + static_cast<ptrdiff_t>(y) * srcPitch);
        auto* d = reinterpret_cast<Uint32*>(dst + static_cast<ptrdiff_t>(y) * dstPitch);
        int x = 0;
        for (; x + 8 <= w; x += 8) {
            const __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i a = _mm256_and_si256(sp, alphaMask);
            const __m256i clear = _mm256_cmpeq_epi32(a, zero);
            const __m256i solid = _mm256_cmpeq_epi32(a, alphaMask);
            const int clearBits = _mm256_movemask_ps(_mm256_castsi256_ps(clear));
            // A clear step leaves the target neither read nor written.
            if (clearBits == 0xFF) continue;
            const int solidBits = _mm256_movemask_ps(_mm256_castsi256_ps(solid));
            if (solidBits == 0xFF) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sp);
                continue;
            }
            const __m256i dp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
            // a in both 16-bit halves of each pixel, then spread over the pixel's four lanes.
            __m256i a16 = _mm256_srlv_epi32(a, _mm256_set1_epi32(alphaShift));
            // An alpha of 0x80 becomes 0x00800080 here; the unpacks below double that again, to
            // one copy per channel.
            a16 = _mm256_or_si256(a16, _mm256_slli_epi32(a16, 16));
            // The unpacks work inside each 128-bit half, so the low part holds pixels 0, 1, 4, 5
            // and the high part 2, 3, 6, 7. Alpha, source and target must all be split the same
            // way to stay matched.
            const __m256i aLo = _mm256_unpacklo_epi32(a16, a16);
            const __m256i aHi = _mm256_unpackhi_epi32(a16, a16);
            const __m256i sLo = _mm256_unpacklo_epi8(sp, zero);
            const __m256i sHi = _mm256_unpackhi_epi8(sp, zero);
            const __m256i dLo = _mm256_unpacklo_epi8(dp, zero);
            const __m256i dHi = _mm256_unpackhi_epi8(dp, zero);
            // The largest product, 255 * 255 = 65025, fits 16 bits only as unsigned, so the shift
            // has to be the logical one; an arithmetic shift would take it as negative.
            const __m256i lo = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(sLo, _mm256_or_si256(aLo, alphaLane)), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(dLo, _mm256_xor_si256(aLo, inverse)), 8));
            const __m256i hi = _mm256_add_epi16(
                _mm256_srli_epi16(_mm256_mullo_epi16(sHi, _mm256_or_si256(aHi, alphaLane)), 8),
                _mm256_srli_epi16(_mm256_mullo_epi16(dHi, _mm256_xor_si256(aHi, inverse)), 8));
            // Packing also works per 128-bit half, which puts the eight pixels back in order. The
            // sums stay within 255, so its saturation changes nothing.
            __m256i out = _mm256_packus_epi16(lo, hi);
            // In a mixed step the solid and clear pixels went through the formula too and may be
            // one too low; they are put back from source and target, as BlendPixel's exits do.
            out = _mm256_blendv_epi8(out, sp, solid);
            out = _mm256_blendv_epi8(out, dp, clear);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), out);
        }
        // The 0 to 7 pixels left over; a full vector step here would write past the row's width.
        BlendRun(s + x, d + x, w - x, alphaShift);
    }
}

// Four pixels a step (every x86-64 has SSE2).
void BlendRowsSse2(const Uint8* src, int srcPitch, Uint8* dst, int dstPitch, int w, int h, int alphaShift) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFFu << alphaShift));
    const __m128i zero = _mm_setzero_si128();
    const __m128i inverse = _mm_set1_epi16(0xFF);
    const __m128i alphaLane = _mm_set1_epi64x(static_cast<long long>(0xFFull << (alphaShift * 2)));
    // SSE2 has no shift with a count per pixel, so one count in a register serves all four.
    const __m128i shift = _mm_cvtsi32_si128(alphaShift);
    for (int y = 0; y < h; ++y) {
        const auto* s = reinterpret_cast<const Uint32*>(src + static_cast<ptrdiff_t>(y) * srcPitch);
        auto* d = reinterpret_cast<Uint32*>(dst + static_cast<ptrdiff_t>(y) * dstPitch);
        int x = 0;
        for (; x + 4 <= w; x += 4) {
            const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
            const __m128i a = _mm_and_si128(sp, alphaMask);
            const __m128i clear = _mm_cmpeq_epi32(a, zero);
            const __m128i solid = _mm_cmpeq_epi32(a, alphaMask);
            const int clearBits = _mm_movemask_ps(_mm_castsi128_ps(clear));
            if (clearBits == 0xF) continue;
            const int solidBits = _mm_movemask_ps(_mm_castsi128_ps(solid));
            if (solidBits == 0xF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sp);
                continue;
            }
            const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
            __m128i a16 = _mm_srl_epi32(a, shift);
            a16 = _mm_or_si128(a16, _mm_slli_epi32(a16, 16));
            const __m128i aLo = _mm_unpacklo_epi32(a16, a16);
            const __m128i aHi = _mm_unpackhi_epi32(a16, a16);
            // The same arithmetic as the AVX2 loop, with pixels 0 and 1 in the low part and 2 and
            // 3 in the high one. A change to rounding in one loop has to be made in the other and
            // in BlendPixel.
            const __m128i lo = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp, zero), _mm_or_si128(aLo, alphaLane)), 8),
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), _mm_xor_si128(aLo, inverse)), 8));
            const __m128i hi = _mm_add_epi16(
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp, zero), _mm_or_si128(aHi, alphaLane)), 8),
                _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), _mm_xor_si128(aHi, inverse)), 8));
            __m128i out = _mm_packus_epi16(lo, hi);
            // SSE2 has no blend instruction: each mask keeps its own pixels with AND and the rest
            // with AND-NOT.
            out = _mm_or_si128(_mm_and_si128(solid, sp), _mm_andnot_si128(solid, out));
            out = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, out));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
        }
        BlendRun(s + x, d + x, w - x, alphaShift);
    }
}

#endif

// Counts the zero bits below the mask: 0xFF000000 gives 24. A mask of 0 gives 0 instead of looping
// for ever.
int ShiftOf(Uint32 mask) {
    int s = 0;
    while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++s;
    }
    return s;
}

} // namespace

bool CanBlendRows(Uint32 picture, Uint32 target, int* alphaShift) {
    int pictureBits = 0, targetBits = 0;
    Uint32 pr = 0, pg = 0, pb = 0, pa = 0, tr = 0, tg = 0, tb = 0, ta = 0;
    if (!SDL_PixelFormatEnumToMasks(picture, &pictureBits, &pr, &pg, &pb, &pa) ||
        !SDL_PixelFormatEnumToMasks(target, &targetBits, &tr, &tg, &tb, &ta)) {
        return false;
    }
    // The target's own alpha mask is not compared, so a target whose fourth byte is unused passes
    // as well. A 2-bit alpha fails the 0xFF test, and the multiple of 8 keeps alpha on a whole
    // byte, which BlendPixel's channel loop relies on.
    const bool can = SDL_BYTESPERPIXEL(picture) == 4 && SDL_BYTESPERPIXEL(target) == 4 && pr == tr && pg == tg &&
                     pb == tb && pa != 0 && pa >> ShiftOf(pa) == 0xFF && ShiftOf(pa) % 8 == 0;
    // Left unwritten when the answer is false.
    if (can && alphaShift != nullptr) *alphaShift = ShiftOf(pa);
    return can;
}

void BlendRows(const void* picture, int picturePitch, void* target, int targetPitch, int w, int h, int alphaShift,
               BlendPath path) {
    const auto* src = static_cast<const Uint8*>(picture);
    auto* dst = static_cast<Uint8*>(target);
#ifdef RT_BLEND_X86
    // The processor is asked once, on the first call.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (path == BlendPath::Widest && avx2) {
        BlendRowsAvx2(src, picturePitch, dst, targetPitch, w, h, alphaShift);
        return;
    }
    // Widest lands here as well when there is no AVX2.
    if (path != BlendPath::Plain) {
        BlendRowsSse2(src, picturePitch, dst, targetPitch, w, h, alphaShift);
        return;
    }
#else
    (void)path;
#endif
    for (int y = 0; y < h; ++y) {
        BlendRun(reinterpret_cast<const Uint32*>(src + static_cast<ptrdiff_t>(y) * picturePitch),
                 reinterpret_cast<Uint32*>(dst + static_cast<ptrdiff_t>(y) * targetPitch), w, alphaShift);
    }
}

void CopyRows(const void* picture, int picturePitch, void* target, int targetPitch, int w, int h) {
    const auto* src = static_cast<const Uint8*>(picture);
    auto* dst = static_cast<Uint8*>(target);
    for (int y = 0; y < h; ++y) {
        // Row by row because either pitch may hold padding after the `w` pixels. The two areas
        // must not overlap, as memcpy does not allow it.
        std::memcpy(dst + static_cast<ptrdiff_t>(y) * targetPitch, src + static_cast<ptrdiff_t>(y) * picturePitch,
                    static_cast<size_t>(w) * 4);
    }
}

void ScrollPixels(void* pixels, int pitch, int w, int h, int dx, int dy, const SDL_Rect* redrawn, int redrawnCount) {
    // A shift by the full width or height leaves no pixel that stays inside, so the target is left
    // untouched.
    if (std::abs(dx) >= w || std::abs(dy) >= h || (dx == 0 && dy == 0)) {
        return;
    }
    auto* base = static_cast<Uint8*>(pixels);
    // The target columns that take a moved pixel.
    const int left = std::max(0, dx);
    // For w = 10, dx = 3 fills columns 3 to 9 and dx = -3 fills columns 0 to 6.
    const int right = std::min(w, w + dx);
    // Each row's runs left to move, in the order that reads every pixel before it is written: a
    // row's pixels taken from the right are moved left to right, from the left right to left.
    std::vector<std::pair<int, int>> covers;
    std::vector<std::pair<int, int>> runs;
    // Rows taken from below are moved top down, rows taken from above bottom up, so no row is
    // overwritten before it has moved.
    const int rows = h - std::abs(dy);
    for (int i = 0; i < rows; ++i) {
        // With h = 10 and dy = 2, y runs from 9 down to 2 and reads rows 7 down to 0; with dy = -2
        // it runs from 0 up to 7 and reads rows 2 to 9.
        const int y = dy > 0 ? h - 1 - i : i;
        covers.clear();
        for (int k = 0; k < redrawnCount; ++k) {
            const SDL_Rect& r = redrawn[k];
            if (y >= r.y && y < r.y + r.h && r.w > 0) covers.emplace_back(r.x, r.x + r.w);
        }
        // Sorted by left edge, so one sweep can step over rectangles that overlap.
        std::sort(covers.begin(), covers.end());
        runs.clear();
        // `x` is the first column not yet dealt with. For columns 0 to 10 and covers 2-5 and 4-6,
        // the runs are 0-2 and 6-10: the second cover adds no run, it only moves x from 5 to 6.
        int x = left;
        for (const auto& [from, to] : covers) {
            if (from > x) runs.emplace_back(x, std::min(from, right));
            x = std::max(x, to);
            if (x >= right) break;
        }
        if (x < right) runs.emplace_back(x, right);
        // Matters when dy is 0. With dx = 3 and runs 3-5 and 6-10, the second reads columns 3 to
        // 6, which the first would already have overwritten.
        if (dx > 0) std::reverse(runs.begin(), runs.end());
        Uint8* row = base + static_cast<ptrdiff_t>(y) * pitch;
        const Uint8* source = base + static_cast<ptrdiff_t>(y - dy) * pitch;
        for (const auto& [from, to] : runs) {
            if (to > from) {
                // memmove, since with dy = 0 a run and its source can overlap in the same row.
                std::memmove(row + static_cast<ptrdiff_t>(from) * 4, source + static_cast<ptrdiff_t>(from - dx) * 4,
                             static_cast<size_t>(to - from) * 4);
            }
        }
    }
}

} // namespace rt
