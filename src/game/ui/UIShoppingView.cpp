/*
 * Runs the shop: daily draws paid for by watching an ad, and in-app products bought through the
 * store bridge. One fixed table describes the products, and the same index picks the button path,
 * the store id, the result handler and the goods to pay out. A press only starts an ad or a
 * purchase; the payout comes later through static functions that write to the player data and need
 * no open screen. If the shop is still visible they refresh it through RefreshOpenShop. Awake must
 * run before Init and Start, because both use the handles it fills.
 */
#include "game/ui/UIShoppingView.h"

#include "game/app/MessageManage.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/BMSUrl.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/GoodsID.h"
#include "game/services/SDKManager.h"
#include "game/ui/RewardFold.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIShoppingView);

namespace {

// Both prefixes end in a slash because Awake appends the child names to them directly.
constexpr const char* kCoinDraw = "Dynamic/Scroll View/Viewport/Content/RandomAndStrengthen/Random Fold/";
constexpr const char* kMatDraw = "Dynamic/Scroll View/Viewport/Content/RandomAndStrengthen/Strengthen/";

// Indices into Products, one per result action.
enum ProductIndex {
    // The order must match Products and the handler table in Buy, since the same number indexes
    // both. For example, kSecondOff is 4: Products[4] is Package2 and the fifth handler is
    // SecondGearBuyOff. Inserting a value in only one of the three places shifts every later
    // product onto the wrong entry.
    kRemoveAds, kOneTimeOffer, kBuyOff, kBuyPopular, kSecondOff, kSecondPopular,
    kThreeOff, kThreePopular, kFourOff, kFourPopular, kSixK, kThreeHundred,
};

} // namespace

// The two smallest packs are the only products that leave the ads on.
const UIShoppingView::Product UIShoppingView::Products[UIShoppingView::ProductCount] = {
    {"Ads Remove/Ads_Remove_Btn", GoodsID::RemoveAds, false, true, 30000, 0, GADotID::NoAds, false},
    {"One Time Offer/OneTime_Btn", GoodsID::LimitedOfferPack, false, true, 120000, 6000, GADotID::ShopLimitedOffer699,
     true},
    {"OffAndPopuler/Off/Off_Btn", GoodsID::Package1, true, true, 1200000, 0, GADotID::ShopMoney2999, false},
    {"OffAndPopuler/Popular/popular_Btn", GoodsID::EnhanceGift1, true, true, 0, 60000, GADotID::ShopMaterial2999,
     false},
    {"SecondGearPay/Off/Off_Btn", GoodsID::Package2, true, true, 700000, 0, GADotID::ShopMoney1999, false},
    {"SecondGearPay/Popular/popular_Btn", GoodsID::EnhanceGift2, true, true, 0, 35000, GADotID::ShopMaterial1999,
     false},
    {"ThreePay/Off/Off_Btn", GoodsID::Package3, true, true, 300000, 0, GADotID::ShopMoney999, false},
    {"ThreePay/Popular/popular_Btn", GoodsID::EnhanceGift3, true, true, 0, 15000, GADotID::ShopMaterial999, false},
    {"FourGearPay/Off/Off_Btn", GoodsID::Package4, true, true, 120000, 0, GADotID::ShopMoney499, false},
    {"FourGearPay/Popular/popular_Btn", GoodsID::EnhanceGift4, true, true, 0, 6500, GADotID::ShopMaterial499, false},
    // The small packs' events are crossed over in the analytics plan; kept as it names them.
    {"SixAndThree/Six/Six_Btn", GoodsID::CoinGift, true, false, 20000, 0, GADotID::ShopMaterial099, false},
    {"SixAndThree/Three/Three_Btn", GoodsID::EnhanceGift, true, false, 0, 1000, GADotID::ShopMoney099, false},
};

// Compares the whole path below the list content, because leaf names repeat between rows:
// "ThreePay/Off/Off_Btn" finds Package3, while "Off_Btn" alone matches nothing and gives null.
const UIShoppingView::Product* UIShoppingView::FindProduct(const std::string& button) {
    for (const Product& p : Products) {
        if (button == p.button) {
            return &p;
        }
    }
    return nullptr;
}

// ---- making the screen ------------------------------------------------------------------------

void UIShoppingView::Awake() {
    // These become strings so that the child names below can be joined on with a plus.
    const std::string list = ContentPath;
    const std::string coin = kCoinDraw;
    const std::string mat = kMatDraw;
    dynamic_Obj.Reset(Widget("Dynamic"));
    blackBG_Image = ComponentAt<rt::Image>(Widget("Dynamic/black_bg"));
    close_Btn.Reset(Widget("Dynamic/CloseBtn"));
    scroll_Obj.Reset(Widget("Dynamic/Scroll View"));
    content.Reset(Widget("Dynamic/Scroll View/Viewport/Content"));
    adsRemove_Obj.Reset(Widget(list + "Ads Remove"));
    adsRemove_Btn = ComponentAt<rt::Button>(Widget(list + "Ads Remove/Ads_Remove_Btn"));
    adsRemove_Image = ComponentAt<rt::Image>(Widget(list + "Ads Remove/Ads_Remove_Btn/Image"));
    adsRemove_Text = ComponentAt<rt::Text>(Widget(list + "Ads Remove/Ads_Remove_Btn/Text"));
    randomGetCoin_Btn = ComponentAt<rt::Button>(Widget(coin + "Random_Btn"));
    ranGold_Image = ComponentAt<rt::Image>(Widget(coin + "Random_Btn/RanGold_Image"));
    ranGold_Text = ComponentAt<rt::Text>(Widget(coin + "Random_Btn/grid/RanGold_Text"));
    random_Money = ComponentAt<rt::Text>(Widget(coin + "Rondom_text"));
    fold_Money = ComponentAt<rt::Text>(Widget(coin + "1-10Fold_text"));
    randomGetMat_Btn = ComponentAt<rt::Button>(Widget(mat + "Random_Btn"));
    ranMat_Image = ComponentAt<rt::Image>(Widget(mat + "Random_Btn/RanMat_Image"));
    ranMat_Text = ComponentAt<rt::Text>(Widget(mat + "Random_Btn/grid/RanMat_Text"));
    random_Strengthen = ComponentAt<rt::Text>(Widget(mat + "Rondom_text"));
    fold_Strengthen = ComponentAt<rt::Text>(Widget(mat + "1-10Fold_text"));
    oneTime_Obj.Reset(Widget(list + "One Time Offer"));
    oneTime_Btn = ComponentAt<rt::Button>(Widget(list + "One Time Offer/OneTime_Btn"));
}

void UIShoppingView::OnEnable() {
    // The captions are fixed texts, so they are filled in only until Show has started the first
    // slide and set slidIn.
    if (slidIn) {
        return;
    }
    SetText(random_Money, DrawTitle);
    SetText(random_Strengthen, DrawTitle);
    SetText(fold_Money, FoldCaption);
    SetText(fold_Strengthen, FoldCaption);
    SetText(ranGold_Text, FreeLabel);
    SetText(ranMat_Text, FreeLabel);
}

// Remembers where the prefab places the dynamic root, so that Show can put it back there. It
// relies on Awake having found the node; without it originPos keeps its earlier value.
void UIShoppingView::Init() {
    if (rt::Node* d = dynamic_Obj.Get()) {
        originPos = d->LocalPosition();
    }
}

void UIShoppingView::Start() {
    // Missing buttons are skipped, so a prefab without one of them still gets the rest working.
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UIShoppingView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    // For product buttons that have no handle of their own: the path from the table is looked up
    // below the list content, so the table stays the one place that names them.
    auto bindAt = [this, &bind](const std::string& path, void (UIShoppingView::*action)()) {
        bind(ComponentAt<rt::Button>(Widget(std::string(ContentPath) + path)), action);
    };
    bind(ComponentAt<rt::Button>(close_Btn.Get()), &UIShoppingView::OnclickClosePanel);
    bind(randomGetCoin_Btn, &UIShoppingView::OnClickRandomGetCoins);
    bind(randomGetMat_Btn, &UIShoppingView::OnClickRandomGetMat);
    bind(adsRemove_Btn, &UIShoppingView::OnClickAdsRemove);
    bind(oneTime_Btn, &UIShoppingView::OnClickOneTimeOffer);
    bindAt(Products[kBuyOff].button, &UIShoppingView::OnClickBuyOff);
    bindAt(Products[kBuyPopular].button, &UIShoppingView::OnClickBuyPopular);
    bindAt(Products[kSecondOff].button, &UIShoppingView::SecondGearOff);
    bindAt(Products[kSecondPopular].button, &UIShoppingView::SecondGearPopular);
    bindAt(Products[kThreeOff].button, &UIShoppingView::ThreeOff);
    bindAt(Products[kThreePopular].button, &UIShoppingView::ThreePopular);
    bindAt(Products[kFourOff].button, &UIShoppingView::FourGearOff);
    bindAt(Products[kFourPopular].button, &UIShoppingView::FourGearPopular);
    bindAt(Products[kSixK].button, &UIShoppingView::OnClickSixK);
    bindAt(Products[kThreeHundred].button, &UIShoppingView::OnClickThreeHundred);
}

// ---- opening ----------------------------------------------------------------------------------

float UIShoppingView::ListY() const {
    // Both the slide in and the slide out take their height from here, so the list moves purely
    // sideways on either kind of display.
    return UIManager::Initial()->IsAdaptive() ? 0.0f : ShortScrollY;
}

// The layout is set first, then the contents are refreshed, and the slide comes last. The steps
// before the slide run on every showing, as the display kind and the player data are read afresh
// each time.
void UIShoppingView::Show() {
    UIBase::Show();
    // Lets the close button work again after an earlier close left the flag set.
    closing = false;
    if (rt::Node* d = dynamic_Obj.Get()) {
        d->SetLocalPosition(originPos);
    }
    const bool adaptive = UIManager::Initial()->IsAdaptive();
    GetNode()->SetLocalPosition(rt::Vec3{0.0f, adaptive ? 0.0f : ShortRootY, 0.0f});
    if (rt::Node* s = scroll_Obj.Get()) {
        if (auto* rect = s->GetComponent<rt::RectTransform>()) {
            rect->sizeDelta = rt::Vec2{ScrollWidth, adaptive ? TallScrollHeight : ShortScrollHeight};
        }
    }
    if (rt::Node* c = close_Btn.Get()) {
        const rt::Vec3 at = c->LocalPosition();
        // Only the height depends on the display; x and z stay as they were.
        c->SetLocalPosition(rt::Vec3{at.x, adaptive ? TallCloseY : ShortCloseY, at.z});
    }
    GAManager::Initial()->GADesignEvent(GADotID::Shop);
    ShowPanel();

    rt::Node* list = scroll_Obj.Get();
    // The entrance plays once for this object. Later showings stop here, after the layout and the
    // contents have already been brought up to date.
    if (list == nullptr || slidIn) {
        return;
    }
    slidIn = true;
    const float y = ListY();
    // The list has to be put at the starting point before the sequence begins, or it would slide
    // from wherever the prefab left it.
    list->SetLocalPosition(rt::Vec3{OffX, y, 0.0f});
    // The sequence is tied to the list node, the same node OnclickClosePanel passes to Kill, so an
    // early close can stop it.
    rt::Tween& slide = rt::Tween::NewSequence(list);
    for (int i = 0; i < 3; ++i) {
        // The moves play one after another, each starting where the last one ended. SlideX and
        // SlideSeconds must both hold at least three entries.
        slide.Append(rt::Tween::Move(list, rt::Vec3{SlideX[i], y, 0.0f}, SlideSeconds[i]));
    }
}

// Brings the contents in line with the player data without touching position or animation. That is
// why a payout can call it through RefreshOpenShop while the list is still sliding.
void UIShoppingView::ShowPanel() {
    if (rt::Node* c = content.Get()) {
        c->SetLocalScale(rt::Vec3{1.0f, 1.0f, 1.0f});
    }
    // The draw buttons stay pressable even when the day's draws are used up; the limit is checked
    // on the press, which answers with a message.
    for (const rt::Handle<rt::Button>* button : {&adsRemove_Btn, &randomGetCoin_Btn, &randomGetMat_Btn}) {
        if (rt::Button* b = button->Get()) {
            b->SetInteractable(true);
            SetSprite(ComponentAt<rt::Image>(b->GetNode()), ButtonFolder, ButtonSprite);
        }
    }
    PlayerDataManager* player = PlayerDataManager::Initial();
    rollingData = player->GetRollTimes();
    _shoppingData = player->GetShoppingData();
    // Each of these two offers disappears once the player data marks it as bought, so a grant has
    // to update that data before it refreshes the screen.
    SetActive(adsRemove_Obj, !player->GetAdv());
    SetActive(oneTime_Obj, !_shoppingData.OneTimeOfferPurchase);
}

void UIShoppingView::RefreshOpenShop() {
    auto* shop = dynamic_cast<UIShoppingView*>(UIManager::Initial()->Find(UIPanel::UIShopping));
    // The cast gives null for a null panel as well as for one of another type, so both cases end
    // here. A hidden shop is left alone, because its next Show runs ShowPanel anyway.
    if (shop != nullptr && shop->GetNode()->ActiveInHierarchy()) {
        shop->ShowPanel();
    }
}

// ---- the daily draws --------------------------------------------------------------------------

void UIShoppingView::OnClickRandomGetCoins() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Checked before the ad, so nobody watches one for a draw that is not available. The count
    // goes up only in the payout, so an ad that brings no payout uses up no draw.
    if (player->GetRollTimes().rollCoins >= DrawsPerDay) {
        // The text is stored first because the message itself carries only its kind.
        player->MessageSendText(DrawsUsedUp);
        MessageManage::Initial()->Send(MessageEnum::NormalTipMessage);
        return;
    }
    // The callback captures nothing and calls a static function, so the reward is still paid if
    // the shop closes while the ad plays.
    SDKManager::Initial()->ShowRewardAd([] { OnRandomGetCoins(); });
}

void UIShoppingView::OnClickRandomGetMat() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // The material draw has its own counter, so using up the coin draws does not block it.
    if (player->GetRollTimes().rollMat >= DrawsPerDay) {
        player->MessageSendText(DrawsUsedUp);
        MessageManage::Initial()->Send(MessageEnum::NormalTipMessage);
        return;
    }
    SDKManager::Initial()->ShowRewardAd([] { RandomGetMat(); });
}

void UIShoppingView::OnRandomGetCoins() {
    // "all_video" went out with the payout itself (SDKManager counts every rewarded ad once).
    GAManager::Initial()->GADesignEvent(GADotID::ShopPlusCoinVideo);
    SDKManager::Initial()->SDKTime();
    // The weighted draw returns a multiplier, not an amount: a result of 4 pays four times
    // MoneyPerFold.
    const int amount = RewardFold::RandomGetCoinsAccordingToWeight() * MoneyPerFold;
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddMoney(amount, CurrencyType::Money);
    // Counted before the refresh below, so that ShowPanel reads the new number of draws.
    player->ChangeCoinRollTimes();
    RefreshOpenShop();
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
    // The amount and icon have to be in place before the message goes out, since Send passes only
    // the message kind.
    player->MessageSendDataGoldMat(amount, CoinIcon);
    MessageManage::Initial()->Send(MessageEnum::CoinOrMatTipMessage);
}

void UIShoppingView::RandomGetMat() {
    GAManager::Initial()->GADesignEvent(GADotID::ShopPlusMaterialVideo);
    SDKManager::Initial()->SDKTime();
    // Uses the same weighted multiplier as the coin draw, with a different unit amount, currency
    // and counter.
    const int amount = RewardFold::RandomGetCoinsAccordingToWeight() * MaterialPerFold;
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddMoney(amount, CurrencyType::strongFossil);
    player->ChangeMatRollTime();
    RefreshOpenShop();
    // The popup screen opened at start-up and stays; opening it again costs nothing.
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
    player->MessageSendDataGoldMat(amount, MaterialIcon);
    MessageManage::Initial()->Send(MessageEnum::CoinOrMatTipMessage);
}

// ---- in-app products --------------------------------------------------------------------------

void UIShoppingView::Buy(int productIndex) {
    // Listed in ProductIndex order. A handler in the wrong slot would charge for one product and
    // grant another, because each handler names its own product and never sees the index used
    // here.
    static constexpr void (*kResults[ProductCount])(const std::string&) = {
        &ADSPurcher,  &ClickOneTimeOffer, &ClickBuyOff, &ClickBuyPopular, &SecondGearBuyOff, &SecondGearBuyPopular,
        &ThreeBuyOff, &ThreeBuyPopular,   &FourGearBuyOff, &FourGearBuyPopular, &ClickSixK, &ClickThreeHundred,
    };
    const Product& product = Products[productIndex];
    BMSUrl* bridge = BMSUrl::Initial();
    // With no store bridge the press ends here: nothing is charged and nothing is granted.
    if (bridge == nullptr) {
        return;
    }
    // The coin and material packs can be bought again and again and go through the consuming call.
    // Ad removal and the one-time offer are bought once and take the other one.
    if (product.consumable) {
        bridge->PurcherConsume(product.id, kResults[productIndex]);
    } else {
        bridge->PurcherNX(product.id, kResults[productIndex]);
    }
}

// Button listeners are bound to methods without parameters, so each product needs its own small
// method to supply its index.
void UIShoppingView::OnClickAdsRemove() { Buy(kRemoveAds); }
void UIShoppingView::OnClickOneTimeOffer() { Buy(kOneTimeOffer); }
void UIShoppingView::OnClickBuyOff() { Buy(kBuyOff); }
void UIShoppingView::OnClickBuyPopular() { Buy(kBuyPopular); }
void UIShoppingView::SecondGearOff() { Buy(kSecondOff); }
void UIShoppingView::SecondGearPopular() { Buy(kSecondPopular); }
void UIShoppingView::ThreeOff() { Buy(kThreeOff); }
void UIShoppingView::ThreePopular() { Buy(kThreePopular); }
void UIShoppingView::FourGearOff() { Buy(kFourOff); }
void UIShoppingView::FourGearPopular() { Buy(kFourPopular); }
void UIShoppingView::OnClickSixK() { Buy(kSixK); }
void UIShoppingView::OnClickThreeHundred() { Buy(kThreeHundred); }

// The shared payout for all products. The player data is changed first, then the open shop is
// refreshed from it, and the save comes last so that it includes everything granted.
void UIShoppingView::Grant(const Product& product, const std::string& msg) {
    // A result of "0" stops here, before anything is paid out, logged or saved.
    if (msg == "0") {
        return;
    }
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (product.removesAds) {
        player->BuyAdv();
    }
    GAManager::Initial()->GADesignEvent(product.designEvent);
    // A zero in the table means the product does not include that currency. The one-time offer
    // passes both checks and adds 120000 money and 6000 material, while Package1 adds 1200000
    // money and skips the second.
    if (product.money > 0) {
        player->AddMoney(product.money, CurrencyType::Money);
    }
    if (product.material > 0) {
        player->AddMoney(product.material, CurrencyType::strongFossil);
    }
    if (product.oneTimeOffer) {
        // Changes one flag in a local copy and writes the whole record back, which keeps its other
        // fields. This must come before the refresh, or ShowPanel would still show the offer.
        ShoppingData shopping = player->GetShoppingData();
        shopping.OneTimeOfferPurchase = true;
        player->SetShoppingData(shopping);
    }
    RefreshOpenShop();
    player->SetModifiedLine();
    // Saved after the grant, so that a paid product is never lost to a crash before the next save.
    player->Storage();
}

// The store hands back only a result text, not the product, so each handler supplies the index
// itself. It must be the same index as its slot in the table inside Buy.
void UIShoppingView::ADSPurcher(const std::string& msg) { Grant(Products[kRemoveAds], msg); }
void UIShoppingView::ClickOneTimeOffer(const std::string& msg) { Grant(Products[kOneTimeOffer], msg); }
void UIShoppingView::ClickBuyOff(const std::string& msg) { Grant(Products[kBuyOff], msg); }
void UIShoppingView::ClickBuyPopular(const std::string& msg) { Grant(Products[kBuyPopular], msg); }
void UIShoppingView::SecondGearBuyOff(const std::string& msg) { Grant(Products[kSecondOff], msg); }
void UIShoppingView::SecondGearBuyPopular(const std::string& msg) { Grant(Products[kSecondPopular], msg); }
void UIShoppingView::ThreeBuyOff(const std::string& msg) { Grant(Products[kThreeOff], msg); }
void UIShoppingView::ThreeBuyPopular(const std::string& msg) { Grant(Products[kThreePopular], msg); }
void UIShoppingView::FourGearBuyOff(const std::string& msg) { Grant(Products[kFourOff], msg); }
void UIShoppingView::FourGearBuyPopular(const std::string& msg) { Grant(Products[kFourPopular], msg); }
void UIShoppingView::ClickSixK(const std::string& msg) { Grant(Products[kSixK], msg); }
void UIShoppingView::ClickThreeHundred(const std::string& msg) { Grant(Products[kThreeHundred], msg); }

// ---- closing ----------------------------------------------------------------------------------

void UIShoppingView::OnclickClosePanel() {
    if (closing) {
        return;   // already sliding out: one CloseShopping only
    }
    closing = true;
    rt::Node* list = scroll_Obj.Get();
    if (rt::Image* bg = blackBG_Image.Get()) {
        rt::Tween::Fade(bg, 0.0f, CloseSeconds);
    }
    // Captures nothing, so it does not depend on this view when the slide ends. The message goes
    // out before the panel is closed.
    auto finish = [] {
        MessageManage::Initial()->Send(MessageEnum::CloseShopping);
        UIManager::Initial()->UIClosePanel(UIPanel::UIShopping);
    };
    // Without a list there is no slide whose end could trigger the closing, so it happens at once.
    if (list == nullptr) {
        finish();
        return;
    }
    // Stops an entrance still in progress; otherwise both animations would pull the list in
    // different directions.
    rt::Tween::Kill(list);
    // Goes back to the x where the entrance began, in the same time as the background fade, so
    // both end together. The panel closes only when this move completes.
    rt::Tween::Move(list, rt::Vec3{OffX, ListY(), 0.0f}, CloseSeconds).OnComplete(finish);
}
