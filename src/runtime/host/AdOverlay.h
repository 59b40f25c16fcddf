#pragma once

#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/host/OverlayLabels.h"
#include "runtime/render/Drawable.h"
#include "runtime/render/TextureId.h"

#include <memory>
#include <string>


namespace rt {

class DesktopAdMediation;
class Sprite;

// Where the parts of the desktop ad sit on a target of the given size, in pixels.
struct AdOverlayLayout {
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    };
    Rect card;        // the ad itself
    Rect close;       // the close button, top right
    Rect countdown;   // the seconds left, where the close button will be
    Rect progress;    // the bar under the card
    Rect banner;      // the banner strip

    static AdOverlayLayout For(int width, int height, bool bannerAtTop = false);
};

// The desktop mediation's presence in the scene: ticks it every frame with real frame time,
// hands it the pointer while an ad covers the screen, and draws the banner and the ad on top of
// everything else (screen pass, last).
class AdOverlay : public Component, public Drawable {
public:
    // The house advertiser the stand-in shows, from the settings: its name on the card, its line
    // on the banner and its picture (a sprite path such as "UI/icon/Car/icon_car_10006").
    static constexpr const char* NameSetting = "ad_house_name";
    static constexpr const char* TaglineSetting = "ad_house_tagline";
    static constexpr const char* PictureSetting = "ad_house_picture";

    explicit AdOverlay(DesktopAdMediation* mediation = nullptr) : mediation(mediation) {}
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void Bind(DesktopAdMediation* owner) { mediation = owner; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Pass RenderPass() const override { return Pass::Screen; }
    float SortKey() const override { return 1.0e30f; }
    void Draw(Renderer& renderer, const RenderView& view) override;

private:
    void HandlePointer();
    void DrawBanner(Renderer& renderer);
    void DrawAd(Renderer& renderer);
    // One line of text centred on (cx, cy), `height` pixels tall; nothing when there is no font.
    void DrawLabel(Renderer& renderer, const std::string& text, float height, float cx, float cy, const Color& color,
                   bool bold = false);

    DesktopAdMediation* mediation = nullptr;
    std::shared_ptr<Sprite> picture;
    bool pictureLooked = false;
    bool pressOnClose = false;   // a press began on the close button
    bool pressOnCard = false;    // a press began on the ad itself
    // Rendered lines by pixel size, weight and text; the countdown makes a few per ad.
    OverlayLabels labels{64};
};

} // namespace rt
