#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/host/OverlayLabels.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/TextureId.h"

#include <string>

namespace rt {

class DesktopStore;

// Where the parts of the store dialog sit on a target of the given size, in pixels.
struct StoreDialogLayout {
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
        Vec2 Centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    };
    Rect card;     // the sheet
    Rect header;   // its coloured top
    Rect buy;
    Rect cancel;

    static StoreDialogLayout For(int width, int height);
};

// The desktop store's presence in the scene: ticks it every frame with real frame time, hands it
// the pointer while it asks, and draws the confirmation dialog on top of everything else (screen
// pass, after the ads).
class StoreDialog : public Component, public Drawable {
public:
    explicit StoreDialog(DesktopStore* store = nullptr) : store(store) {}
    ~StoreDialog() override;
    StoreDialog(const StoreDialog&) = delete;
    StoreDialog& operator=(const StoreDialog&) = delete;

    void Bind(DesktopStore* owner) { store = owner; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Pass RenderPass() const override { return Pass::Screen; }
    float SortKey() const override { return 2.0e30f; }
    void Draw(Renderer& renderer, const RenderView& view) override;

private:
    void HandlePointer();
    // One line of text centred on (cx, cy), `height` pixels tall; nothing when there is no font.
    void DrawLabel(Renderer& renderer, const std::string& text, float height, float cx, float cy, const Color& color,
                   bool bold = false);
    // The product's title, on two lines when one would be wider than maxWidth.
    void DrawTitle(Renderer& renderer, const std::string& text, float height, float cx, float cy, float maxWidth);

    DesktopStore* store = nullptr;
    bool pressOnBuy = false;
    bool pressOnCancel = false;
    OverlayLabels labels{32};
};

} // namespace rt
