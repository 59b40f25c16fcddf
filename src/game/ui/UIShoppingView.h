#pragma once

#include "game/save/PlayerData.h"
#include "game/ui/UIBase.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

#include <string>

namespace rt {
class Button;
class Image;
class Node;
class Text;
} // namespace rt

// The shop: two free daily draws paid by rewarded ads (money and material, five of each a day)
// and twelve products bought through the purchase bridge (the removal of ads, a one-time offer,
// five pairs of money and material packs). Closes itself with a slide-out.
class UIShoppingView : public UIBase {
public:
    static constexpr int DrawsPerDay = 5;
    static constexpr int MoneyPerFold = 1000;
    static constexpr int MaterialPerFold = 50;
    static constexpr uint8_t CoinIcon = 1;
    static constexpr uint8_t MaterialIcon = 2;
    static constexpr const char* DrawsUsedUp = "See you tomorrow";
    static constexpr const char* DrawTitle = "Rondom";
    static constexpr const char* FoldCaption = "1-10 Fold";
    static constexpr const char* FreeLabel = "Free";
    static constexpr const char* ButtonFolder = "UI/Balance";
    static constexpr const char* ButtonSprite = "btn_green";
    static constexpr const char* ContentPath = "Dynamic/Scroll View/Viewport/Content/";

    // Layout by the display's shape (tall: at least twice as high as wide).
    static constexpr float ShortRootY = -125.0f;
    static constexpr float TallScrollHeight = 1400.0f;
    static constexpr float ShortScrollHeight = 1222.1f;
    static constexpr float ScrollWidth = 800.0f;
    static constexpr float TallCloseY = 810.0f;
    static constexpr float ShortCloseY = 842.0f;
    static constexpr float ShortScrollY = 161.6f;
    // The list's slide: from off the left edge, past its place, back, then home.
    static constexpr float OffX = -1000.0f;
    static constexpr float SlideSeconds[3] = {0.25f, 0.2f, 0.15f};
    static constexpr float SlideX[3] = {100.0f, -10.0f, 0.0f};
    static constexpr float CloseSeconds = 0.3f;

    // One in-app product: its id, how it is bought, and what a success grants.
    struct Product {
        const char* button;        // path under the list's content
        const char* id;            // GoodsID
        bool consumable;           // PurcherConsume, else PurcherNX
        bool removesAds;
        int money;
        int material;
        const char* designEvent;
        bool oneTimeOffer;         // marks the offer bought
    };
    static constexpr int ProductCount = 12;
    // In the order of the list; the result actions below are its entries.
    static const Product Products[ProductCount];
    // The product bought at `button` (path under the content), or null.
    static const Product* FindProduct(const std::string& button);

    // ---- screen state -------------------------------------------------------------------------
    RollingData rollingData;
    ShoppingData _shoppingData;
    rt::Vec3 originPos;

    UIShoppingView() { LayerType = UILayer::Topbar; }

    UILayer Ref() override { return UILayer::Topbar; }
    void Init() override;
    void Show() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;

    // Re-reads the player's draws and purchases and shows what is still on offer.
    void ShowPanel();

    // Buttons.
    void OnClickRandomGetCoins();
    void OnClickRandomGetMat();
    void OnClickAdsRemove();
    void OnClickOneTimeOffer();
    void OnClickBuyOff();
    void OnClickBuyPopular();
    void SecondGearOff();
    void SecondGearPopular();
    void ThreeOff();
    void ThreePopular();
    void FourGearOff();
    void FourGearPopular();
    void OnClickSixK();
    void OnClickThreeHundred();
    void OnclickClosePanel();

    // The rewarded ads have paid.
    static void OnRandomGetCoins();
    static void RandomGetMat();

    // Purchase results, from the bridge: "0" is a failure, anything else grants.
    static void ADSPurcher(const std::string& msg);
    static void ClickOneTimeOffer(const std::string& msg);
    static void ClickBuyOff(const std::string& msg);
    static void ClickBuyPopular(const std::string& msg);
    static void SecondGearBuyOff(const std::string& msg);
    static void SecondGearBuyPopular(const std::string& msg);
    static void ThreeBuyOff(const std::string& msg);
    static void ThreeBuyPopular(const std::string& msg);
    static void FourGearBuyOff(const std::string& msg);
    static void FourGearBuyPopular(const std::string& msg);
    static void ClickSixK(const std::string& msg);
    static void ClickThreeHundred(const std::string& msg);
    // What every result action does for its product.
    static void Grant(const Product& product, const std::string& msg);

    bool Closing() const { return closing; }

private:
    float ListY() const;
    void Buy(int productIndex);
    // The open shop, if any, refreshes after a grant.
    static void RefreshOpenShop();

    rt::Handle<rt::Node> dynamic_Obj;
    rt::Handle<rt::Image> blackBG_Image;
    rt::Handle<rt::Node> close_Btn;
    rt::Handle<rt::Node> scroll_Obj;
    rt::Handle<rt::Node> content;
    rt::Handle<rt::Node> adsRemove_Obj;
    rt::Handle<rt::Button> adsRemove_Btn;
    rt::Handle<rt::Image> adsRemove_Image;
    rt::Handle<rt::Text> adsRemove_Text;
    rt::Handle<rt::Button> randomGetCoin_Btn;
    rt::Handle<rt::Image> ranGold_Image;
    rt::Handle<rt::Text> ranGold_Text;
    rt::Handle<rt::Text> random_Money;
    rt::Handle<rt::Text> fold_Money;
    rt::Handle<rt::Button> randomGetMat_Btn;
    rt::Handle<rt::Image> ranMat_Image;
    rt::Handle<rt::Text> ranMat_Text;
    rt::Handle<rt::Text> random_Strengthen;
    rt::Handle<rt::Text> fold_Strengthen;
    rt::Handle<rt::Node> oneTime_Obj;
    rt::Handle<rt::Button> oneTime_Btn;

    bool slidIn = false;
    bool closing = false;
};
