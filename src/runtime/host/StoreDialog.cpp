/*
 * Connects the desktop store to a scene: Update turns captured pointer samples into Buy or Cancel
 * and then ticks the store, and Draw paints the purchase the store is showing. The dialog's only
 * own input state is which button a press began on, so it appears and vanishes with the store's
 * Showing(). Drawing and hit testing both take their rectangles from StoreDialogLayout::For, so a
 * change of proportions reaches both.
 */
#include "runtime/host/StoreDialog.h"

#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/host/DesktopStore.h"
#include "runtime/input/Input.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace rt {

namespace {

using Rect = StoreDialogLayout::Rect;

const Color kBackdrop{0.02f, 0.03f, 0.06f, 0.72f};
const Color kSheet{0.98f, 0.98f, 0.99f, 1.0f};
const Color kSheetEdge{0.80f, 0.82f, 0.86f, 1.0f};
const Color kHeader{0.10f, 0.45f, 0.90f, 1.0f};
const Color kInk{0.10f, 0.11f, 0.14f, 1.0f};
const Color kMuted{0.45f, 0.47f, 0.52f, 1.0f};
const Color kPaper{1.0f, 1.0f, 1.0f, 1.0f};
const Color kBuy{0.16f, 0.66f, 0.30f, 1.0f};
// Also the colour of the price, so changing it affects more than the button.
const Color kBuyShade{0.10f, 0.48f, 0.21f, 1.0f};
const Color kCancel{0.86f, 0.87f, 0.90f, 1.0f};
const Color kCancelShade{0.70f, 0.71f, 0.75f, 1.0f};

void Fill(Renderer& r, const Rect& rect, const Color& color) {
    r.FillRect(rect.x, rect.y, rect.w, rect.h, color);
}

// A button face with a darker lip under it.
void DrawButton(Renderer& r, const Rect& rect, const Color& face, const Color& shade) {
    // The shade is drawn first and shifted down, so the face leaves only a strip of it visible.
    // That strip lies outside `rect` and does not take presses.
    const float lip = std::max(2.0f, rect.h * 0.08f);
    Fill(r, {rect.x, rect.y + lip, rect.w, rect.h}, shade);
    Fill(r, rect, face);
}

} // namespace

// Sizes derive from the card, whose height is limited both by the target's height and by the
// card's own width. At 1000 by 2000 the card is 840 wide and min(840, 756) = 756 tall, placed at
// (80, 622); pad is 50.4 and each button 344.4 wide, so Cancel starts at x 130.4 and Buy at 525.2,
// ending one pad before the card's right edge.
StoreDialogLayout StoreDialogLayout::For(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    StoreDialogLayout layout;
    const float cardW = w * 0.84f;
    const float cardH = std::min(h * 0.42f, cardW * 0.9f);
    layout.card = {(w - cardW) * 0.5f, (h - cardH) * 0.5f, cardW, cardH};
    layout.header = {layout.card.x, layout.card.y, cardW, cardH * 0.18f};
    const float pad = cardW * 0.06f;
    const float buttonW = (cardW - 3 * pad) * 0.5f;
    const float buttonH = cardH * 0.17f;
    const float buttonY = layout.card.y + cardH - pad - buttonH;
    layout.cancel = {layout.card.x + pad, buttonY, buttonW, buttonH};
    layout.buy = {layout.card.x + 2 * pad + buttonW, buttonY, buttonW, buttonH};
    return layout;
}

StoreDialog::~StoreDialog() = default;

void StoreDialog::DrawLabel(Renderer& r, const std::string& text, float height, float cx, float cy,
                            const Color& color, bool bold) {
    const OverlayLabels::Label* found = labels.Get(text, std::max(8, static_cast<int>(height)), bold);
    if (found == nullptr) {
        return;
    }
    const OverlayLabels::Label& label = *found;
    // A long product title shrinks to the sheet's width.
    const float maxWidth = store != nullptr ? StoreDialogLayout::For(r.Width(), r.Height()).card.w * 0.92f : 0.0f;
    const float fit = maxWidth > 0.0f && label.surface->w > maxWidth ? maxWidth / label.surface->w : 1.0f;
    const float w = label.surface->w * fit;
    const float h = label.surface->h * fit;
    r.DrawTexture(label.id, label.surface, nullptr, {cx - w * 0.5f, cy - h * 0.5f, w, h}, false, false, color);
}

void StoreDialog::DrawTitle(Renderer& r, const std::string& text, float height, float cx, float cy, float maxWidth) {
    // A title too long for one line breaks at the space nearest its middle.
    int width = 0;
    TTF_Font* font = FontCache::Get(OverlayLabels::kDefaultFont, std::max(8, static_cast<int>(height)), true);
    // Measured with the size and weight DrawLabel will use. A missing font or a failed measurement
    // also takes the one-line path.
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &width, nullptr) != 0 || width <= maxWidth) {
        DrawLabel(r, text, height, cx, cy, kInk, true);
        return;
    }
    size_t cut = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        // The subtraction is ordered because size_t cannot go negative. In "Big Gold Pack" the
        // middle is 6 and the spaces at 3 and 8 are 3 and 2 away, so it breaks into "Big Gold" and
        // "Pack"; a tie keeps the earlier space.
        const auto distance = [&](size_t at) { return at > text.size() / 2 ? at - text.size() / 2 : text.size() / 2 - at; };
        if (text[i] == ' ' && (cut == std::string::npos || distance(i) < distance(cut))) {
            cut = i;
        }
    }
    // Without a space the title stays whole and DrawLabel shrinks it.
    if (cut == std::string::npos) {
        DrawLabel(r, text, height, cx, cy, kInk, true);
        return;
    }
    DrawLabel(r, text.substr(0, cut), height, cx, cy - height * 0.6f, kInk, true);
    DrawLabel(r, text.substr(cut + 1), height, cx, cy + height * 0.6f, kInk, true);
}

void StoreDialog::OnEnable() {
    GetScene()->System<RenderServer>().Add(this);
}

void StoreDialog::OnDisable() {
    GetScene()->System<RenderServer>().Remove(this);
}

void StoreDialog::Update() {
    if (store == nullptr) {
        return;
    }
    // Pointer first, so the result of a press is queued in time for this frame's Tick to deliver
    // it.
    HandlePointer();
    store->Tick(Time::unscaledDeltaTime);
}

void StoreDialog::HandlePointer() {
    if (store->Showing() == nullptr || Input::PointerCapturedBy() != DesktopStore::DialogName) {
        // Forgets a half-finished press, so it cannot complete on a later dialog.
        pressOnBuy = pressOnCancel = false;
        return;
    }
    const StoreDialogLayout layout = StoreDialogLayout::For(Screen::width, Screen::height);
    for (const Input::PointerSample& sample : Input::CapturedSamples()) {
        if (sample.phase == Input::PointerPhase::Down) {
            pressOnBuy = layout.buy.Contains(sample.screen);
            pressOnCancel = layout.cancel.Contains(sample.screen);
        } else if (sample.phase == Input::PointerPhase::Up) {
            // A press counts only when it goes down and comes up on the same button; sliding off
            // before the release calls it off.
            if (pressOnBuy && layout.buy.Contains(sample.screen)) {
                store->Buy();
            } else if (pressOnCancel && layout.cancel.Contains(sample.screen)) {
                store->Cancel();
            }
            pressOnBuy = pressOnCancel = false;
        }
        if (store->Showing() == nullptr) {
            break;
        }
    }
}

void StoreDialog::Draw(Renderer& r, const RenderView& /*view*/) {
    const DesktopStore::Asking* asking = store != nullptr ? store->Showing() : nullptr;
    if (asking == nullptr) {
        return;
    }
    const StoreDialogLayout layout = StoreDialogLayout::For(r.Width(), r.Height());
    const Rect& card = layout.card;
    const float line = std::max(12.0f, card.w * 0.052f);   // text height, pixels
    const float cx = card.x + card.w * 0.5f;

    Fill(r, {0.0f, 0.0f, static_cast<float>(r.Width()), static_cast<float>(r.Height())}, kBackdrop);
    Fill(r, {card.x - 2, card.y - 2, card.w + 4, card.h + 4}, kSheetEdge);
    Fill(r, card, kSheet);
    Fill(r, layout.header, kHeader);
    DrawLabel(r, "Confirm purchase", line, cx, layout.header.y + layout.header.h * 0.5f, kPaper, true);

    // Rows are centred at fractions of the card's height below the header, which takes 0.18
    // itself: the price at 0.31 lies 0.49 down the card.
    const float body = layout.header.y + layout.header.h;
    DrawTitle(r, asking->product.title, line * 1.15f, cx, body + card.h * 0.13f, card.w * 0.9f);
    DrawLabel(r, asking->product.price, line * 1.9f, cx, body + card.h * 0.31f, kBuyShade, true);
    DrawLabel(r, asking->consumable ? "Consumable pack" : "One-time purchase", line * 0.75f, cx,
              body + card.h * 0.47f, kMuted);

    DrawButton(r, layout.cancel, kCancel, kCancelShade);
    DrawLabel(r, "Cancel", line, layout.cancel.Centre().x, layout.cancel.Centre().y, kInk, true);
    DrawButton(r, layout.buy, kBuy, kBuyShade);
    DrawLabel(r, "Buy", line, layout.buy.Centre().x, layout.buy.Centre().y, kPaper, true);
}

} // namespace rt
