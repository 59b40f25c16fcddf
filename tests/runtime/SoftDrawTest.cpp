#include "runtime/render/DirtyRegion.h"
#include "runtime/render/PixelBlend.h"
#include "runtime/render/SoftBlit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

// A w x h picture whose pixel (x, y) is unique: red x*40, green y*40, opaque.
SDL_Surface* Numbered(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                SDL_MapRGBA(s->format, static_cast<Uint8>(x * 40), static_cast<Uint8>(y * 40), 7, 255);
        }
    }
    return s;
}

SDL_Color At(const std::vector<Uint32>& pixels, int pitchPixels, int x, int y) {
    SDL_PixelFormat* f = SDL_AllocFormat(kFormat);
    SDL_Color c;
    SDL_GetRGBA(pixels[static_cast<size_t>(y * pitchPixels + x)], f, &c.r, &c.g, &c.b, &c.a);
    SDL_FreeFormat(f);
    return c;
}

TEST(SoftBlit, StretchSamplesUnderEachPixelCentreFlipsAndTints) {
    SDL_Surface* picture = Numbered(2, 2);
    rt::SoftStretch how;
    how.src = {0, 0, 2, 2};
    how.width = 4;
    how.height = 4;
    how.flipX = true;
    how.tint = {255, 128, 255, 255};
    std::vector<Uint32> out(16);
    ASSERT_TRUE(rt::StretchInto(picture, how, {0, 0, 4, 4}, kFormat, out.data(), 16));
    const SDL_Color topLeft = At(out, 4, 0, 0);   // flipped: the picture's right column
    EXPECT_EQ(topLeft.r, 40);
    EXPECT_EQ(topLeft.g, 0);
    const SDL_Color bottomRight = At(out, 4, 3, 3);
    EXPECT_EQ(bottomRight.r, 0);
    EXPECT_EQ(bottomRight.g, 40 * 128 / 255);   // tinted green
    EXPECT_EQ(At(out, 4, 1, 1).r, At(out, 4, 0, 0).r);   // doubled pixels
    SDL_FreeSurface(picture);
}

// Any window of a stretch or a turn holds the same pixels as the whole drawing there: what a
// dirty rectangle redraws joins what is around it without a seam.
TEST(SoftBlit, AWindowMatchesTheWholeDrawing) {
    SDL_Surface* picture = Numbered(5, 6);
    rt::SoftStretch stretch;
    stretch.src = {1, 1, 3, 5};
    stretch.width = 17;
    stretch.height = 23;
    stretch.flipY = true;
    rt::SoftTurn turn;
    turn.src = {0, 0, 5, 6};
    turn.dst = {3.3f, 2.6f, 14.0f, 17.0f};
    turn.angle = 33.0f;
    turn.flipX = true;
    const SDL_Rect whole{0, 0, 17, 23};
    const SDL_Rect window{5, 7, 6, 9};
    std::vector<Uint32> all(17 * 23), part(6 * 9);
    for (const bool turned : {false, true}) {
        if (turned) {
            ASSERT_TRUE(rt::TurnInto(picture, turn, whole, kFormat, all.data(), 17 * 4));
            ASSERT_TRUE(rt::TurnInto(picture, turn, window, kFormat, part.data(), 6 * 4));
        } else {
            ASSERT_TRUE(rt::StretchInto(picture, stretch, whole, kFormat, all.data(), 17 * 4));
            ASSERT_TRUE(rt::StretchInto(picture, stretch, window, kFormat, part.data(), 6 * 4));
        }
        for (int y = 0; y < window.h; ++y) {
            for (int x = 0; x < window.w; ++x) {
                EXPECT_EQ(part[static_cast<size_t>(y * 6 + x)],
                          all[static_cast<size_t>((window.y + y) * 17 + window.x + x)])
                    << (turned ? "turn" : "stretch") << " at " << x << "," << y;
            }
        }
    }
    SDL_FreeSurface(picture);
}

TEST(SoftBlit, TurnsClockwiseAndLeavesUncoveredPixelsClear) {
    SDL_Surface* picture = Numbered(2, 2);
    rt::SoftTurn turn;
    turn.src = {0, 0, 2, 2};
    turn.dst = {0.0f, 0.0f, 2.0f, 2.0f};
    turn.angle = 90.0f;
    std::vector<Uint32> out(16);
    ASSERT_TRUE(rt::TurnInto(picture, turn, {-1, -1, 4, 4}, kFormat, out.data(), 16));
    // A quarter turn clockwise takes the picture's top left pixel to the top right.
    const SDL_Color topRight = At(out, 4, 2, 1);
    EXPECT_EQ(topRight.r, 0);
    EXPECT_EQ(topRight.g, 0);
    EXPECT_EQ(topRight.a, 255);
    EXPECT_EQ(At(out, 4, 0, 0).a, 0);   // outside the picture
    SDL_FreeSurface(picture);
}

// Only the run of each row the turned picture covers is sampled: every target pixel whose centre
// falls inside the picture (worked out here in plain floating point, off its edges by a margin)
// takes the picture pixel under it, and every one clearly outside stays clear, at any angle,
// flip or tint.
TEST(SoftBlit, ATurnCoversExactlyThePictureAtAnyAngle) {
    SDL_Surface* picture = Numbered(6, 5);
    const struct {
        float angle;
        bool flipX, flipY;
        SDL_Color tint;
    } cases[] = {{0.8f, false, false, {255, 255, 255, 255}}, {-27.2f, true, false, {255, 255, 255, 255}},
                 {90.0f, false, true, {255, 255, 255, 255}},  {150.3f, true, true, {200, 255, 100, 128}},
                 {180.0f, false, false, {255, 255, 255, 255}}, {-90.0f, true, false, {255, 255, 255, 255}},
                 {45.0f, false, false, {255, 255, 255, 90}},   {359.5f, false, true, {255, 255, 255, 255}}};
    const SDL_Rect area{-4, -3, 30, 26};
    for (const auto& c : cases) {
        rt::SoftTurn turn;
        turn.src = {1, 1, 4, 3};
        turn.dst = {3.3f, 4.6f, 17.0f, 11.5f};
        turn.angle = c.angle;
        turn.flipX = c.flipX;
        turn.flipY = c.flipY;
        turn.tint = c.tint;
        std::vector<Uint32> out(static_cast<size_t>(area.w * area.h), 0xDEADBEEF);
        ASSERT_TRUE(rt::TurnInto(picture, turn, area, kFormat, out.data(), area.w * 4));
        const double a = c.angle * 3.14159265358979323846 / 180.0;
        const double cx = turn.dst.x + turn.dst.w * 0.5, cy = turn.dst.y + turn.dst.h * 0.5;
        for (int y = 0; y < area.h; ++y) {
            for (int x = 0; x < area.w; ++x) {
                const double dx = area.x + x + 0.5 - cx, dy = area.y + y + 0.5 - cy;
                const double u = (std::cos(a) * dx + std::sin(a) * dy + turn.dst.w * 0.5) * turn.src.w / turn.dst.w;
                const double v = (-std::sin(a) * dx + std::cos(a) * dy + turn.dst.h * 0.5) * turn.src.h / turn.dst.h;
                const SDL_Color got = At(out, area.w, x, y);
                const double margin = 0.01;
                if (u < -margin || v < -margin || u > turn.src.w + margin || v > turn.src.h + margin) {
                    EXPECT_EQ(got.a, 0) << c.angle << " at " << x << ", " << y;
                    continue;
                }
                if (u < margin || v < margin || u > turn.src.w - margin || v > turn.src.h - margin ||
                    std::fabs(u - std::round(u)) < margin || std::fabs(v - std::round(v)) < margin) {
                    continue;   // on an edge between two pixels: either is right
                }
                int col = static_cast<int>(u), row = static_cast<int>(v);
                if (c.flipX) col = turn.src.w - 1 - col;
                if (c.flipY) row = turn.src.h - 1 - row;
                EXPECT_EQ(got.r, (turn.src.x + col) * 40 * c.tint.r / 255) << c.angle << " at " << x << ", " << y;
                EXPECT_EQ(got.g, (turn.src.y + row) * 40 * c.tint.g / 255) << c.angle << " at " << x << ", " << y;
                EXPECT_EQ(got.a, c.tint.a) << c.angle << " at " << x << ", " << y;
            }
        }
    }
    SDL_FreeSurface(picture);
}

// The eight-a-step turn gathers the same picture pixels as the plain one: long rows at many
// angles, both flips, tinted or not, into the picture's own layout and into another.
TEST(SoftBlit, EveryPathTurnsAlike) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 37, 29, 32, kFormat);
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            static_cast<Uint32*>(picture->pixels)[y * picture->pitch / 4 + x] =
                SDL_MapRGBA(picture->format, static_cast<Uint8>(x * 7), static_cast<Uint8>(y * 9),
                            static_cast<Uint8>(x * y), static_cast<Uint8>(255 - (x + y) % 200));
        }
    }
    const struct {
        float angle;
        bool flipX, flipY;
        SDL_Color tint;
        Uint32 outFormat;
    } cases[] = {{0.0f, false, false, {255, 255, 255, 255}, kFormat},
                 {3.7f, true, false, {255, 255, 255, 255}, kFormat},
                 {-41.0f, false, true, {255, 255, 255, 255}, kFormat},
                 {90.0f, true, true, {255, 255, 255, 255}, kFormat},
                 {177.3f, false, false, {255, 255, 255, 153}, kFormat},
                 {-12.5f, true, false, {200, 90, 255, 176}, kFormat},
                 {250.0f, false, true, {255, 255, 255, 255}, SDL_PIXELFORMAT_ARGB8888},
                 {8.0f, true, true, {10, 255, 128, 255}, SDL_PIXELFORMAT_BGRA8888}};
    const SDL_Rect area{-7, -5, 83, 71};
    for (const auto& c : cases) {
        rt::SoftTurn turn;
        turn.src = {2, 1, 33, 27};
        turn.dst = {4.3f, 6.6f, 66.0f, 51.5f};
        turn.angle = c.angle;
        turn.flipX = c.flipX;
        turn.flipY = c.flipY;
        turn.tint = c.tint;
        std::vector<Uint32> wide(static_cast<size_t>(area.w * area.h), 1), plain(wide.size(), 2);
        ASSERT_TRUE(rt::TurnInto(picture, turn, area, c.outFormat, wide.data(), area.w * 4));
        ASSERT_TRUE(rt::TurnInto(picture, turn, area, c.outFormat, plain.data(), area.w * 4, rt::BlendPath::Plain));
        int differing = 0;
        for (size_t i = 0; i < wide.size(); ++i) differing += wide[i] != plain[i];
        EXPECT_EQ(differing, 0) << "angle " << c.angle;
    }
    SDL_FreeSurface(picture);
}

// A scroll moves every pixel by the step, reading each before it is overwritten, and leaves
// those that are drawn again right after as they were; both ways, both axes, overlapping and
// edge-touching rectangles, and one narrower than the step.
TEST(PixelBlend, AScrollMovesAllButWhatIsRedrawn) {
    constexpr int kW = 23, kH = 17;
    const SDL_Rect redrawn[] = {{3, 2, 5, 6}, {6, 4, 9, 3}, {0, 10, 23, 2}, {18, 0, 5, 17}, {-2, 14, 4, 9},
                                {10, 7, 1, 3}};
    const SDL_Point steps[] = {{-3, 0}, {4, 0}, {0, -2}, {0, 5}, {-1, 2}, {2, -3}, {-7, -1}};
    for (const SDL_Point by : steps) {
        for (const int count : {0, 6}) {
            std::vector<Uint32> pixels(kW * kH);
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<Uint32>(i) * 2654435761u;
            const std::vector<Uint32> before = pixels;
            rt::ScrollPixels(pixels.data(), kW * 4, kW, kH, by.x, by.y, redrawn, count);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    bool again = false;
                    for (int k = 0; k < count; ++k) {
                        const SDL_Rect& r = redrawn[k];
                        again = again || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
                    }
                    const int fromX = x - by.x, fromY = y - by.y;
                    const bool moved = !again && fromX >= 0 && fromX < kW && fromY >= 0 && fromY < kH;
                    EXPECT_EQ(pixels[y * kW + x], moved ? before[fromY * kW + fromX] : before[y * kW + x])
                        << "step " << by.x << "," << by.y << " rects " << count << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(SoftBlit, OpacityOfAPicture) {
    SDL_Surface* picture = Numbered(3, 3);
    EXPECT_TRUE(rt::IsOpaque(picture));
    static_cast<Uint32*>(picture->pixels)[4] = SDL_MapRGBA(picture->format, 1, 2, 3, 254);
    EXPECT_FALSE(rt::IsOpaque(picture));
    SDL_FreeSurface(picture);
}

// Our blend must give SDL's own software blend bit for bit, or a frame drawn through one path
// would not match the same frame drawn through the other. Every picture alpha (rows) against
// every picture value (columns), over targets of varied values, in both alpha positions; the part
// blended starts and ends off the vector width so the plain tail is covered too.
TEST(PixelBlend, MatchesSdlsSoftwareBlend) {
    for (const Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA8888}) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
        for (int a = 0; a < 256; ++a) {
            for (int v = 0; v < 256; ++v) {
                static_cast<Uint32*>(picture->pixels)[a * picture->pitch / 4 + v] = SDL_MapRGBA(
                    picture->format, static_cast<Uint8>(v), static_cast<Uint8>(255 - v), static_cast<Uint8>(v ^ 0x5A),
                    static_cast<Uint8>(a));
            }
        }
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
        const int alphaShift = picture->format->Ashift;
        for (const rt::BlendPath path : {rt::BlendPath::Widest, rt::BlendPath::Sse2, rt::BlendPath::Plain}) {
            for (int k = 0; k < 3; ++k) {
                SDL_Surface* bySdl = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format);
                for (int y = 0; y < 256; ++y) {
                    for (int x = 0; x < 256; ++x) {
                        static_cast<Uint32*>(bySdl->pixels)[y * bySdl->pitch / 4 + x] = SDL_MapRGBA(
                            bySdl->format, static_cast<Uint8>(x * 13 + y * 7 + k * 50), static_cast<Uint8>(x * 3 + k),
                            static_cast<Uint8>(y * 5 + x), static_cast<Uint8>(x + y * 11 + k * 90));
                    }
                }
                SDL_Surface* byUs = SDL_DuplicateSurface(bySdl);
                SDL_Rect from{3, 0, 250, 256};
                SDL_Rect to{1, 0, 250, 256};
                ASSERT_EQ(SDL_BlitSurface(picture, &from, bySdl, &to), 0);
                rt::BlendRows(static_cast<const Uint8*>(picture->pixels) + 3 * 4, picture->pitch,
                              static_cast<Uint8*>(byUs->pixels) + 1 * 4, byUs->pitch, 250, 256, alphaShift, path);
                int differing = 0;
                for (int y = 0; y < 256; ++y) {
                    for (int x = 0; x < 256; ++x) {
                        differing += static_cast<const Uint32*>(bySdl->pixels)[y * bySdl->pitch / 4 + x] !=
                                     static_cast<const Uint32*>(byUs->pixels)[y * byUs->pitch / 4 + x];
                    }
                }
                EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format) << " path " << static_cast<int>(path)
                                        << " target " << k;
                SDL_FreeSurface(byUs);
                SDL_FreeSurface(bySdl);
            }
        }
        SDL_FreeSurface(picture);
    }
    EXPECT_TRUE(rt::CanBlendRows(SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32));
    EXPECT_TRUE(rt::CanBlendRows(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888));   // a window without alpha
    EXPECT_FALSE(rt::CanBlendRows(SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888));  // channels swapped
    EXPECT_FALSE(rt::CanBlendRows(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888));    // nothing to blend by
}

TEST(DirtyRegion, WhatChangedBetweenTwoFrames) {
    const rt::DrawRecord sky{1, {0, 0, 100, 100}};
    const rt::DrawRecord car{2, {10, 10, 5, 5}};
    const rt::DrawRecord carMoved{3, {40, 10, 5, 5}};
    const rt::DrawRecord label{4, {70, 70, 4, 4}};
    const rt::DrawRecord bigPanel{5, {0, 0, 100, 90}};
    struct Case {
        const char* name;
        std::vector<rt::DrawRecord> before, now;
        bool whole;
        std::vector<SDL_Rect> covered;   // each must lie inside the dirty rectangles
    };
    const Case cases[] = {
        {"nothing changed", {sky, car, label}, {sky, car, label}, false, {}},
        {"moved: old and new place", {sky, car, label}, {sky, carMoved, label}, false, {car.bounds, carMoved.bounds}},
        {"gone", {sky, car, label}, {sky, car}, false, {label.bounds}},
        {"came", {sky, car}, {sky, car, label}, false, {label.bounds}},
        {"two kept drawings swapped", {sky, car, label}, {sky, label, car}, true, {}},
        {"most of the target changed", {sky, car}, {sky, car, bigPanel}, true, {}},
        {"first drawing twice, one gone", {car, car, label}, {car, label}, false, {car.bounds}},
    };
    for (const Case& c : cases) {
        rt::DirtyRegion region;
        region.Compute(c.before, c.now, 100, 100);
        EXPECT_EQ(region.whole, c.whole) << c.name;
        if (c.covered.empty() && !c.whole) {
            EXPECT_TRUE(region.rects.empty()) << c.name;
        }
        for (const SDL_Rect& r : c.covered) {
            bool inside = false;
            for (const SDL_Rect& d : region.rects) {
                SDL_Rect both;
                inside = inside || (SDL_IntersectRect(&r, &d, &both) && SDL_RectEquals(&both, &r));
            }
            EXPECT_TRUE(inside) << c.name << ": " << r.x << "," << r.y;
        }
        EXPECT_LE(region.rects.size(), static_cast<size_t>(rt::DirtyRegion::kMaxRects)) << c.name;
    }
}

// The camera glides two pixels: the backdrop and the clear follow the scroll, a label fixed on
// the screen does not, so it is drawn again where it is and where its old pixels went.
TEST(DirtyRegion, AScrollMovesThePixelsAndRedrawsWhatStays) {
    using Scroll = rt::DrawRecord::Scroll;
    const auto moving = [](uint64_t shape, SDL_Point place, SDL_Rect bounds) {
        return rt::DrawRecord{shape * 31 + static_cast<uint64_t>(place.x), bounds, Scroll::Moves, shape, place};
    };
    const rt::DrawRecord clear{1, {0, 0, 100, 100}, Scroll::Everywhere, 1, {}};
    const std::vector<rt::DrawRecord> before{clear, moving(2, {-100, 0}, {0, 0, 100, 100}),
                                             moving(3, {10, 10}, {10, 10, 20, 5})};
    const std::vector<rt::DrawRecord> now{clear, moving(2, {-102, 0}, {0, 0, 100, 100}),
                                          moving(3, {10, 10}, {10, 10, 20, 5})};
    rt::DirtyRegion region;
    region.Compute(before, now, 100, 100, true);
    EXPECT_FALSE(region.whole);
    EXPECT_EQ(region.shift.x, -2);
    EXPECT_EQ(region.shift.y, 0);
    for (const SDL_Rect& r : {SDL_Rect{98, 0, 2, 100}, SDL_Rect{10, 10, 20, 5}, SDL_Rect{8, 10, 20, 5}}) {
        bool inside = false;
        for (const SDL_Rect& d : region.rects) {
            SDL_Rect both;
            inside = inside || (SDL_IntersectRect(&r, &d, &both) && SDL_RectEquals(&both, &r));
        }
        EXPECT_TRUE(inside) << r.x << "," << r.y;
    }
    long long covered = 0;
    for (const SDL_Rect& d : region.rects) covered += static_cast<long long>(d.w) * d.h;
    EXPECT_LT(covered, 100 * 100 / 4);
    // A target that cannot scroll draws it whole: the backdrop moved.
    region.Compute(before, now, 100, 100, false);
    EXPECT_TRUE(region.whole);
    EXPECT_EQ(region.shift.x, 0);
}

} // namespace
