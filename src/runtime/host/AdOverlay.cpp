/*
 * Draws the desktop ad and banner out of filled rectangles, digit segments and cached text labels,
 * and turns captured pointer samples into close and click calls on the bound mediation. The
 * mediation owns the ad state: Update passes it input first and then time, while Draw reads that
 * state afresh and keeps only the picture and labels between frames. Hit testing and drawing
 * compute their rectangles with the same layout function, one from the screen size and the other
 * from the renderer size, so a button is pressed where it is seen only while those sizes agree.
 */
#include "runtime/host/AdOverlay.h"

#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/host/DesktopAdMediation.h"
#include "runtime/input/Input.h"
#include "runtime/io/Settings.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteLoader.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace rt {

namespace {

using Rect = AdOverlayLayout::Rect;

// Colours are red, green, blue and alpha from 0 to 1; DrawCross scales them to 0..255 itself
// because it talks to SDL directly.
const Color kBackdrop{0.04f, 0.05f, 0.08f, 0.94f};
const Color kInterstitialCard{0.18f, 0.42f, 0.87f, 1.0f};
const Color kRewardedCard{0.88f, 0.65f, 0.15f, 1.0f};
const Color kInk{0.08f, 0.08f, 0.10f, 1.0f};
const Color kPaper{0.97f, 0.97f, 0.97f, 1.0f};
const Color kMuted{0.55f, 0.57f, 0.62f, 1.0f};
const Color kEarned{0.30f, 0.78f, 0.35f, 1.0f};
const Color kBadge{0.98f, 0.78f, 0.18f, 1.0f};

void Fill(Renderer& r, const Rect& rect, const Color& color) {
    r.FillRect(rect.x, rect.y, rect.w, rect.h, color);
}

// Takes `by` off all four sides, so both sizes shrink by twice that: a 100 by 60 rectangle inset
// by 10 becomes 80 by 40 and keeps its centre.
Rect Inset(const Rect& rect, float by) {
    return {rect.x + by, rect.y + by, rect.w - 2 * by, rect.h - 2 * by};
}

// One decimal digit as seven segments, filling `box`.
void DrawDigit(Renderer& r, const Rect& box, int digit, const Color& color) {
    //  a
    // f b
    //  g
    // e c
    //  d
    static constexpr unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // The clamp keeps the index inside the ten entries. Bit i of the entry lights segments[i], so
    // the rectangles below must stay in the order a to g.
    const unsigned char on = kSegments[std::clamp(digit, 0, 9)];
    // Strokes scale with the digit but stay at least 2 pixels thick, so small digits remain
    // visible.
    const float t = std::max(2.0f, box.w * 0.18f);
    const float midY = box.y + (box.h - t) * 0.5f;
    const Rect segments[7] = {
        {box.x, box.y, box.w, t},                                 // a
        {box.x + box.w - t, box.y, t, box.h * 0.5f},              // b
        {box.x + box.w - t, box.y + box.h * 0.5f, t, box.h * 0.5f},  // c
        {box.x, box.y + box.h - t, box.w, t},                     // d
        {box.x, box.y + box.h * 0.5f, t, box.h * 0.5f},           // e
        {box.x, box.y, t, box.h * 0.5f},                          // f
        {box.x, midY, box.w, t},                                  // g
    };
    for (int i = 0; i < 7; ++i) {
        if ((on >> i) & 1) {
            Fill(r, segments[i], color);
        }
    }
}

// A whole number centred in `box`.
void DrawNumber(Renderer& r, const Rect& box, int value, const Color& color) {
    // Negative values show as 0. That also leaves only digit characters in the text and at least
    // one of them, which the `c - '0'` and `size() - 1` below rely on.
    const std::string text = std::to_string(std::max(0, value));
    const float digitH = box.h * 0.6f;
    const float digitW = digitH * 0.55f;
    const float gap = digitW * 0.35f;
    // There is one gap fewer than there are digits. In a box 100 high a digit is 60 by 33 with a
    // gap of 11.55, so "12" is 77.55 wide and starts 11.2 into a box 100 wide.
    const float total = text.size() * digitW + (text.size() - 1) * gap;
    float x = box.x + (box.w - total) * 0.5f;
    const float y = box.y + (box.h - digitH) * 0.5f;
    for (const char c : text) {
        DrawDigit(r, {x, y, digitW, digitH}, c - '0', color);
        x += digitW + gap;
    }
}

// A thick X across `box`.
void DrawCross(Renderer& r, const Rect& box, const Color& color) {
    // Draws through SDL's own renderer because the strokes are slanted lines, which the rectangle
    // fills used elsewhere here cannot make.
    SDL_Renderer* target = r.Target();
    SDL_SetRenderDrawColor(target, static_cast<Uint8>(color.r * 255), static_cast<Uint8>(color.g * 255),
                           static_cast<Uint8>(color.b * 255), static_cast<Uint8>(color.a * 255));
    const int thickness = std::max(2, static_cast<int>(box.w * 0.12f));
    // Thickness comes from repeating each diagonal one pixel further right. A box 50 wide gives 6,
    // so i runs from -3 to 3 and each stroke is seven lines.
    for (int i = -thickness / 2; i <= thickness / 2; ++i) {
        const float o = static_cast<float>(i);
        SDL_RenderDrawLineF(target, box.x + o, box.y, box.x + box.w + o, box.y + box.h);
        SDL_RenderDrawLineF(target, box.x + box.w + o, box.y, box.x + o, box.y + box.h);
    }
}

// The house advertiser's picture inside the card, as wide as fits and its own shape; a plain tile
// when the settings name no picture (or it cannot be loaded).
void DrawPicture(Renderer& r, const Rect& card, const Sprite* picture) {
    const Rect area = Inset(card, card.w * 0.12f);
    // The size checks also protect the two divisions below, by the width and then by the aspect.
    if (picture == nullptr || picture->width <= 0 || picture->height <= 0) {
        Fill(r, Inset(area, area.w * 0.2f), Color{1.0f, 1.0f, 1.0f, 0.2f});
        return;
    }
    const float aspect = static_cast<float>(picture->height) / static_cast<float>(picture->width);
    // Takes the full width unless the height would then overflow. For an area of 300 by 200 and a
    // picture of 100 by 200 the aspect is 2, so the width is min(300, 100) = 100 and the height
    // 200.
    const float w = std::min(area.w, area.h / aspect);
    r.DrawSprite(*picture, area.x + area.w * 0.5f, area.y + area.h * 0.5f, w, w * aspect, 0.0f, false, false,
                 Color{1.0f, 1.0f, 1.0f, 1.0f});
}

} // namespace

// Positions are fractions of the target size, so the same proportions hold at any resolution; the
// pixel minimums keep the button and progress bar usable in small windows.
AdOverlayLayout AdOverlayLayout::For(int width, int height, bool bannerAtTop) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    AdOverlayLayout layout;
    const float margin = w * 0.04f;
    // At 1080 wide the button is 118.8 pixels and, with a margin of 43.2, starts at x = 918. The
    // 32 pixel floor takes over below a width of about 291.
    const float button = std::max(32.0f, w * 0.11f);
    layout.close = {w - margin - button, margin + h * 0.02f, button, button};
    layout.countdown = layout.close;
    layout.card = {w * 0.08f, h * 0.16f, w * 0.84f, h * 0.58f};
    layout.progress = {layout.card.x, layout.card.y + layout.card.h + h * 0.03f, layout.card.w,
                       std::max(4.0f, h * 0.012f)};
    // The standard phone banner is 320 by 50 points, across the whole width. Its height follows
    // the width of a portrait frame of that height, so a landscape window's banner stays as thin
    // as a phone's and keeps off the buttons above it.
    const float portraitW = std::min(w, std::round(h * 9.0f / 16.0f));
    // A 1080 by 1920 frame gives 1080 * 50 / 320, rounded to 169. A 1920 by 1080 window counts as
    // 608 wide and gets 95, although the strip still spans all 1920 pixels.
    const float bannerH = std::min(h * 0.12f, std::round(portraitW * 50.0f / 320.0f));
    layout.banner = {0.0f, bannerAtTop ? 0.0f : h - bannerH, w, bannerH};
    return layout;
}

AdOverlay::~AdOverlay() = default;

void AdOverlay::DrawLabel(Renderer& r, const std::string& text, float height, float cx, float cy, const Color& color,
                          bool bold) {
    if (text.empty()) {
        return;
    }
    // The requested height is cut to whole pixels and kept at 8 or more before it selects a cached
    // label.
    const OverlayLabels::Label* label = labels.Get(text, std::max(8, static_cast<int>(height)), bold);
    if (label == nullptr) {
        return;
    }
    const float w = static_cast<float>(label->surface->w);
    const float h = static_cast<float>(label->surface->h);
    // The label is drawn at the size of its own surface, so it is centred without being stretched;
    // the colour is applied here and is not part of the lookup.
    r.DrawTexture(label->id, label->surface, nullptr, {cx - w * 0.5f, cy - h * 0.5f, w, h}, false, false, color);
}

// Drawing depends on this registration, and OnDisable must undo it so that the render server does
// not keep a pointer to a disabled overlay.
void AdOverlay::OnEnable() {
    GetScene()->System<RenderServer>().Add(this);
}

void AdOverlay::OnDisable() {
    GetScene()->System<RenderServer>().Remove(this);
}

void AdOverlay::Update() {
    // The mediation's destructor binds null, and the overlay may still be updated or drawn before
    // its node is gone.
    if (mediation == nullptr) {
        return;
    }
    // Input comes before the tick, so callbacks queued by a close or click are delivered by the
    // Tick of this same frame.
    HandlePointer();
    mediation->Tick(Time::unscaledDeltaTime);
}

void AdOverlay::HandlePointer() {
    // Without an ad, or with the pointer held by someone else, a half-finished press is forgotten;
    // otherwise it could be completed on the next ad.
    if (mediation->Showing() == nullptr || Input::PointerCapturedBy() != DesktopAdMediation::OverlayName) {
        pressOnClose = pressOnCard = false;
        return;
    }
    const AdOverlayLayout layout = AdOverlayLayout::For(Screen::width, Screen::height);
    for (const Input::PointerSample& sample : Input::CapturedSamples()) {
        if (sample.phase == Input::PointerPhase::Down) {
            // Closable is tested when the press begins, so pressing during the countdown and
            // releasing after it does not close the ad.
            pressOnClose = layout.close.Contains(sample.screen) && mediation->Showing()->Closable();
            pressOnCard = layout.card.Contains(sample.screen);
        } else if (sample.phase == Input::PointerPhase::Up) {
            // A press counts only if it begins and ends on the same part. Close is tested before
            // the card because the two overlap in wide windows: at 1920 by 1080 the button starts
            // at x = 1632 and the card ends at 1766.
            if (pressOnClose && layout.close.Contains(sample.screen)) {
                mediation->Close();
            } else if (pressOnCard && layout.card.Contains(sample.screen)) {
                mediation->Click();
            }
            pressOnClose = pressOnCard = false;
        }
        // Closing clears the shown ad at once, and a later Down sample in the same batch would
        // dereference it.
        if (mediation->Showing() == nullptr) {
            break;
        }
    }
}

void AdOverlay::Draw(Renderer& renderer, const RenderView& /*view*/) {
    if (mediation == nullptr) {
        return;
    }
    // The banner goes first so that the full-screen ad and its backdrop cover it.
    DrawBanner(renderer);
    DrawAd(renderer);
}

void AdOverlay::DrawBanner(Renderer& r) {
    const DesktopAdMediation::Banner* banner = mediation->VisibleBanner();
    if (banner == nullptr) {
        return;
    }
    const bool top = banner->position == BannerPosition::TopCenter;
    const Rect strip = AdOverlayLayout::For(r.Width(), r.Height(), top).banner;
    Fill(r, strip, banner->background);
    // The 2 pixel line runs along the edge that faces the game: the lower edge of a top banner,
    // the upper edge of a bottom one.
    Fill(r, {strip.x, top ? strip.y + strip.h - 2 : strip.y, strip.w, 2}, kMuted);
    // A logo, a line of copy and the "Ad" badge.
    const float pad = strip.h * 0.18f;
    // A strip 100 high has a pad of 18 and a logo of 64, which leaves equal space above and below
    // it.
    const float logo = strip.h - 2 * pad;
    Fill(r, {strip.x + pad, strip.y + pad, logo, logo}, kInterstitialCard);
    Fill(r, Inset({strip.x + pad, strip.y + pad, logo, logo}, logo * 0.3f), kPaper);
    const Rect badge{strip.x + strip.w - pad - logo * 0.9f, strip.y + pad, logo * 0.9f, logo * 0.5f};
    Fill(r, badge, kBadge);
    DrawLabel(r, "Ad", badge.h * 0.7f, badge.x + badge.w * 0.5f, badge.y + badge.h * 0.5f, kInk, true);
    const float textLeft = strip.x + 2 * pad + logo;
    const float textRight = badge.x - pad;
    // The tagline is centred between the logo and the badge, not on the strip, since the two have
    // different widths.
    DrawLabel(r, Settings::Get(TaglineSetting), logo * 0.34f, (textLeft + textRight) * 0.5f,
              strip.y + strip.h * 0.5f, kInk);
}

void AdOverlay::DrawAd(Renderer& r) {
    const DesktopAdMediation::ShowingAd* ad = mediation->Showing();
    if (ad == nullptr) {
        return;
    }
    const bool rewarded = ad->format == DesktopAdMediation::Format::Rewarded;
    const AdOverlayLayout layout = AdOverlayLayout::For(r.Width(), r.Height());
    const float w = static_cast<float>(r.Width());
    const float line = std::max(12.0f, w * 0.045f);   // text height, pixels

    Fill(r, {0.0f, 0.0f, w, static_cast<float>(r.Height())}, kBackdrop);
    Fill(r, layout.card, rewarded ? kRewardedCard : kInterstitialCard);
    Fill(r, Inset(layout.card, layout.card.w * 0.04f), Color{1.0f, 1.0f, 1.0f, 0.12f});
    // A separate flag is needed because null is a valid result: a missing or failed picture is
    // looked up once, not every frame. A setting changed after the first ad is therefore not
    // picked up by this overlay.
    if (!pictureLooked) {
        pictureLooked = true;
        const std::string path = Settings::Get(PictureSetting);
        picture = path.empty() ? nullptr : SpriteLoader::Load(path);
    }
    DrawPicture(r, layout.card, picture.get());
    DrawLabel(r, rewarded ? "Rewarded video" : "Advertisement", line, layout.card.x + layout.card.w * 0.5f,
              layout.card.y + line * 1.3f, kPaper, true);
    DrawLabel(r, Settings::Get(NameSetting), line * 1.4f, layout.card.x + layout.card.w * 0.5f,
              layout.card.y + layout.card.h - line * 1.8f, kPaper, true);

    // How much of the ad has run.
    const float done = ad->duration > 0.0f ? std::clamp(ad->elapsed / ad->duration, 0.0f, 1.0f) : 1.0f;
    // The track is painted first and the finished share over it: 2 s into a 5 s ad fills 40
    // percent. An ad without a duration counts as fully run, which avoids dividing by zero.
    Fill(r, layout.progress, kMuted);
    Fill(r, {layout.progress.x, layout.progress.y, layout.progress.w * done, layout.progress.h},
         ad->Closable() ? kEarned : kPaper);
    // Rounded up, so 4.2 s left reads 5 and 0.3 s left still reads 1.
    const int secondsLeft = static_cast<int>(std::ceil(ad->SecondsLeft()));
    std::string status;
    if (!ad->Closable()) {
        status = (rewarded ? "Reward in " : "Close in ") + std::to_string(secondsLeft) + " s";
    } else {
        status = rewarded ? "Reward earned: close the ad to collect" : "Close the ad to go on";
    }
    DrawLabel(r, status, line, w * 0.5f, layout.progress.y + layout.progress.h + line * 1.4f, kPaper);

    // This is the condition that a press and the mediation's Close both test, so the cross appears
    // only when closing would be accepted.
    if (ad->Closable()) {
        Fill(r, layout.close, kPaper);
        DrawCross(r, Inset(layout.close, layout.close.w * 0.25f), kInk);
    } else {
        Fill(r, layout.countdown, Color{0.0f, 0.0f, 0.0f, 0.6f});
        DrawNumber(r, layout.countdown, secondsLeft, kPaper);
    }
}

} // namespace rt
