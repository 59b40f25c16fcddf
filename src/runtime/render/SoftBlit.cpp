/*
 * Resamples 32-bit pictures on the CPU into a caller's buffer, either stretched along the axes or
 * turned by an angle, and tells whether a picture is fully opaque. Both resamplers turn the two
 * pixel formats into channel shifts, then take each target pixel centre back to a single picture
 * pixel, without filtering. With equal layouts and a white tint, pixels are copied whole;
 * otherwise every channel is shifted out, multiplied and shifted into its new place. The turned
 * path first works out which columns of a row land inside the picture, so its inner loops, eight
 * pixels or one at a time, sample without bounds checks.
 */
#include "runtime/render/SoftBlit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#define RT_TURN_X86 1
#endif

namespace rt {

namespace {

// Channel positions of a 32-bit format with 8 bits a channel.
struct Layout {
    int r = 0, g = 0, b = 0, a = 0;
    bool alpha = false;
};

// Finds where each channel sits in a pixel, or returns false for a format that is not 32 bits in 4
// bytes. Both resamplers read and write pixels as whole Uint32 values, so nothing else can pass.
bool LayoutOf(Uint32 format, Layout& out) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    if (SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) == SDL_FALSE || bpp != 32 ||
        SDL_BYTESPERPIXEL(format) != 4) {
        return false;
    }
    auto shift = [](Uint32 mask) {
        int s = 0;
        // Counts the zero bits below the mask: 0x00FF0000 gives 16. The test for zero ends the
        // loop at once for an empty mask, which would otherwise never stop.
        while (mask != 0 && (mask & 1u) == 0) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    // Without an alpha mask the bits left over by the colours take its place: red, green and blue
    // in the low 24 bits leave 0xFF000000, so a is 24. A target without alpha thus still gets a
    // defined value in its spare byte.
    out = {shift(r), shift(g), shift(b), a != 0 ? shift(a) : shift(~(r | g | b)), a != 0};
    return true;
}

// Picture column (or row) under the centre of destination pixel i of n, over `count` pixels from
// `first`.
int Sample(int i, int n, int first, int count, bool flip) {
    // The centre (i + 0.5) / n is doubled to stay in integers, and the division drops the
    // fraction. Two picture columns over five pixels give k = 0, 0, 1, 1, 1. With i in 0..n-1, k
    // stays in 0..count-1; there is no clamp for an i outside that range.
    const int k = static_cast<int>((static_cast<long long>(2 * i + 1) * count) / (2LL * n));
    return flip ? first + count - 1 - k : first + k;
}

// The division rounds down: 128 by 128 is 16384 / 255, so 64. A factor of 255 returns an 8-bit v
// unchanged, which is why an all-255 tint can skip this step.
Uint8 Modulate(Uint32 v, Uint8 m) {
    return static_cast<Uint8>((v * m) / 255u);   // as SDL's own colour and alpha modulation
}

} // namespace

bool StretchInto(const SDL_Surface* picture, const SoftStretch& how, const SDL_Rect& window, Uint32 outFormat,
                 void* out, int pitch) {
    Layout in;
    Layout to;
    // Only the formats and the sizes in `how` are checked. The window has to lie within how.width
    // by how.height and `src` within the picture, since the sampling below relies on both.
    if (picture == nullptr || !LayoutOf(picture->format->format, in) || !LayoutOf(outFormat, to) || how.width <= 0 ||
        how.height <= 0 || how.src.w <= 0 || how.src.h <= 0) {
        return false;
    }
    // The picture column for a given x is the same on every row, so the divisions are done once
    // per call. The buffer belongs to the thread and keeps its capacity between calls, so threads
    // do not disturb each other and repeated calls seldom allocate.
    thread_local std::vector<int> columns;
    columns.resize(static_cast<size_t>(window.w));
    for (int x = 0; x < window.w; ++x) {
        columns[static_cast<size_t>(x)] = Sample(window.x + x, how.width, how.src.x, how.src.w, how.flipX);
    }
    // A source without alpha does not count as the same layout even if all shifts agree: its spare
    // byte can hold anything, so alpha has to be written as 255 times the tint and not copied.
    const bool sameLayout = in.r == to.r && in.g == to.g && in.b == to.b && in.a == to.a && in.alpha;
    const bool untinted = how.tint.r == 255 && how.tint.g == 255 && how.tint.b == 255 && how.tint.a == 255;
    const auto* pixels = static_cast<const Uint8*>(picture->pixels);
    // No row of a part inside the picture is -1, so the first line is always sampled and the copy
    // from the line above never reaches before the start of `out`.
    int lastRow = -1;
    for (int y = 0; y < window.h; ++y) {
        const int row = Sample(window.y + y, how.height, how.src.y, how.src.h, how.flipY);
        const auto* from = reinterpret_cast<const Uint32*>(pixels + static_cast<ptrdiff_t>(row) * picture->pitch);
        auto* into = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * pitch);
        if (row == lastRow) {
            // Stretched tall: the same picture row as the line above.
            std::memcpy(into, reinterpret_cast<const Uint8*>(into) - pitch, static_cast<size_t>(window.w) * 4);
            continue;
        }
        lastRow = row;
        if (sameLayout && untinted) {
            for (int x = 0; x < window.w; ++x) {
                into[x] = from[columns[static_cast<size_t>(x)]];
            }
            continue;
        }
        for (int x = 0; x < window.w; ++x) {
            const Uint32 p = from[columns[static_cast<size_t>(x)]];
            const Uint32 a = in.alpha ? (p >> in.a) & 0xFF : 0xFF;
            into[x] = static_cast<Uint32>(Modulate((p >> in.r) & 0xFF, how.tint.r)) << to.r |
                      static_cast<Uint32>(Modulate((p >> in.g) & 0xFF, how.tint.g)) << to.g |
                      static_cast<Uint32>(Modulate((p >> in.b) & 0xFF, how.tint.b)) << to.b |
                      static_cast<Uint32>(Modulate(a, how.tint.a)) << to.a;
        }
    }
    return true;
}

namespace {

// C++ division rounds toward zero, so an inexact quotient of operands with different signs is one
// too high: -7 / 2 gives -3 where the floor is -4. b must not be zero.
long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Rounds up by flooring the negated value: for 7 and 2, FloorDiv(-7, 2) is -4, so the result is 4.
long long CeilDiv(long long a, long long b) {
    return -FloorDiv(-a, b);
}

// The columns c (whole line) where 0 <= base + c * step < limit, as [first, last]; empty when
// first > last.
void InsideColumns(long long base, long long step, long long limit, long long& first, long long& last) {
    // With no step every column has the same place, so either all of them are inside or none is.
    // This happens for u at a quarter turn. The int extremes stand for "all"; the caller narrows
    // them to its area.
    if (step == 0) {
        const bool inside = base >= 0 && base < limit;
        first = inside ? std::numeric_limits<int>::min() : 1;
        last = inside ? std::numeric_limits<int>::max() : 0;
    } else if (step > 0) {
        // For base -5, step 2 and limit 4, first is CeilDiv(5, 2) = 3 and last is FloorDiv(8, 2) =
        // 4; those columns give the places 1 and 3.
        first = CeilDiv(-base, step);
        last = FloorDiv(limit - 1 - base, step);
    } else {
        // A falling line meets the upper limit first, so the two bounds change places. For base 5,
        // step -2 and limit 4, first is 1 and last is 2, at the places 3 and 1.
        first = CeilDiv(limit - 1 - base, step);
        last = FloorDiv(-base, step);
    }
}

// One target row's covered run: picture pixels at (u, v) (16.16, relative to the picture part)
// stepped along the row, flipped and tinted as asked.
template <bool kFlipX, bool kFlipY, bool kPlain>
void TurnRun(const Uint8* part, int pitch, int w, int h, long long u, long long v, long long stepU, long long stepV,
             Uint32* into, int count, const Layout& in, const Layout& to, const SDL_Color& tint) {
    for (int x = 0; x < count; ++x) {
        // The upper bits hold the whole pixel: 0x28000 is 2.5, so column 2, or column 7 when
        // flipped in a part 10 wide. Every place on the run must already be inside the part, which
        // the caller ensures through InsideColumns.
        int col = static_cast<int>(u >> 16);
        int row = static_cast<int>(v >> 16);
        if constexpr (kFlipX) col = w - 1 - col;
        if constexpr (kFlipY) row = h - 1 - row;
        const Uint32 p = reinterpret_cast<const Uint32*>(part + static_cast<ptrdiff_t>(row) * pitch)[col];
        if constexpr (kPlain) {
            into[x] = p;
        } else {
            const Uint32 alpha = in.alpha ? (p >> in.a) & 0xFF : 0xFF;
            into[x] = static_cast<Uint32>(Modulate((p >> in.r) & 0xFF, tint.r)) << to.r |
                      static_cast<Uint32>(Modulate((p >> in.g) & 0xFF, tint.g)) << to.g |
                      static_cast<Uint32>(Modulate((p >> in.b) & 0xFF, tint.b)) << to.b |
                      static_cast<Uint32>(Modulate(alpha, tint.a)) << to.a;
        }
        u += stepU;
        v += stepV;
    }
}

#ifdef RT_TURN_X86

// SDL's colour modulation, (v·m) / 255, for eight 32-bit lanes: exact for every v·m up to 255².
__attribute__((target("avx2"))) __m256i Modulate8(__m256i v, __m256i m) {
    // Divides by 255 as (t + 1 + (t >> 8)) >> 8, as there is no integer division for lanes. For
    // 255 by 255, t is 65025 and the sum 65025 + 1 + 254 = 65280, which shifts down to 255; t =
    // 254 gives 0 and t = 255 gives 1.
    const __m256i t = _mm256_mullo_epi32(v, m);
    return _mm256_srli_epi32(_mm256_add_epi32(_mm256_add_epi32(t, _mm256_set1_epi32(1)), _mm256_srli_epi32(t, 8)), 8);
}

__attribute__((target("avx2"))) __m256i Channel8(__m256i p, int shift) {
    return _mm256_and_si256(_mm256_srl_epi32(p, _mm_cvtsi32_si128(shift)), _mm256_set1_epi32(0xFF));
}

// TurnRun eight pixels a step, gathered; the same samples, since u and v step alike in 32-bit
// lanes (every sampled one lies inside the picture part, so fits). Returns the pixels done, a
// multiple of eight: the rest is left to TurnRun.
template <bool kFlipX, bool kFlipY, bool kPlain>
__attribute__((target("avx2"))) int TurnRunAvx2(const Uint8* part, int pitch, int w, int h, long long u, long long v,
                                                long long stepU, long long stepV, Uint32* into, int count,
                                                const Layout& in, const Layout& to, const SDL_Color& tint) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Lane i starts at u + i * stepU. Lane arithmetic wraps at 32 bits, so cutting the 64-bit
    // values down first does not change any place that fits in a lane.
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(stepU))));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v)),
                                  _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(stepV))));
    const __m256i stepU8 = _mm256_set1_epi32(static_cast<int>(stepU * 8));
    const __m256i stepV8 = _mm256_set1_epi32(static_cast<int>(stepV * 8));
    const __m256i rowPixels = _mm256_set1_epi32(pitch / 4);
    const __m256i lastCol = _mm256_set1_epi32(w - 1);
    const __m256i lastRow = _mm256_set1_epi32(h - 1);
    const __m256i tintR = _mm256_set1_epi32(tint.r), tintG = _mm256_set1_epi32(tint.g);
    const __m256i tintB = _mm256_set1_epi32(tint.b), tintA = _mm256_set1_epi32(tint.a);
    const auto* base = reinterpret_cast<const int*>(part);
    int x = 0;
    // Goes on only while eight whole pixels remain, so neither a load nor a store reaches past the
    // run.
    for (; x + 8 <= count; x += 8) {
        __m256i col = _mm256_srli_epi32(us, 16);
        __m256i row = _mm256_srli_epi32(vs, 16);
        if constexpr (kFlipX) col = _mm256_sub_epi32(lastCol, col);
        if constexpr (kFlipY) row = _mm256_sub_epi32(lastRow, row);
        // The gather takes pixel indices and scales them by 4 bytes, so the pitch is counted in
        // pixels here and has to be a multiple of 4.
        const __m256i p = _mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(row, rowPixels), col), 4);
        if constexpr (kPlain) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(into + x), p);
        } else {
            const __m256i alpha = in.alpha ? Channel8(p, in.a) : _mm256_set1_epi32(0xFF);
            __m256i out = _mm256_sll_epi32(Modulate8(Channel8(p, in.r), tintR), _mm_cvtsi32_si128(to.r));
            out = _mm256_or_si256(out, _mm256_sll_epi32(Modulate8(Channel8(p, in.g), tintG), _mm_cvtsi32_si128(to.g)));
            out = _mm256_or_si256(out, _mm256_sll_epi32(Modulate8(Channel8(p, in.b), tintB), _mm_cvtsi32_si128(to.b)));
            out = _mm256_or_si256(out, _mm256_sll_epi32(Modulate8(alpha, tintA), _mm_cvtsi32_si128(to.a)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(into + x), out);
        }
        us = _mm256_add_epi32(us, stepU8);
        vs = _mm256_add_epi32(vs, stepV8);
    }
    return x;
}

#endif

using TurnRunFn = void (*)(const Uint8*, int, int, int, long long, long long, long long, long long, Uint32*, int,
                           const Layout&, const Layout&, const SDL_Color&);
using TurnRunWideFn = int (*)(const Uint8*, int, int, int, long long, long long, long long, long long, Uint32*, int,
                              const Layout&, const Layout&, const SDL_Color&);

// Turns the run-time flips into one of four compiled loops, so the choice is made once per picture
// and not per pixel.
template <bool kPlain>
TurnRunFn PickTurnRun(bool flipX, bool flipY) {
    if (flipX) return flipY ? TurnRun<true, true, kPlain> : TurnRun<true, false, kPlain>;
    return flipY ? TurnRun<false, true, kPlain> : TurnRun<false, false, kPlain>;
}

// The eight-a-step run for this processor and picture, or null.
template <bool kPlain>
TurnRunWideFn PickTurnRunWide(bool flipX, bool flipY, BlendPath path, const SDL_Surface* picture,
                              const SDL_Rect& src) {
#ifdef RT_TURN_X86
    static const bool avx2 = __builtin_cpu_supports("avx2");
    // Lanes hold 16.16 places in the part and pixel indices into the picture.
    const bool fits = src.w < 0x7FFF && src.h < 0x7FFF && picture->pitch % 4 == 0 &&
                      static_cast<long long>(picture->pitch / 4) * picture->h < 0x7FFFFFFF;
    // Sides under 0x7FFF keep 16.16 places below 2^31, and the bound on pitch times height keeps
    // the gather's signed index from overflowing. In every other case the result is null and the
    // caller samples the whole run with TurnRun.
    if (path == BlendPath::Widest && avx2 && fits) {
        if (flipX) return flipY ? TurnRunAvx2<true, true, kPlain> : TurnRunAvx2<true, false, kPlain>;
        return flipY ? TurnRunAvx2<false, true, kPlain> : TurnRunAvx2<false, false, kPlain>;
    }
#else
    (void)flipX, (void)flipY, (void)path, (void)picture, (void)src;
#endif
    return nullptr;
}

} // namespace

bool TurnInto(const SDL_Surface* picture, const SoftTurn& how, const SDL_Rect& area, Uint32 outFormat, void* out,
              int pitch, BlendPath path) {
    Layout in;
    Layout to;
    if (picture == nullptr || !LayoutOf(picture->format->format, in) || !LayoutOf(outFormat, to) ||
        how.dst.w <= 0.0f || how.dst.h <= 0.0f || how.src.w <= 0 || how.src.h <= 0) {
        return false;
    }
    // Each target pixel centre taken back through the turn into the picture.
    const double a = how.angle * 3.14159265358979323846 / 180.0;
    const double cosA = std::cos(a);
    const double sinA = std::sin(a);
    const double cx = how.dst.x + how.dst.w * 0.5;
    const double cy = how.dst.y + how.dst.h * 0.5;
    // Picture pixels per target pixel: a part 50 wide drawn 100 wide gives 0.5.
    const double toU = how.src.w / static_cast<double>(how.dst.w);
    const double toV = how.src.h / static_cast<double>(how.dst.h);
    // Points at the part's own top left pixel, so u and v count from 0 and a flip mirrors within
    // the part, not the whole picture.
    const auto* part = static_cast<const Uint8*>(picture->pixels) + static_cast<ptrdiff_t>(how.src.y) * picture->pitch +
                       static_cast<ptrdiff_t>(how.src.x) * 4;
    const bool sameLayout = in.r == to.r && in.g == to.g && in.b == to.b && in.a == to.a && in.alpha;
    const bool untinted = how.tint.r == 255 && how.tint.g == 255 && how.tint.b == 255 && how.tint.a == 255;
    const bool plain = sameLayout && untinted;
    const TurnRunFn run = plain ? PickTurnRun<true>(how.flipX, how.flipY) : PickTurnRun<false>(how.flipX, how.flipY);
    const TurnRunWideFn wide = plain ? PickTurnRunWide<true>(how.flipX, how.flipY, path, picture, how.src)
                                     : PickTurnRunWide<false>(how.flipX, how.flipY, path, picture, how.src);
    // Along a target row u and v are linear in the target column. They are kept in 16.16 fixed
    // point, worked out from the absolute column (whole steps from column 0, so any part of the
    // target gets the same samples), and only the run of columns inside the picture is sampled.
    constexpr double kOne = 65536.0;
    // One column to the right moves by (cosA, -sinA) along the picture's own axes, the turn
    // undone. At 90 degrees stepU rounds to 0 and stepV is minus toV, so a target row reads one
    // picture column from the bottom up.
    const long long stepU = std::llround(cosA * toU * kOne);
    const long long stepV = std::llround(-sinA * toV * kOne);
    const long long limitU = static_cast<long long>(how.src.w) << 16;
    const long long limitV = static_cast<long long>(how.src.h) << 16;
    for (int y = 0; y < area.h; ++y) {
        auto* into = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out) + static_cast<ptrdiff_t>(y) * pitch);
        const double dy = area.y + y + 0.5 - cy;
        const double dx0 = 0.5 - cx;   // target column 0
        // The place of target column 0 on this row, even when that column is outside the area or
        // the picture. Adding half of dst moves the origin from the centre to the picture's
        // corner. Each row starts afresh from dy, so rounding does not add up down the rows.
        const long long baseU = std::llround((cosA * dx0 + sinA * dy + how.dst.w * 0.5) * toU * kOne);
        const long long baseV = std::llround((-sinA * dx0 + cosA * dy + how.dst.h * 0.5) * toV * kOne);
        long long firstU = 0, lastU = 0, firstV = 0, lastV = 0;
        InsideColumns(baseU, stepU, limitU, firstU, lastU);
        InsideColumns(baseV, stepV, limitV, firstV, lastV);
        // A column is sampled only if u is inside, v is inside and it belongs to the area, so the
        // run is the overlap of the three ranges.
        const long long first = std::max({firstU, firstV, static_cast<long long>(area.x)});
        const long long last = std::min({lastU, lastV, static_cast<long long>(area.x) + area.w - 1});
        if (first > last) {
            std::memset(into, 0, static_cast<size_t>(area.w) * 4);
            continue;
        }
        const int begin = static_cast<int>(first - area.x);
        const int count = static_cast<int>(last - first + 1);
        std::memset(into, 0, static_cast<size_t>(begin) * 4);
        const long long u = baseU + first * stepU;
        const long long v = baseV + first * stepV;
        // The wide loop reports how far it got and TurnRun finishes: of 21 pixels it does 16 and
        // leaves 5. Both work from the same integer start and steps, so there is no seam where
        // they meet.
        const int done = wide != nullptr ? wide(part, picture->pitch, how.src.w, how.src.h, u, v, stepU, stepV,
                                                into + begin, count, in, to, how.tint)
                                         : 0;
        run(part, picture->pitch, how.src.w, how.src.h, u + done * stepU, v + done * stepV, stepU, stepV,
            into + begin + done, count - done, in, to, how.tint);
        // The cleared left part, the run and this right part add up to area.w, so the whole row is
        // written whatever the buffer held before.
        std::memset(into + begin + count, 0, static_cast<size_t>(area.w - begin - count) * 4);
    }
    return true;
}

bool IsOpaque(const SDL_Surface* picture) {
    Layout in;
    if (picture == nullptr || !LayoutOf(picture->format->format, in)) {
        return false;
    }
    if (!in.alpha) {
        return true;
    }
    // With alpha at shift 24 the mask is 0xFF000000, and one pixel that lacks any of those bits
    // settles the answer. The pixels must be in memory for this scan; a format without alpha is
    // answered before they are touched.
    const Uint32 mask = 0xFFu << in.a;
    const auto* pixels = static_cast<const Uint8*>(picture->pixels);
    for (int y = 0; y < picture->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(pixels + static_cast<ptrdiff_t>(y) * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            if ((row[x] & mask) != mask) {
                return false;
            }
        }
    }
    return true;
}

} // namespace rt
