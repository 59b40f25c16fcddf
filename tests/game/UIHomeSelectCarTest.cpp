/*
 * Checks the home screen's strip of cars: what an item shows for a car that is owned, paid in
 * videos or fragments, or won on the track, and what building the strip or clicking an item does
 * to the garage. HomeStrip finds items by car id on top of HomeFixture. Ownership, fragments and
 * win counts are set before OpenHome, because the strip is built from them there and unlocks cars
 * whose price is already met.
 */
#include "UIHomeFixture.h"

#include "game/ui/SelectCar.h"

namespace hometest {
namespace {

// The home strip's cars on the shipped tables: 10001 owned and driven, 10002 for 3 videos,
// 10003 the open track car (5 wins), 10004 for 3 fragments, 10005 a later track car.
class HomeStrip : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        player = PlayerDataManager::Initial();
        player->SetCarShow(10004);
    }
    // Null when no live item has this id. The helpers below use the result unchecked, so they need
    // a car that is in the strip.
    rt::Node* Item(int carId) const {
        rt::Node* content = At("Dynamic/CarSelect/Scroll View/Viewport/Content");
        for (const auto& child : content->Children()) {
            const SelectCar* car = child->GetComponent<SelectCar>();
            // Items marked as destroyed can still be among the children after a rebuild in the
            // same frame; they are passed over in favour of the new one.
            if (car != nullptr && car->carid == carId && !child->IsDestroyed()) return child.get();
        }
        return nullptr;
    }
    bool ItemShows(int carId, const char* part) const {
        rt::Node* node = Item(carId)->Find(part);
        return node != nullptr && node->ActiveInHierarchy();
    }
    // The part must exist and carry a Text; unlike TextAt there is no fallback.
    std::string ItemText(int carId, const char* part) const {
        const rt::Text* text = Item(carId)->Find(part)->GetComponent<rt::Text>();
        return text->text;
    }
    std::string ItemIcon(int carId) const {
        const rt::Image* icon = Item(carId)->Find("CarIcom")->GetComponent<rt::Image>();
        return icon->sprite ? icon->sprite->name : "<none>";
    }
    bool Clickable(int carId) const { return Item(carId)->GetComponent<SelectCar>()->Clickable(); }
    // The button sits on the icon child, not on the item's own node.
    void Click(int carId) { Item(carId)->Find("CarIcom")->GetComponent<rt::Button>()->Click(); }

    PlayerDataManager* player = nullptr;
};

TEST_F(HomeStrip, ItemsShowOwnedVideoFragmentAndTrackCars) {
    player->AddCarDebri(10004, 3);   // its price: it joins the garage as the strip is built
    // 3 of the 5 wins that 10003 needs, which gives the 60% expected below.
    player->unlockData.unlockCount = 3;
    OpenHome();

    EXPECT_EQ(ItemIcon(10001), "btn_10001");
    EXPECT_TRUE(ItemShows(10001, "CarIcom/Affirm"));
    EXPECT_FALSE(ItemShows(10001, "CarIcom/VideoIcom"));
    EXPECT_FALSE(ItemShows(10001, "CarIcom/unlocking"));
    EXPECT_TRUE(Clickable(10001));

    EXPECT_EQ(ItemIcon(10002), "btn_10002");
    EXPECT_EQ(ItemText(10002, "CarIcom/VideoIcom/Text"), "0/3");
    EXPECT_FALSE(ItemShows(10002, "CarIcom/Affirm"));
    EXPECT_TRUE(Clickable(10002));

    // A track car not yet won has its own picture, with the suffix _b, and drops it once owned.
    EXPECT_EQ(ItemIcon(10003), "btn_10003_b");
    EXPECT_EQ(ItemText(10003, "CarIcom/unlocking/Text"), "Unlocking 60%");
    EXPECT_FALSE(ItemShows(10003, "CarIcom/VideoIcom"));
    EXPECT_FALSE(Clickable(10003));

    EXPECT_TRUE(player->GetCarExist(10004));
    EXPECT_TRUE(player->GetWeaponExist(10004));   // the weapon it comes with, fitted
    EXPECT_TRUE(ItemShows(10004, "CarIcom/NewCar"));
    EXPECT_FALSE(ItemShows(10004, "CarIcom/VideoIcom"));
    EXPECT_TRUE(Clickable(10004));
    EXPECT_EQ(player->GetPlayerCarDebri(10004), 3);   // a fragment unlock keeps the count

    // 10005 is not the current track car, so it shows a plain hint instead of a percentage.
    EXPECT_EQ(ItemText(10005, "CarIcom/unlocking/Text"), "Win levels to unlock");
    EXPECT_FALSE(Clickable(10005));

    // The strip turns to the car just unlocked (fourth in the strip).
    EXPECT_FLOAT_EQ(At("Dynamic/CarSelect/Scroll View/Viewport/Content")->LocalPosition().x, 160.0f - 3 * 310.0f);
    // Building the strip uses up the new-unlock mark, so a later build centres on the selected car
    // again.
    EXPECT_FALSE(ItemManager::Initial()->GetIsNewUnlock());
}

TEST_F(HomeStrip, TrackCarAtItsWinCountJoinsTheGarageAndTheTrackMovesOn) {
    // Exactly the win count 10003 asks for, so the unlock must come at 5 and not only above it.
    player->unlockData.unlockCount = 5;
    OpenHome();
    EXPECT_TRUE(player->GetCarExist(10003));
    EXPECT_EQ(ItemIcon(10003), "btn_10003");
    EXPECT_FALSE(ItemShows(10003, "CarIcom/unlocking"));
    EXPECT_TRUE(ItemShows(10003, "CarIcom/NewCar"));
    ASSERT_NE(player->GetCarUnlock(), nullptr);
    // The track passes to 10005 and its win count starts again from 0; the five wins are not
    // carried over.
    EXPECT_EQ(player->GetCarUnlock()->carId, 10005);
    EXPECT_EQ(player->GetUnlockCount(), 0);
}

TEST_F(HomeStrip, ClickingAnOwnedCarSelectsItOnceAndMovesTheMark) {
    // Owned before the strip is built, so a click selects it instead of starting a video.
    player->AddCar(10002);
    MessageCount rebuilt;
    MessageManage::Initial()->Logon(MessageEnum::SelectCreatePlayer, &rebuilt, &MessageCount::On);
    OpenHome();

    Click(10001);   // already driven
    // Clicking the car already driven sends no message, so the car on show is not rebuilt for
    // nothing.
    EXPECT_EQ(rebuilt.count, 0);
    Click(10002);
    EXPECT_EQ(player->GetSelectCar(), 10002);
    EXPECT_EQ(rebuilt.count, 1);
    EXPECT_TRUE(ItemShows(10002, "CarIcom/Affirm"));
    EXPECT_FALSE(ItemShows(10001, "CarIcom/Affirm"));
    Click(10002);
    EXPECT_EQ(rebuilt.count, 1);
    // The manager holds the address of the local counter, so it must be taken off before the
    // counter goes out of scope.
    MessageManage::Initial()->Remove(MessageEnum::SelectCreatePlayer, &rebuilt, &MessageCount::On);
}

TEST_F(HomeStrip, VideoCarJoinsTheGarageAfterItsPriceInWatchedAds) {
    StartAds();
    OpenHome();
    for (int watched = 1; watched <= 3; ++watched) {
        // Set again for each round, since it speaks only for the next ad.
        ads->SetNextOutcome(rt::AdOutcome::Watched);
        Click(10002);
        WatchToTheEnd();
        // The third video completes the price and hides the counter, so the label is checked only
        // for 1/3 and 2/3.
        if (watched < 3) {
            EXPECT_EQ(ItemText(10002, "CarIcom/VideoIcom/Text"), std::to_string(watched) + "/3");
            EXPECT_FALSE(player->GetCarExist(10002));
        }
    }
    EXPECT_TRUE(player->GetCarExist(10002));
    // A video unlock leaves the count at 0, whereas the fragment unlock of 10004 keeps its 3.
    EXPECT_EQ(player->GetPlayerCarDebri(10002), 0);
    EXPECT_FALSE(ItemShows(10002, "CarIcom/VideoIcom"));
    EXPECT_TRUE(ItemShows(10002, "CarIcom/NewCar"));
    EXPECT_EQ(Sent("Unlock_car_10002"), 1);
    EXPECT_EQ(Sent("all_video"), 3);
    EXPECT_EQ(player->GetSelectCar(), 10001);   // owning is not driving: the next click selects
}

} // namespace
} // namespace hometest
