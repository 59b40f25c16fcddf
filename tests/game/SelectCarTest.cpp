/*
 * Checks one car item of the home strip at a time: its picture, its caption, and whether it can be
 * clicked. A test first sets prices, counts or the open task in the shared player and item
 * managers, then makes the item and reads it at once. Making an item is more than display, because
 * Init also hands the player a track car whose count has been reached. The last test goes on to
 * press the item and run a video.
 */
#include "UIHomeFixture.h"

#include "game/ui/SelectCar.h"

namespace hometest {
namespace {

// Strip items made alone from their template, as the home screen makes them, on the shipped
// tables: 10003 the open track car, 10005 a later track car, 10007 for 2 won fragments, 10008 a
// track car that comes with weapon 10008 at the Rear.
class SelectCarItems : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        player = PlayerDataManager::Initial();
    }
    // Init settles what the item shows, and no frame is stepped afterwards, so prices, counts and
    // the open task must be in place before this call. The index is the item's place on the strip,
    // which ItemManager reports back for a newly unlocked car.
    SelectCar* Make(int carId, int index = 0) {
        auto item = rt::Resources::Load<rt::Template>("UI/Prefabs", "SelectCar");
        EXPECT_TRUE(item);
        rt::Node* node = item->Instantiate(*scene, UIManager::Initial()->M_Canvas());
        SelectCar* car = node->AddComponent<SelectCar>();
        car->Init(carId, index);
        return car;
    }
    // False both for a part that does not exist and for one hidden by itself or by a parent.
    static bool Shows(const SelectCar* car, const char* part) {
        rt::Node* node = car->GetNode()->Find(part);
        return node != nullptr && node->ActiveInHierarchy();
    }
    static std::string TextOf(const SelectCar* car, const char* part) {
        return car->GetNode()->Find(part)->GetComponent<rt::Text>()->text;
    }
    static const rt::Image* Icon(const SelectCar* car) {
        return car->GetNode()->Find("CarIcom")->GetComponent<rt::Image>();
    }
    static std::string IconName(const SelectCar* car) {
        return Icon(car)->sprite ? Icon(car)->sprite->name : "";
    }
    // Edits the table held in memory, so it has to run before Make. Here purchase 4 stands for a
    // track car and 1 for a car bought for money; an id without a row changes nothing.
    static void SetPrice(int carId, int purchase, int price) {
        for (BuyCar& row : ItemManager::Initial()->car.buyCar) {
            if (row._id == carId) {
                row.purchase = purchase;
                row.price = price;
            }
        }
    }
    // Writes the flag of each task, so opening one closes the task that was open before. An id the
    // chain does not name leaves none open.
    static void OpenTask(int carId) {
        for (CarUnlock& task : PlayerDataManager::Initial()->unlockData.carUnlock) task.openTask = task.carId == carId;
    }

    PlayerDataManager* player = nullptr;
};

TEST_F(SelectCarItems, TrackCarsShowTheirProgressOrThatTheyWaitTheirTurn) {
    SetPrice(10003, 4, 7);
    player->unlockData.unlockCount = 3;
    const SelectCar* open = Make(10003);
    // The percentage drops its fraction: 300 / 7 is 42.86 and shows as 42.
    EXPECT_EQ(TextOf(open, "CarIcom/unlocking/Text"), "Unlocking 42%");   // 3 * 100 / 7
    EXPECT_EQ(IconName(open), "btn_10003_b");
    EXPECT_FALSE(Shows(open, "CarIcom/VideoIcom"));
    EXPECT_FALSE(open->Clickable());
    // The two track states differ in colour as well as text: the car in progress has a white panel
    // with black text, the waiting one a black panel.
    const rt::Image* whitePanel = open->GetNode()->Find("CarIcom/unlocking")->GetComponent<rt::Image>();
    EXPECT_FLOAT_EQ(whitePanel->color.r, 1.0f);
    EXPECT_FLOAT_EQ(open->GetNode()->Find("CarIcom/unlocking/Text")->GetComponent<rt::Text>()->color.r, 0.0f);

    const SelectCar* later = Make(10005, 1);
    EXPECT_EQ(TextOf(later, "CarIcom/unlocking/Text"), SelectCar::WinToUnlockText);
    const rt::Image* blackPanel = later->GetNode()->Find("CarIcom/unlocking")->GetComponent<rt::Image>();
    EXPECT_FLOAT_EQ(blackPanel->color.r, 0.0f);
    EXPECT_FALSE(later->Clickable());
    // Showing a track car below its count must not give it to the player.
    EXPECT_FALSE(player->GetCarExist(10003));
    EXPECT_FALSE(player->GetCarExist(10005));

    // A track car the chain does not name shows its picture only.
    std::erase_if(player->unlockData.carUnlock, [](const CarUnlock& t) { return t.carId == 10009; });
    const SelectCar* unnamed = Make(10009, 2);
    EXPECT_EQ(IconName(unnamed), "btn_10009_b");
    EXPECT_FALSE(Shows(unnamed, "CarIcom/unlocking"));
    EXPECT_FALSE(Shows(unnamed, "CarIcom/VideoIcom"));
    EXPECT_FALSE(unnamed->Clickable());
}

TEST_F(SelectCarItems, ATrackCarAtItsCountComesWithItsWeaponFittedAndIsMarkedNew) {
    OpenTask(10008);
    player->unlockData.unlockCount = 20;
    // The unlock happens inside Make, without a press: the car and its weapon are granted and
    // fitted, and the track passes to the next car, before the item is returned.
    const SelectCar* car = Make(10008, 5);
    ASSERT_TRUE(player->GetCarExist(10008));
    // Stops the test before the pointer is used on the next line.
    ASSERT_NE(player->GetSpecificHoldWeapon(10008), nullptr);
    EXPECT_EQ(player->GetSpecificHoldWeapon(10008)->weaponType, 2);
    const std::vector<EquipWeapon>& fitted = player->GetCarAll(10008)->weapons;
    ASSERT_EQ(fitted.size(), 1u);
    EXPECT_EQ(fitted[0].weaponType, 2);
    EXPECT_EQ(fitted[0].weaponId, 10008);
    EXPECT_EQ(IconName(car), "btn_10008");
    EXPECT_TRUE(car->Clickable());
    EXPECT_TRUE(Shows(car, "CarIcom/NewCar"));
    EXPECT_EQ(car->buyType, 0);
    EXPECT_TRUE(ItemManager::Initial()->GetIsNewUnlock());
    // The same 5 that was given to Make, so the strip can find the new car.
    EXPECT_EQ(ItemManager::Initial()->GetSelerCarIndex(), 5);
    ASSERT_NE(player->GetCarUnlock(), nullptr);
    EXPECT_EQ(player->GetCarUnlock()->carId, 10009);   // the track moved on
}

TEST_F(SelectCarItems, FragmentCarsBelowThePriceAndCarsNotOfferedCannotBeClicked) {
    // One fragment of the two needed, hence the caption "1/2" and no click.
    player->AddCarDebri(10007, 1);
    SelectCar* fragments = Make(10007);
    EXPECT_EQ(TextOf(fragments, "CarIcom/VideoIcom/Text"), "1/2");
    EXPECT_TRUE(Shows(fragments, "CarIcom/VideoIcom"));
    EXPECT_FALSE(fragments->Clickable());
    EXPECT_FALSE(player->GetCarExist(10007));

    // Bought for money has no offer on the strip: no button and no picture (not a blank box).
    SetPrice(10006, 1, 5000);
    const SelectCar* money = Make(10006, 1);
    EXPECT_FALSE(money->Clickable());
    EXPECT_EQ(IconName(money), "");
    EXPECT_FLOAT_EQ(Icon(money)->color.a, 0.0f);
    EXPECT_FALSE(Shows(money, "CarIcom/VideoIcom"));
    EXPECT_FALSE(Shows(money, "CarIcom/unlocking"));
}

TEST_F(SelectCarItems, AVideoNotWatchedGivesNoFragment) {
    StartAds();
    SelectCar* car = Make(10002);   // 3 videos
    // Has to be set before the click, since it applies to the next ad shown.
    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);
    car->GetNode()->Find("CarIcom")->GetComponent<rt::Button>()->Click();
    WatchToTheEnd();
    // An ad closed early leaves the fragment count, the caption and the event log as they were, so
    // the player can simply try again.
    EXPECT_EQ(player->GetPlayerCarDebri(10002), 0);
    EXPECT_EQ(TextOf(car, "CarIcom/VideoIcom/Text"), "0/3");
    EXPECT_EQ(Sent("all_video"), 0);
}

} // namespace
} // namespace hometest
