/*
 * Checks the mystery shop from its item widgets down to the player's data. A test writes an offer
 * and a matching stock, opens the screen, presses the real buttons, and then reads both the
 * widgets and PlayerDataManager. Coin goods are paid for at once, while video goods count watched
 * ads until the price is reached; either way the weapon leaves the stock. The simulated clock
 * drives the daily countdown, and the last test follows the closing slide and the message sent at
 * its end.
 */
#include "ResultScreenFixture.h"

#include "game/app/CountdownManager.h"
#include "game/app/MessageManage.h"
#include "game/data/ItemManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/ui/PropsItem.h"
#include "game/ui/UIMysteryShopView.h"
#include "game/ui/WeaponItem.h"
#include "runtime/core/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using hometest::MessageCount;
using resulttest::ResultScreenFixture;

constexpr const char* kItems = "Black_bg/Dynamic/MysteryShopItem";
constexpr const char* kRefresh = "Black_bg/Dynamic/MysteryShop/Refresh/RefreshText";

// Shares its name with the game's own MysteryShop type, so the code below writes ::MysteryShop to
// reach that one.
class MysteryShop : public ResultScreenFixture {
protected:
    void SetUp() override {
        ResultScreenFixture::SetUp();
        AudioManager::Initial()->Init();
    }

    // Today's offer (and the stock holding it), with no videos watched yet.
    static void Offer(const std::vector<MysteryShopGoods>& goods) {
        ::MysteryShop& shop = PlayerDataManager::Initial()->mysteryShop;
        shop.goods = goods;
        shop.debris.clear();
        shop.all.clear();
        // The stock is rebuilt from the offer alone, so no weapon outside the test can turn up in
        // a later offer and a purchase has exactly one entry to take out.
        for (const MysteryShopGoods& g : goods) {
            shop.all.push_back({g.id, g.buyType});
        }
    }
    static bool InStock(int id) {
        for (const MysteryShopAllId& e : PlayerDataManager::Initial()->mysteryShop.all) {
            if (e.id == id) return true;
        }
        return false;
    }
    // The reference must refer to something even when the row is missing, so the failure is
    // recorded and an empty static row is returned instead of following a null pointer.
    static const secretStoren& Row(int id) {
        const secretStoren* row = ItemManager::Initial()->GetSecretStoren(id);
        EXPECT_NE(row, nullptr) << id;
        static const secretStoren none;
        return row != nullptr ? *row : none;
    }

    UIMysteryShopView* OpenShop() { return Open<UIMysteryShopView>(UIPanel::UIMysteryShop); }

    // Inactive or destroyed children are left out, because they can still hang under the parent
    // after the list has been rebuilt. A child without the component gives a null entry, which the
    // callers have to allow for.
    std::vector<PropsItem*> Items() const {
        std::vector<PropsItem*> items;
        for (const auto& child : Under(kItems)->Children()) {
            if (child->ActiveSelf() && !child->IsDestroyed()) {
                items.push_back(child->GetComponent<PropsItem>());
            }
        }
        return items;
    }
    // Looks inside one item, since all the items share the same inner paths and a search from the
    // screen could not tell them apart.
    static std::string Text(PropsItem* item, const std::string& path) {
        rt::Node* node = item->GetNode()->Find(path);
        rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    static std::string Sprite(PropsItem* item, const std::string& path) {
        rt::Node* node = item->GetNode()->Find(path);
        rt::Image* image = node != nullptr ? node->GetComponent<rt::Image>() : nullptr;
        return image != nullptr && image->sprite ? image->sprite->name : "<no sprite>";
    }
    static bool Obtained(PropsItem* item) { return item->GetNode()->Find("PropsWeapon/Obtained")->ActiveSelf(); }
    // Presses through the component rather than by a touch at a point, so the click arrives even
    // when the obtained mark lies on top.
    static void Buy(PropsItem* item) {
        item->GetNode()->Find("PropsWeapon/Btn_Purchase")->GetComponent<rt::Button>()->Click();
    }
};

constexpr const char* kPrice = "PropsWeapon/Btn_Purchase/Hint_2/AwardMoney";
constexpr const char* kPriceIcon = "PropsWeapon/Btn_Purchase/Hint_2/MoneyIcon";

// Compares each item with the data tables instead of fixed numbers, so a rebalanced price or
// attack does not break the test. Only the ids, icons and layout are fixed here.
TEST_F(MysteryShop, EachItemShowsItsWeaponByMountAndItsPrice) {
    // One weapon of each mount kind the stock holds, in the offer's order.
    Offer({{50005, 0, false}, {60004, 1, false}, {70003, 0, true}});
    OpenShop();
    EXPECT_EQ(TextUnder("Black_bg/Dynamic/MysteryShop/Text"), "Weapon");
    const std::vector<PropsItem*> items = Items();
    ASSERT_EQ(items.size(), 3u);
    const int ids[] = {50005, 60004, 70003};
    for (size_t i = 0; i < 3; ++i) {
        PropsItem* item = items[i];
        const int id = ids[i];
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->weaponId, id);
        EXPECT_EQ(Sprite(item, "PropsWeapon/WeaponItem"), std::to_string(id));
        EXPECT_EQ(Sprite(item, "PropsWeapon/Critical"), Row(id).labelIcon);
        const int type = Player()->GetWeaponShow(id)->weaponType;
        EXPECT_EQ(item->weaponType, type);
        // Indexed by weapon type. Types 2 and 3 share the rear icon, and are told apart below by
        // the property icon and the percent sign.
        const char* mounts[] = {"icon_shopFront", "icon_shopRoof", "icon_shopRear", "icon_shopRear"};
        EXPECT_EQ(Sprite(item, "PropsIntroduce/WeaponAttack/WeaponPos"), mounts[type]) << id;
        std::string value;
        std::string introduce;
        // Types 0 and 1 take their attack from the weapon tables. Types 2 and 3 are in the buff
        // tables, where type 2 is a percentage: a value of 15 reads "15%" for type 2 and "15" for
        // type 3.
        if (type <= 1) {
            value = std::to_string(ItemManager::Initial()->GetWeaponUpgrade(id, 0)->upgradeAttack);
            introduce = ItemManager::Initial()->GetWeapon(id)->introduce;
        } else {
            value = WeaponItem::GeneralNumber(ItemManager::Initial()->GetBuffWeaponUpgrade(id, 0)->buffUpgradeAttack);
            value += type == 2 ? "%" : "";
            introduce = ItemManager::Initial()->GetBuffWeapon(id)->introduce;
        }
        EXPECT_EQ(Sprite(item, "PropsIntroduce/WeaponAttack/PropertyIcon"), type == 2 ? "icon_buff_mini" : "icon_Attack_mini");
        EXPECT_EQ(Text(item, "PropsIntroduce/WeaponAttack/PropertyText"), value) << id;
        // The tables write "null" for a weapon with no special text, and the item must show that
        // as an empty line.
        EXPECT_EQ(Text(item, "PropsIntroduce/Special"), introduce == "null" ? "" : introduce);
    }
    // Money goods by coins, video goods by videos watched today; the bought one carries its mark.
    EXPECT_EQ(Sprite(items[0], kPriceIcon), "icon_coin_40");
    EXPECT_EQ(Text(items[0], kPrice), std::to_string(Row(50005).moneyPrice));
    EXPECT_EQ(items[0]->price, Row(50005).moneyPrice);
    EXPECT_EQ(Sprite(items[1], kPriceIcon), "iocn_video");
    // The price of a video good reads as watched over needed, and it starts at 0 because Offer
    // cleared the counts.
    EXPECT_EQ(Text(items[1], kPrice), "0/" + std::to_string(Row(60004).videoPrice));
    EXPECT_EQ(items[1]->price, Row(60004).videoPrice);
    EXPECT_FALSE(Obtained(items[0]));
    EXPECT_TRUE(Obtained(items[2]));
    EXPECT_EQ(Text(items[2], "PropsWeapon/Obtained/AwardMoney"), "Obtained");
    EXPECT_EQ(Sprite(items[2], "PropsWeapon/Obtained/Image"), "icon_Obtained");
    EXPECT_EQ(Sent(GADotID::OpenWeaponShop), 1);
}

// The three rows try the exact price, one coin too few and plenty. A refused purchase must change
// nothing but open the coin shop, while a granted one must update the weapon, the stock, the offer
// and the balance together.
TEST_F(MysteryShop, AMoneyBuyGrantsTheWeaponForGoodOrSendsThePlayerToTheShop) {
    struct Case {
        int extra;   // coins beyond the price
        bool buys;
    };
    const Case cases[] = {{0, true}, {-1, false}, {5000, true}};
    for (const Case& c : cases) {
        const int id = 50005;
        // An earlier row has bought this weapon, so it is taken away again to let every row start
        // with a player who does not own it.
        Player()->data.holdWeapon.erase(std::remove_if(Player()->data.holdWeapon.begin(), Player()->data.holdWeapon.end(),
                                                       [&](const PlayerHoldWeapon& w) { return w.weaponId == id; }),
                                        Player()->data.holdWeapon.end());
        Offer({{id, 0, false}, {50008, 0, false}});
        const int price = Row(id).moneyPrice;
        // Measured from the table's price, so -1 is always exactly one coin short, whatever the
        // weapon costs.
        SetMoney(price + c.extra);
        OpenShop();
        PropsItem* item = Items().at(0);
        Buy(item);
        EXPECT_EQ(Player()->GetWeaponExist(id), c.buys) << c.extra;
        EXPECT_EQ(InStock(id), !c.buys) << c.extra;
        EXPECT_EQ(Obtained(item), c.buys);
        EXPECT_EQ(Player()->mysteryShop.goods.at(0).isBuy, c.buys);
        // A purchase takes exactly the price, leaving 0 or 5000. A refusal leaves price - 1
        // untouched.
        EXPECT_EQ(Money(), c.buys ? c.extra : price + c.extra);
        EXPECT_EQ(ShopOpened(), !c.buys) << c.extra;
        if (c.buys) {
            EXPECT_TRUE(Player()->GetWeaponShow(id)->reveal);
            EXPECT_EQ(TextUnder("Black_bg/MoneyInterface/MoneyText"), Player()->GetMoney(CurrencyType::Money));
            // A press that reaches the button under the mark buys nothing more.
            SetMoney(price);
            Buy(item);
            EXPECT_EQ(Money(), price);
        }
        // The other good of the offer must stay in stock in both outcomes, which shows that only
        // the bought id is removed.
        EXPECT_TRUE(InStock(50008));
        // Both screens are closed, as a refused purchase opens the coin shop. Otherwise the next
        // row's ShopOpened check would see the one left over.
        UIManager::Initial()->UIClosePanel(UIPanel::UIMysteryShop);
        UIManager::Initial()->UIClosePanel(UIPanel::UIShopping);
        Step();
    }
    // Two rows buy, and neither the refused row nor the repeated presses on a bought good send the
    // event.
    EXPECT_EQ(Sent(GADotID::Of(GADotID::WeaponShop, 50005)), 2);
    // The bought weapon is never drawn into a later offer.
    for (int day = 0; day < 20; ++day) {
        for (const MysteryShopGoods& g : Player()->GetMysteryShopGoods()) {
            EXPECT_NE(g.id, 50005);
        }
    }
}

// The weapon comes with the last video and not before: each pass first checks that the player
// still lacks it, then watches one more.
TEST_F(MysteryShop, AVideoGoodCountsEachWatchedAdAndGrantsOnTheLast) {
    const int id = 60004;
    // Sets the price in the shared table row itself, so the shop and the test both see 3 and the
    // loop stays short.
    const_cast<secretStoren&>(Row(id)).videoPrice = 3;
    Offer({{id, 1, false}});
    // The ad service has to be running before the first press, since each press on a video good
    // asks it for an ad.
    StartAds();
    OpenShop();
    PropsItem* item = Items().at(0);
    EXPECT_EQ(Text(item, kPrice), "0/3");
    const int money = Money();
    for (int watched = 1; watched <= 3; ++watched) {
        EXPECT_FALSE(Player()->GetWeaponExist(id)) << watched;
        Buy(item);
        WatchToTheEnd();
        // The stored count and the label must move together: after the second ad the data holds 2
        // and the button reads "2/3".
        EXPECT_EQ(Player()->GetWeaponDebri(id), watched);
        EXPECT_EQ(Text(item, kPrice), std::to_string(watched) + "/3");
    }
    EXPECT_TRUE(Player()->GetWeaponExist(id));
    EXPECT_FALSE(InStock(id));
    EXPECT_TRUE(Obtained(item));
    // The weapon's own event is sent once, for the grant, while the general video event below is
    // sent for each of the three ads.
    EXPECT_EQ(Sent(GADotID::Of(GADotID::WeaponShopVideo, id)), 1);
    EXPECT_EQ(Sent(GADotID::AllVideo), 3);
    EXPECT_EQ(Money(), money);   // no coins change hands

    // An ad closed early counts nothing.
    Offer({{50006, 1, false}});
    // The open screen still shows the old good, so it is closed and opened again to build its
    // items from the new offer.
    UIManager::Initial()->UIClosePanel(UIPanel::UIMysteryShop);
    Step();
    OpenShop();
    // Applies to the ad started by the next press, so it has to be set before Buy.
    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);
    Buy(Items().at(0));
    WatchToTheEnd();
    EXPECT_EQ(Player()->GetWeaponDebri(50006), 0);
    EXPECT_EQ(Text(Items().at(0), kPrice), "0/" + std::to_string(Row(50006).videoPrice));
}

// Calls the static payout step directly with no screen open, as happens when the shop is closed
// while an ad is still playing. The progress lives in the player's data, so no item is needed.
TEST_F(MysteryShop, AVideoPaidAfterTheItemIsGoneStillCounts) {
    const int id = 60004;
    const int price = Row(id).videoPrice;
    Offer({{id, 1, false}});
    // Runs price - 1 times, and each call returns false because the weapon is not yet paid for.
    // With a price of 3 that is two calls, and the third one returns true.
    for (int i = 1; i < price; ++i) {
        EXPECT_FALSE(PropsItem::VideoWatched(id, 1, price));
    }
    EXPECT_TRUE(PropsItem::VideoWatched(id, 1, price));
    EXPECT_FALSE(PropsItem::VideoWatched(id, 1, price));   // a stray extra payout
    // The stray payout did not push the count past the price, so the label could not read more
    // than the full amount.
    EXPECT_EQ(Player()->GetWeaponDebri(id), price);
    EXPECT_TRUE(Player()->GetWeaponExist(id));
    EXPECT_TRUE(Player()->mysteryShop.goods.at(0).isBuy);
}

// Follows the shop across the change of day while its screen stays open: the countdown ticks, then
// the offer, the counts and the items on screen are all replaced.
TEST_F(MysteryShop, TheRefreshCountsDownAndANewDayBringsANewOffer) {
    // The shop day is reckoned in UTC+8: there the countdown runs out as the day changes.
    rt::Clock::SetUtcOffset(8 * 3600);
    // A stored day of 0 is long past, so the refresh has to draw a new offer and store the start
    // of the current shop day.
    Player()->mysteryShop.data = 0;
    Player()->MysteryShopRefresh();
    const long long dayStart = Player()->mysteryShop.data;
    const long long now = rt::Clock::UtcNowUnix();
    // Seconds until the stored day start plus 24 hours, which is the figure the label should show.
    const long long left = dayStart + 86400 - now;
    // The test first moves on by one second and needs to be still inside the same day after it.
    ASSERT_GT(left, 2);
    ASSERT_FALSE(Player()->mysteryShop.all.empty());
    // Watched videos of today's offer.
    Player()->SetDebri(Player()->GetGoods().at(0).id);
    OpenShop();
    EXPECT_EQ(TextUnder(kRefresh), "Refreshes in:" + CountdownManager::GetSecondString(static_cast<int>(left), true));
    rt::Clock::Advance(1.0);
    Step();
    EXPECT_EQ(TextUnder(kRefresh), "Refreshes in:" + CountdownManager::GetSecondString(static_cast<int>(left - 1), true));
    EXPECT_EQ(Items().size(), Player()->GetGoods().size());

    // Only the stock entries the test leaves are on offer from the next day on.
    ::MysteryShop& shop = Player()->mysteryShop;
    // Changed while today's offer is already drawn, so it cannot affect the present items. With
    // just two entries left, the new offer must hold both.
    shop.all = {{50008, 0}, {70005, 1}};
    // One second has already passed, so moving on by the full remainder lands one second after the
    // day changed.
    rt::Clock::Advance(static_cast<double>(left));
    Step();
    EXPECT_EQ(shop.data, dayStart + 86400);
    EXPECT_TRUE(shop.debris.empty());
    ASSERT_EQ(shop.goods.size(), 2u);
    const std::vector<PropsItem*> items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->weaponId, 50008);
    EXPECT_EQ(items[1]->weaponId, 70005);
    const long long next = shop.data + 86400 - rt::Clock::UtcNowUnix();
    // One second into the new day leaves 86400 - 1 = 86399 seconds, so the countdown has started
    // over instead of going negative.
    EXPECT_GE(next, 86399);
    EXPECT_EQ(TextUnder(kRefresh), "Refreshes in:" + CountdownManager::GetSecondString(static_cast<int>(next), true));
}

// The countdown and the day check can disagree when the device is not on UTC+8. In the hours
// between them the label must hold at zero, and the offer must not change yet.
TEST_F(MysteryShop, ACountdownThatRunsOutBeforeTheDayChangesWaitsAtZero) {
    // UTC: the countdown reaches zero at 16:00, the day changes at midnight.
    Player()->MysteryShopRefresh();
    const std::vector<MysteryShopGoods> offer = Player()->GetGoods();
    OpenShop();
    // Moves to one hour after the countdown's end, which is 17:00 UTC and still seven hours before
    // the day changes. Without the clamp the label would be counting 3600 seconds below zero.
    rt::Clock::Advance(static_cast<double>(Player()->mysteryShop.data + 86400 - rt::Clock::UtcNowUnix() + 3600));
    Step();
    EXPECT_EQ(TextUnder(kRefresh), "Refreshes in:00:00:00");
    EXPECT_EQ(Player()->GetGoods().size(), offer.size());
}

// Covers a player who has bought everything, and then the way out: the screen stays until its
// slide ends, and only then is the closing message sent, once.
TEST_F(MysteryShop, AnEmptyStockShowsNoItemsAndClosingSlidesAwayAndTellsTheHub) {
    Offer({});
    MessageCount closed;
    MessageManage::Initial()->Logon(MessageEnum::CloseMysteryShop, &closed, &MessageCount::On);
    UIMysteryShopView* view = OpenShop();
    EXPECT_TRUE(Items().empty());
    // The screen sits 90 units lower when the layout is not adaptive, so the expected height
    // depends on the UI manager.
    EXPECT_EQ(view->GetNode()->LocalPosition().y, UIManager::Initial()->IsAdaptive() ? 0.0f : -90.0f);
    SetMoney(1234);
    // The balance was changed directly in the data, so the message is what tells the open screen
    // to read it again.
    MessageManage::Initial()->Send(MessageEnum::MoneyChange);
    EXPECT_EQ(TextUnder("Black_bg/MoneyInterface/MoneyText"), Player()->GetMoney(CurrencyType::Money));
    PressUnder("Black_bg/MoneyInterface/Btn_Recharge");
    EXPECT_TRUE(ShopOpened());

    PressUnder("Black_bg/Btn_Close");
    // The second press comes during the slide and must not start another close, which the single
    // count below confirms.
    PressUnder("Black_bg/Btn_Close");
    Seconds(0.2f);
    // At 0.2 s the panel is still registered and nothing has been sent; by 0.4 s it has gone and
    // the message has arrived.
    EXPECT_NE(UIManager::Initial()->Find(UIPanel::UIMysteryShop), nullptr);   // still sliding
    EXPECT_EQ(closed.count, 0);
    Seconds(0.2f);
    EXPECT_EQ(UIManager::Initial()->Find(UIPanel::UIMysteryShop), nullptr);
    EXPECT_EQ(closed.count, 1);
    // The counter is a local variable and the bus keeps a pointer to it, so it must be taken off
    // before the test returns.
    MessageManage::Initial()->Remove(MessageEnum::CloseMysteryShop, &closed, &MessageCount::On);
    // A money change after the screen is gone reaches nothing that is gone.
    MessageManage::Initial()->Send(MessageEnum::MoneyChange);
}

} // namespace
