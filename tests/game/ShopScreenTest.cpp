/*
 * Drives the shop screen from its opening slide to its closing message, with daily draws and
 * purchases in between. A product button goes through the BMSUrl bridge to a recording store,
 * which only notes the method and product id; the test then delivers a result code, and that
 * answer brings the grant, the event, the message and the save. Codes "0" and "7" count as bought
 * in these tests, "1" and "6" as failed. Player data lives in a shared manager and carries over
 * between the cases of a loop, so amounts are compared with a value taken just before.
 */
#include "RecordingStore.h"
#include "UIHomeFixture.h"

#include "game/services/BMSUrl.h"
#include "game/ui/UIShoppingView.h"
#include "runtime/io/Prefs.h"
#include "runtime/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using storetest::RecordingStore;

constexpr const char* kContent = "Dynamic/Scroll View/Viewport/Content/";
constexpr const char* kCoinDraw = "Dynamic/Scroll View/Viewport/Content/RandomAndStrengthen/Random Fold/";
constexpr const char* kMatDraw = "Dynamic/Scroll View/Viewport/Content/RandomAndStrengthen/Strengthen/";

// The real shop on the built assets over the real home screen, buying through the real bridge
// from a host store that only records.
class ShopScreen : public hometest::HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // Drops what is cached under the shop's key, so that opening the panel loads the screen
        // anew.
        UIManager::Initial()->m_Cache.erase(UIPanel::UIShopping);
        auto owned = std::make_unique<RecordingStore>();
        // The plain pointer is taken before the move, since ownership passes to rt::Store and the
        // unique_ptr is empty afterwards. The tests use it to read calls and to send answers.
        store = owned.get();
        rt::Store::SetHost(std::move(owned));
        // Comes after SetHost, so the bridge starts with the recording store in place.
        BMSUrl::Initial()->AndroidInit();
        MessageManage::Initial()->Logon(MessageEnum::CloseShopping, &closeCount, &hometest::MessageCount::On);
    }
    void TearDown() override {
        // Must name the same object and handler as the registration, and must run before
        // closeCount goes away with the fixture.
        MessageManage::Initial()->Remove(MessageEnum::CloseShopping, &closeCount, &hometest::MessageCount::On);
        HomeFixture::TearDown();
    }

    // Points shop at the view just opened, or at null if the panel is missing or of another type.
    // It also runs one frame, so the slide-in has already begun when it returns.
    UIShoppingView* OpenShop() {
        UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
        shop = dynamic_cast<UIShoppingView*>(UIManager::Initial()->Find(UIPanel::UIShopping));
        Step();
        return shop;
    }
    // This and the helpers built on it go through shop, so they need OpenShop first. Once the
    // manager no longer finds the panel, shop must not be used until the next OpenShop.
    rt::Node* In(const std::string& path) const { return shop->GetNode()->Find(path); }
    bool ShownIn(const std::string& path) const {
        rt::Node* node = In(path);
        return node != nullptr && node->ActiveInHierarchy();
    }
    // Returns a text naming the path when nothing is there, so a failed comparison tells which
    // node was missing.
    std::string TextIn(const std::string& path) const {
        rt::Node* node = In(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    void PressIn(const std::string& path) {
        rt::Node* node = In(path);
        rt::Button* button = node != nullptr ? node->GetComponent<rt::Button>() : nullptr;
        // A failed assertion leaves only this helper, not the test that called it. It also
        // requires the helper to return void.
        ASSERT_NE(button, nullptr) << path;
        button->Click();
    }
    float ListX() const { return In("Dynamic/Scroll View")->LocalPosition().x; }
    static int Material() { return PlayerDataManager::Initial()->GetRealMoney(CurrencyType::strongFossil); }
    // The player record as last written to the store.
    static nlohmann::json StoredPlayer() { return nlohmann::json::parse(rt::Prefs::GetString("PlayerData", "{}")); }

    RecordingStore* store = nullptr;
    UIShoppingView* shop = nullptr;
    hometest::MessageCount closeCount;
};

TEST_F(ShopScreen, OpensWithItsCaptionsLaidOutForTheDisplayAndSlidesTheListIn) {
    struct Case {
        bool adaptive;
        float rootY, scrollHeight, closeY, listY;
    };
    // One layout per kind of display: the root, the list height, the close button and the resting
    // place of the list change together. The list width is 800 in both.
    const Case cases[] = {{true, 0.0f, 1400.0f, 810.0f, 0.0f}, {false, -125.0f, 1222.1f, 842.0f, 161.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adaptive);
        UIManager::Initial()->isAdaptive = c.adaptive;
        OpenShop();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->Ref(), UILayer::Topbar);
        EXPECT_FLOAT_EQ(shop->GetNode()->LocalPosition().y, c.rootY);
        const auto* scrollRect = In("Dynamic/Scroll View")->GetComponent<rt::RectTransform>();
        EXPECT_FLOAT_EQ(scrollRect->sizeDelta.x, 800.0f);
        EXPECT_FLOAT_EQ(scrollRect->sizeDelta.y, c.scrollHeight);
        EXPECT_FLOAT_EQ(In("Dynamic/CloseBtn")->LocalPosition().y, c.closeY);
        for (const char* draw : {kCoinDraw, kMatDraw}) {
            const std::string at = draw;
            EXPECT_EQ(TextIn(at + "Rondom_text"), "Rondom");
            EXPECT_EQ(TextIn(at + "1-10Fold_text"), "1-10 Fold");
        }
        EXPECT_EQ(TextIn(std::string(kCoinDraw) + "Random_Btn/grid/RanGold_Text"), "Free");
        EXPECT_EQ(TextIn(std::string(kMatDraw) + "Random_Btn/grid/RanMat_Text"), "Free");
        // From off the left edge (one frame on its way), past its place, back, then home.
        EXPECT_LT(ListX(), -800.0f);
        // With the frame that OpenShop ran, 15 frames have passed. The next check allows 8 units
        // around the overshoot of 100, because a frame need not fall exactly on the turning point.
        Step(14);   // 0.25 s: at the overshoot
        EXPECT_NEAR(ListX(), 100.0f, 8.0f);
        Step(25);
        EXPECT_FLOAT_EQ(ListX(), 0.0f);
        EXPECT_FLOAT_EQ(In("Dynamic/Scroll View")->LocalPosition().y, c.listY);
        // Closed inside the loop so that the second case opens the shop afresh and lays it out for
        // the other display.
        UIManager::Initial()->UIClosePanel(UIPanel::UIShopping);
        Step();
    }
    // One event for each of the two openings.
    EXPECT_EQ(Sent("shop"), 2);
}

TEST_F(ShopScreen, FifthDailyDrawIsOfferedTheSixthSaysSeeYouTomorrowAndTheCountsAreSeparate) {
    struct Case {
        const char* draw;
        CurrencyType currency;
        int perFold;
        const char* event;
        uint8_t icon;
    };
    const Case cases[] = {
        {kCoinDraw, CurrencyType::Money, 1000, "shop_plus_coin_video", 1},
        {kMatDraw, CurrencyType::strongFossil, 50, "shop_plus_material_video", 2},
    };
    StartAds();
    OpenShop();
    PlayerDataManager* player = PlayerDataManager::Initial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const bool coins = c.currency == CurrencyType::Money;
        auto count = [&] { return coins ? player->GetRollTimes().rollCoins : player->GetRollTimes().rollMat; };
        // Brings today's count to four without watching four ads, so the press below is the fifth
        // draw. It starts from the present count and so never goes beyond four.
        for (int i = count(); i < 4; ++i) coins ? player->ChangeCoinRollTimes() : player->ChangeMatRollTime();
        // The other currency's counter is kept to prove that this draw leaves it alone. In the
        // second case it is the coin counter, which the first case raised to five.
        const int otherBefore = coins ? player->GetRollTimes().rollMat : player->GetRollTimes().rollCoins;
        const int before = player->GetRealMoney(c.currency);
        PressIn(std::string(c.draw) + "Random_Btn");
        Step();
        ASSERT_TRUE(Showing(rt::DesktopAdMediation::Format::Rewarded));
        WatchToTheEnd();
        const int paid = player->GetRealMoney(c.currency) - before;
        // The draw is random, so only its shape can be checked: a whole number of folds from 1 to
        // 10. That is 1000 to 10000 in steps of 1000 for coins, and 50 to 500 in steps of 50 for
        // material.
        EXPECT_EQ(paid % c.perFold, 0) << paid;
        EXPECT_GE(paid, c.perFold);
        EXPECT_LE(paid, 10 * c.perFold);
        EXPECT_EQ(count(), 5);
        EXPECT_EQ(coins ? player->GetRollTimes().rollMat : player->GetRollTimes().rollCoins, otherBefore);
        EXPECT_EQ(Sent(c.event), 1);
        ASSERT_NE(player->MessageGetDataGoldMat(), nullptr);
        // The reward message must carry the amount really added, with icon 1 for coins and 2 for
        // material.
        EXPECT_EQ(player->MessageGetDataGoldMat()->value, paid);
        EXPECT_EQ(player->MessageGetDataGoldMat()->imageType, c.icon);
        EXPECT_EQ(shop->rollingData.rollCoins, player->GetRollTimes().rollCoins);   // refreshed after the grant

        PressIn(std::string(c.draw) + "Random_Btn");
        Step();
        // The sixth press shows no ad; the player gets only the message, and the balance stays as
        // the fifth draw left it.
        EXPECT_EQ(ads->Showing(), nullptr);
        EXPECT_EQ(player->MessageGetText()->context, "See you tomorrow");
        EXPECT_EQ(player->GetRealMoney(c.currency), before + paid);
    }
}

TEST_F(ShopScreen, AnUnwatchedDrawGrantsNothing) {
    StartAds();
    OpenShop();
    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);
    const int before = Money();
    PressIn(std::string(kCoinDraw) + "Random_Btn");
    WatchToTheEnd();
    EXPECT_EQ(Money(), before);
    // An ad closed early does not use up one of the day's draws either.
    EXPECT_EQ(PlayerDataManager::Initial()->GetRollTimes().rollCoins, 0);
}

TEST_F(ShopScreen, EveryProductBuysThroughTheBridgeAndGrantsItsPack) {
    struct Case {
        const char* button;
        const char* method;
        const char* id;
        int money, material;
        bool removesAds;
        const char* event;
    };
    // The two products that disappear once bought go out through PayNX, the packs that can be
    // bought again through PayConsume. The cheapest two packs are the only ones that leave ads on.
    const Case cases[] = {
        {"Ads Remove/Ads_Remove_Btn", "PayNX", "zorvikmoto.ads", 30000, 0, true, "noads"},
        {"One Time Offer/OneTime_Btn", "PayNX", "zorvikmotoios.limited999", 120000, 6000, true, "shop_LimitedOffer_699"},
        {"OffAndPopuler/Off/Off_Btn", "PayConsume", "zorvikmotoios.pack2999", 1200000, 0, true, "shop_money_2999"},
        {"OffAndPopuler/Popular/popular_Btn", "PayConsume", "zorvikmotoios.enhance2999", 0, 60000, true,
         "shop_material_2999"},
        {"SecondGearPay/Off/Off_Btn", "PayConsume", "zorvikmotoios.pack799", 700000, 0, true, "shop_money_1999"},
        {"SecondGearPay/Popular/popular_Btn", "PayConsume", "zorvikmotoios.enhance1999", 0, 35000, true,
         "shop_material_1999"},
        {"ThreePay/Off/Off_Btn", "PayConsume", "zorvikmotoios.coin999", 300000, 0, true, "shop_money_999"},
        {"ThreePay/Popular/popular_Btn", "PayConsume", "zorvikmotoios.enhance999", 0, 15000, true, "shop_material_999"},
        {"FourGearPay/Off/Off_Btn", "PayConsume", "zorvikmotoios.coin499", 120000, 0, true, "shop_money_499"},
        {"FourGearPay/Popular/popular_Btn", "PayConsume", "zorvikmotoios.enhance499", 0, 6500, true, "shop_material_499"},
        {"SixAndThree/Six/Six_Btn", "PayConsume", "zorvikmotoios.coin099", 20000, 0, false, "shop_material_099"},
        {"SixAndThree/Three/Three_Btn", "PayConsume", "zorvikmotoios.enhance099", 0, 1000, false, "shop_money_099"},
    };
    OpenShop();
    PlayerDataManager* player = PlayerDataManager::Initial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Undoes the purchase of the case before. Without this the ad flag would still be set when
        // the last two cases expect it off; ShowPanel then makes the screen follow the reset data.
        player->data.isAdv = false;
        ShoppingData shopping;
        player->SetShoppingData(shopping);
        shop->ShowPanel();
        const int money = Money();
        const int material = Material();
        // Cleared so that exactly one call afterwards means this press, and only this press,
        // reached the store.
        store->calls.clear();
        PressIn(std::string(kContent) + c.button);
        ASSERT_EQ(store->calls.size(), 1u);
        EXPECT_EQ(store->calls[0].first, c.method);
        EXPECT_EQ(store->calls[0].second, c.id);
        EXPECT_EQ(Money(), money);   // nothing before the store answers
        store->Deliver("OnAccomplish", "0");
        // Both currencies are checked in each case, so a pack paying into the wrong one fails
        // twice.
        EXPECT_EQ(Money(), money + c.money);
        EXPECT_EQ(Material(), material + c.material);
        EXPECT_EQ(player->GetAdv(), c.removesAds);
        EXPECT_EQ(Sent(c.event), 1);
        EXPECT_EQ(player->MessageGetText()->context, "Purchase Succeed !");
        // Saved with the grant in it.
        EXPECT_EQ(StoredPlayer()["money"], Money());
        EXPECT_EQ(StoredPlayer()["strongFossil"], Material());
    }
}

TEST_F(ShopScreen, BoughtAdRemovalAndOfferHideAtOnceAndOnLaterVisitsAndOwnedStillGrants) {
    OpenShop();
    ASSERT_TRUE(ShownIn(std::string(kContent) + "Ads Remove"));
    ASSERT_TRUE(ShownIn(std::string(kContent) + "One Time Offer"));
    PressIn(std::string(kContent) + "Ads Remove/Ads_Remove_Btn");
    store->Deliver("OnAccomplish", "7");   // already owned: passed on as a success
    EXPECT_FALSE(ShownIn(std::string(kContent) + "Ads Remove"));
    // Hiding is separate for the two products: removing the ads leaves the offer on sale.
    EXPECT_TRUE(ShownIn(std::string(kContent) + "One Time Offer"));
    EXPECT_EQ(Money(), 30000);
    PressIn(std::string(kContent) + "One Time Offer/OneTime_Btn");
    store->Deliver("OnAccomplish", "0");
    EXPECT_FALSE(ShownIn(std::string(kContent) + "One Time Offer"));
    EXPECT_TRUE(PlayerDataManager::Initial()->GetShoppingData().OneTimeOfferPurchase);

    PressIn("Dynamic/CloseBtn");
    Step(30);
    // Makes sure the old view is gone, so that the hidden entries seen next come from the player's
    // data and not from a view that was kept.
    ASSERT_EQ(UIManager::Initial()->Find(UIPanel::UIShopping), nullptr);
    OpenShop();
    EXPECT_FALSE(ShownIn(std::string(kContent) + "Ads Remove"));
    EXPECT_FALSE(ShownIn(std::string(kContent) + "One Time Offer"));
}

TEST_F(ShopScreen, FailuresGrantNothingAndOnlyTheFirstPurchaseSwitchesTheTables) {
    OpenShop();
    PlayerDataManager* player = PlayerDataManager::Initial();
    for (const char* code : {"1", "6"}) {
        PressIn(std::string(kContent) + "ThreePay/Off/Off_Btn");
        store->Deliver("OnAccomplish", code);
    }
    // Calls the action directly, without the bridge, to check that it looks at the code itself
    // before it grants.
    UIShoppingView::ClickThreeHundred("0");   // a result action that is handed a failure
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Material(), 0);
    EXPECT_FALSE(player->GetModifiedLine());
    EXPECT_EQ(player->MessageGetText()->context, "Purchase Fail !");

    // A table value changed in memory shows whether the tables were read again.
    std::vector<Property>& ladder = ConfigManager::Initial()->ConfigUpgrade.property;
    ASSERT_FALSE(ladder.empty());
    ladder[0].upgradeValue = -12345;
    PressIn(std::string(kContent) + "SixAndThree/Six/Six_Btn");
    store->Deliver("OnAccomplish", "0");
    EXPECT_TRUE(player->GetModifiedLine());
    // The first successful purchase reads the tables again and overwrites the marker. The flag is
    // saved too, so the switch is remembered.
    EXPECT_NE(ladder[0].upgradeValue, -12345);
    EXPECT_EQ(nlohmann::json::parse(rt::Prefs::GetString("ModifiedLine", "{}"))["modifiedLine"], true);
    // The marker is put back before the second purchase. It survives this time, because the flag
    // is already set and the tables are left alone.
    ladder[0].upgradeValue = -12345;
    PressIn(std::string(kContent) + "SixAndThree/Three/Three_Btn");
    store->Deliver("OnAccomplish", "0");
    EXPECT_EQ(ladder[0].upgradeValue, -12345);
}

TEST_F(ShopScreen, AResultAfterTheShopClosedStillGrants) {
    OpenShop();
    PressIn(std::string(kContent) + "FourGearPay/Popular/popular_Btn");
    PressIn("Dynamic/CloseBtn");
    Step(30);
    ASSERT_EQ(UIManager::Initial()->Find(UIPanel::UIShopping), nullptr);
    // The shop is gone when the answer arrives, so the grant must not depend on the view. The 6500
    // belongs to the product pressed before closing.
    store->Deliver("OnAccomplish", "0");
    EXPECT_EQ(Material(), 6500);
}

TEST_F(ShopScreen, ClosingSlidesOutFadesTheBackgroundAndSendsCloseShoppingOnce) {
    OpenShop();
    // Lets the opening slide finish, so the list starts its way out from its resting place.
    Step(40);
    PressIn("Dynamic/CloseBtn");
    PressIn("Dynamic/CloseBtn");   // a second press while it slides out
    // Part of the way out: the list is moving left and the background is fading, but the message
    // has not been sent, since it belongs to the end of the slide.
    Step(9);
    EXPECT_LT(ListX(), -200.0f);
    EXPECT_EQ(closeCount.count, 0);
    const rt::Image* bg = In("Dynamic/black_bg")->GetComponent<rt::Image>();
    EXPECT_LT(bg->color.a, 0.6f);
    Step(12);
    // Exactly one message after two presses. From here on the shop's nodes are no longer read, as
    // the panel has been removed.
    EXPECT_EQ(closeCount.count, 1);
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIShopping), nullptr);
}

} // namespace
