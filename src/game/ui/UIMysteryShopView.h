#pragma once

#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The daily mystery shop: today's offer of up to three weapons (one PropsItem each), the
// countdown to the next offer, and the money with the way to the shop.
class UIMysteryShopView : public UIBase {
public:
    static constexpr const char* HeadLabel = "Weapon";
    static constexpr const char* RefreshLabel = "Refreshes in:";
    static const rt::Vec3 StandardRoot;      // canvas units; tall screens keep the root at 0
    static const rt::Vec3 ClosedPanel;       // canvas units, where the panel leaves to
    static constexpr float CloseSeconds = 0.3f;

    UIMysteryShopView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Show() override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Builds the items of today's offer (none when there is no offer).
    void CreateGoods();
    void GoToShop();
    void Close();
    void MoneyChange();

    // "Refreshes in:hh:mm:ss".
    static std::string RefreshText(const std::string& countdown);

private:
    rt::Handle<rt::Node> reality;
    rt::Handle<rt::Image> realityImage;
    rt::Handle<rt::Node> obj;
    rt::Handle<rt::Text> moneyText;
    rt::Handle<rt::Button> btn_Recharge;
    rt::Handle<rt::Button> btn_Close;
    rt::Handle<rt::Text> refreshText;
    rt::Handle<rt::Text> mysteryHead;
    rt::Handle<rt::Node> mysteryShopItem;
    int64_t shownDay = 0;   // the shop day whose offer the items show
    bool closing = false;
};
