#include "UiTestScene.h"

#include "runtime/ui/Image.h"
#include "runtime/ui/UiPaint.h"

#include <cmath>
#include <string>

namespace {

struct SpanCase {
    float from, to;
    float wantFrom, wantTo;
};

// Both ends round to the nearest pixel, so two spans that meet meet in pixels too; a sliver that
// rounds away keeps one pixel.
TEST(UiSnapSpan, EndsLandOnWholePixels) {
    const SpanCase cases[] = {
        {10.0f, 20.0f, 10.0f, 20.0f},   {10.4f, 20.4f, 10.0f, 20.0f}, {10.5f, 20.49f, 11.0f, 20.0f},
        {-3.6f, 2.2f, -4.0f, 2.0f},     {7.2f, 7.4f, 7.0f, 8.0f},     {7.6f, 7.6f, 8.0f, 8.0f},
        {1209.4999f, 1209.5001f, 1209.0f, 1210.0f},
    };
    for (const SpanCase& c : cases) {
        float a = 0.0f, b = 0.0f;
        rt::SnapSpan(c.from, c.to, a, b);
        EXPECT_EQ(a, c.wantFrom) << c.from << ".." << c.to;
        EXPECT_EQ(b, c.wantTo) << c.from << ".." << c.to;
    }
}

struct ScaleCase {
    int width, height;   // screen pixels; the canvas scale follows
};

class UiSnapSlicedTest : public UiTestScene, public ::testing::WithParamInterface<ScaleCase> {};

// A sliced frame of one solid colour at fractional canvas positions: every pixel inside its
// outline is the frame's colour (no seam row or column between its nine parts), and the frame
// covers no pixel past its rounded outline.
TEST_P(UiSnapSlicedTest, NineSlicesLeaveNoSeam) {
    rt::Screen::width = GetParam().width;
    rt::Screen::height = GetParam().height;
    rt::Node* root = MakeCanvas();
    rt::Node* node = MakeRect(root, "Panel", {0, 0}, {100, 100});
    auto* image = node->AddComponent<rt::Image>();
    image->SetSprite(SolidSprite(240, 240, 40, 90, 200));
    image->type = rt::Image::Type::Sliced;
    for (float& b : image->border) b = 60.0f;
    SoftwareTarget target(GetParam().width, GetParam().height);
    const float sizes[][2] = {{861.3f, 620.7f}, {333.3f, 95.5f}, {127.1f, 140.9f}};
    const float offsets[][2] = {{0.0f, 0.0f}, {13.37f, -21.61f}, {-0.5f, 0.25f}, {101.75f, 67.3f}};
    for (const auto& size : sizes) {
        for (const auto& offset : offsets) {
            node->GetComponent<rt::RectTransform>()->sizeDelta = {size[0], size[1]};
            node->SetLocalPosition(rt::Vec2{offset[0], offset[1]});
            // The first frame stretches the picture directly, the third draws from the renderer's
            // sized copies: both must close every seam.
            for (int frame = 1; frame <= 3; ++frame) {
                target.Draw(*scene);
                if (frame == 2) continue;
            // Rows of raw pixels: the frame's colour, or whatever the renderer cleared to.
            const Uint32 colour = SDL_MapRGBA(target.surface->format, 40, 90, 200, 255);
            auto at = [&](int x, int y) {
                return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target.surface->pixels) +
                                                       y * target.surface->pitch)[x];
            };
            int x0 = target.surface->w, y0 = target.surface->h, x1 = -1, y1 = -1;
            for (int y = 0; y < target.surface->h; ++y) {
                for (int x = 0; x < target.surface->w; ++x) {
                    if (at(x, y) == colour) {
                        x0 = std::min(x0, x); y0 = std::min(y0, y);
                        x1 = std::max(x1, x); y1 = std::max(y1, y);
                    }
                }
            }
            const std::string where = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " at " +
                                      std::to_string(offset[0]) + "," + std::to_string(offset[1]) +
                                      " frame " + std::to_string(frame);
            ASSERT_GE(x1, x0) << where;
            int holes = 0;
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    holes += at(x, y) != colour;
                }
            }
            EXPECT_EQ(holes, 0) << where;
            // The outline is the rectangle's, rounded: width and height within a pixel of it.
            const float scale = std::min(GetParam().width / 1080.0f, GetParam().height / 1920.0f);
            EXPECT_NEAR(x1 - x0 + 1, size[0] * scale, 1.0f) << where;
            EXPECT_NEAR(y1 - y0 + 1, size[1] * scale, 1.0f) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, UiSnapSlicedTest,
                         ::testing::Values(ScaleCase{720, 1280}, ScaleCase{1080, 1920}, ScaleCase{1080, 2340},
                                           ScaleCase{1600, 900}, ScaleCase{540, 960}, ScaleCase{750, 1334},
                                           ScaleCase{1440, 2560}));

} // namespace
