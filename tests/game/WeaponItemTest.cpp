/*
 * Checks the garage's weapon rows against the saved data behind them: which button or mark a row
 * shows, what a press changes, and what a rebuilt list shows afterwards. Tests first put the save
 * into the wanted state and then build rows, because a row takes its level and values as it is
 * built. Presses go through the row's real buttons, and the results are read back from both the
 * row's nodes and the player data. One fixture covers the first-run car, and a second covers a car
 * with every mount point so that fitting can be tested. The later tests follow the joint note,
 * which leaves its row while it is up, and the info button's message.
 */
#include "WeaponItemFixture.h"

#include "game/ui/UIRefitModel.h"
#include "runtime/ui/CanvasGroup.h"

namespace garagetest {
namespace {

// On a first run the player holds 50001, fitted to car 10001 (Front and Roof, no Rear), at gate 1.
using WeaponItems = GarageItemFixture;

TEST_F(WeaponItems, EachWayOfGettingAWeaponShowsItsOwnOffer) {
    struct Case {
        int id;
        // Expected visibility, in order, of the buy button, the unlock button, the select button,
        // the selected mark and the info button. The table is filled by position, so a flag added
        // here shifts every row of it.
        bool buy, unlock, select, mark, info;
        const char* price;        // buy price text, or the unlock label when that shows
        const char* priceIcon;    // "" when the buy button is hidden
        const char* attack;
        const char* attackIcon;
    };
    const Case cases[] = {
        // held and fitted: the selected mark
        {50001, false, false, false, true, false, "", "", "12", "icon_Attack_mini"},
        // money
        {50002, true, false, false, false, false, "2000", "icon_Money", "15", "icon_Attack_mini"},
        // fragments by video: a buff weapon shows a percentage
        {70002, true, false, false, false, true, "0/3", "icon_Video", "20%", "icon_buff_mini"},
        // gate 40 (stage 3); a special Rear weapon shows a plain number
        {70004, false, true, false, false, true, "Level 3", "", "40", "icon_Attack_mini"},
        // gate 30 is still stage 3
        {60002, false, true, false, false, false, "Level 3", "", "8", "icon_Attack_mini"},
    };
    // The rows pile up on one page without being cleared, so each case also shows that the earlier
    // rows do not disturb a new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const WeaponItem* item = AddWeaponItem(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ShownIn(item, "WeaponBtn/Btn_Buy"), c.buy);
        EXPECT_EQ(ShownIn(item, "WeaponBtn/Btn_Unlock"), c.unlock);
        EXPECT_EQ(ShownIn(item, "WeaponBtn/Btn_Select"), c.select);
        EXPECT_EQ(ShownIn(item, "WeaponBtn/Select"), c.mark);
        EXPECT_EQ(ShownIn(item, "Info_Obj"), c.info);
        // Price texts are compared only where their button shows. An unlock row therefore keeps
        // its label in the price field and leaves the icon field empty and unread.
        if (c.buy) {
            EXPECT_EQ(TextIn(item, "WeaponBtn/Btn_Buy/BuyPrice"), c.price);
            EXPECT_EQ(SpriteIn(item, "WeaponBtn/Btn_Buy/BuyIcon"), c.priceIcon);
        }
        if (c.unlock) {
            EXPECT_EQ(TextIn(item, "WeaponBtn/Btn_Unlock/UnlockPrice"), c.price);
        }
        EXPECT_EQ(TextIn(item, "Attack/AttackText"), c.attack);
        EXPECT_EQ(SpriteIn(item, "Attack"), c.attackIcon);
        EXPECT_EQ(SpriteIn(item, "WeaponIcon"), std::to_string(c.id));
        EXPECT_EQ(TextIn(item, "Level/LevelValue"), "LV:0");
        EXPECT_FALSE(ShownIn(item, "WeaponJoint"));
    }
    // Gate 1 is below this weapon's gate of 40, so building its row must not have added it to the
    // save.
    EXPECT_FALSE(player->GetWeaponExist(70004));
}

TEST_F(WeaponItems, HeldWeaponsShowTheirLevelAndBuffValuesInGeneralNumberForm) {
    player->AddWeapon(70001, 2);
    // The level has to rise before the row is built, since the fixture looks up the upgrade values
    // by the level held at that moment.
    player->SetWeaponReinforce(70001);   // 8.8 at level 1
    const WeaponItem* item = AddWeaponItem(70001);
    EXPECT_EQ(TextIn(item, "Attack/AttackText"), "8.8%");
    EXPECT_EQ(TextIn(item, "Level/LevelValue"), "LV:1");
    EXPECT_TRUE(ShownIn(item, "WeaponBtn/Btn_Select"));   // held, not fitted
    EXPECT_FALSE(ShownIn(item, "WeaponBtn/Select"));

    EXPECT_EQ(WeaponItem::GeneralNumber(12.5f), "12.5");
    EXPECT_EQ(WeaponItem::GeneralNumber(10.0f), "10");
    // In float the difference is about 0.8000002, not 0.8, so the text has to round that tail
    // away.
    EXPECT_EQ(WeaponItem::GeneralNumber(9.6f - 8.8f), "0.8");
}

// Both sides of the limit are tried: 39 leaves the weapon out and 40 adds it. Building the row is
// what changes the save here; nothing is pressed.
TEST_F(WeaponItems, AGateWeaponJoinsTheFirstTimeItsListIsBuiltAtItsGate) {
    player->data.gate.gateNumber = 39;
    AddWeaponItem(70004);
    EXPECT_FALSE(player->GetWeaponExist(70004));
    ClearList();

    player->data.gate.gateNumber = 40;
    const WeaponItem* reached = AddWeaponItem(70004);
    ASSERT_NE(player->GetSpecificHoldWeapon(70004), nullptr);
    EXPECT_EQ(player->GetSpecificHoldWeapon(70004)->weaponType, 3);
    // Its look waits for the next build.
    EXPECT_TRUE(ShownIn(reached, "WeaponBtn/Btn_Unlock"));
    EXPECT_FALSE(ShownIn(reached, "WeaponBtn/Btn_Select"));
    ClearList();

    const WeaponItem* rebuilt = AddWeaponItem(70004);
    EXPECT_TRUE(ShownIn(rebuilt, "WeaponBtn/Btn_Select"));
    EXPECT_FALSE(ShownIn(rebuilt, "WeaponBtn/Btn_Unlock"));
}

// The price is 2000, so 1999 is one short and must change nothing but open the shop. With 2500 the
// same row, not rebuilt, sells the weapon, leaves 500 and swaps its buttons.
TEST_F(WeaponItems, BuyingForMoneyTakesThePriceOrOpensTheShopWhenShort) {
    WeaponItem* item = AddWeaponItem(50002);
    SetMoney(1999);
    PressIn(item, "WeaponBtn/Btn_Buy");
    EXPECT_TRUE(ShopOpened());
    EXPECT_EQ(Money(), 1999);
    EXPECT_FALSE(player->GetWeaponExist(50002));
    EXPECT_TRUE(ShownIn(item, "WeaponBtn/Btn_Buy"));
    // The unlock event must follow a completed purchase, not the press, so the failed try leaves
    // its count at zero.
    EXPECT_EQ(Sent("Unlock_weapon_50002"), 0);

    SetMoney(2500);
    PressIn(item, "WeaponBtn/Btn_Buy");
    EXPECT_EQ(Money(), 500);
    ASSERT_TRUE(player->GetWeaponExist(50002));
    EXPECT_EQ(player->GetSpecificHoldWeapon(50002)->weaponType, 0);
    EXPECT_FALSE(ShownIn(item, "WeaponBtn/Btn_Buy"));
    EXPECT_TRUE(ShownIn(item, "WeaponBtn/Btn_Select"));
    EXPECT_FALSE(ShownIn(item, "WeaponBtn/Select"));
    EXPECT_EQ(Sent("Unlock_weapon_50002"), 1);
}

TEST_F(WeaponItems, VideoFragmentsCountUpAndTheLastOneUnlocks) {
    StartAds();
    WeaponItem* item = AddWeaponItem(70002);   // price 3

    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);   // not watched: nothing
    PressIn(item, "WeaponBtn/Btn_Buy");
    WatchToTheEnd();
    EXPECT_EQ(player->GetPlayerWeaponDebri(70002), 0);
    EXPECT_EQ(TextIn(item, "WeaponBtn/Btn_Buy/BuyPrice"), "0/3");

    for (int watched = 1; watched <= 3; ++watched) {
        ads->SetNextOutcome(rt::AdOutcome::Watched);
        PressIn(item, "WeaponBtn/Btn_Buy");
        WatchToTheEnd();
        // The third video unlocks the weapon and hides the buy button, so the fragment text is
        // checked only for 1/3 and 2/3.
        if (watched < 3) {
            EXPECT_EQ(TextIn(item, "WeaponBtn/Btn_Buy/BuyPrice"), std::to_string(watched) + "/3");
            EXPECT_FALSE(player->GetWeaponExist(70002));
        }
    }
    ASSERT_TRUE(player->GetWeaponExist(70002));
    EXPECT_EQ(player->GetSpecificHoldWeapon(70002)->weaponType, 2);
    EXPECT_EQ(player->GetPlayerWeaponDebri(70002), 0);
    // The whole fragment record is gone after the unlock, not merely counted down to zero.
    EXPECT_TRUE(player->GetWeaponDebri().empty());
    EXPECT_TRUE(ShownIn(item, "WeaponBtn/Btn_Select"));
    EXPECT_FALSE(ShownIn(item, "WeaponBtn/Btn_Buy"));
    EXPECT_EQ(Sent("Unlock_weapon_70002"), 1);
    // Four videos were started, but the one closed early does not count.
    EXPECT_EQ(Sent("all_video"), 3);
}

// Four fragments and one more video make five, which never equals the price of 3. The unlock must
// accept any count at or above the price, and the surplus is cleared with the rest.
TEST_F(WeaponItems, FragmentsBeyondThePriceStillUnlockOnTheNextVideo) {
    StartAds();
    player->AddWeaponDebri(70002, 4);   // won elsewhere, past the price of 3
    WeaponItem* item = AddWeaponItem(70002);
    ads->SetNextOutcome(rt::AdOutcome::Watched);
    PressIn(item, "WeaponBtn/Btn_Buy");
    WatchToTheEnd();
    EXPECT_TRUE(player->GetWeaponExist(70002));
    EXPECT_EQ(player->GetPlayerWeaponDebri(70002), 0);
}

// Selects a car that can take every kind of weapon and holds one Front and two Rear weapons
// besides the first-run one, so a press on a row ends in a fit and not in the joint note.
class WeaponFitting : public GarageItemFixture {
protected:
    void SetUp() override {
        GarageItemFixture::SetUp();
        player->AddCar(10002);   // every mount point
        player->SetSelectCar(10002);
        for (int id : {50002, 70001, 70004}) player->AddWeapon(id, player->GetWeaponShow(id)->weaponType);
    }
    // Reads the fit from the saved car and not from the rows; 0 means that nothing is stored for
    // the slot.
    int Fitted(int slot) const {
        for (const EquipWeapon& w : player->GetCarAll(10002)->weapons) {
            if (w.weaponType == slot) return w.weaponId;
        }
        return 0;
    }
    // Both halves are needed: a row showing the mark and the select button together would be
    // wrong, and so does not count as selected.
    static bool Selected(const WeaponItem* item) {
        return ShownIn(item, "WeaponBtn/Select") && !ShownIn(item, "WeaponBtn/Btn_Select");
    }
};

// Both rows stay on the page throughout, so a press on one must also update the other without a
// rebuild. Going back to the first shows that the exchange works in both directions.
TEST_F(WeaponFitting, TheTwoRearKindsShareSlotTwoAndUnselectEachOther) {
    WeaponItem* buff = AddWeaponItem(70001);      // type 2
    WeaponItem* special = AddWeaponItem(70004);   // type 3
    PressIn(buff, "WeaponBtn/Btn_Select");
    EXPECT_EQ(Fitted(2), 70001);
    EXPECT_TRUE(Selected(buff));

    PressIn(special, "WeaponBtn/Btn_Select");
    EXPECT_EQ(Fitted(2), 70004);
    EXPECT_EQ(Fitted(3), 0);   // stored as the Rear slot, never as a slot of its own
    EXPECT_TRUE(Selected(special));
    EXPECT_FALSE(Selected(buff));

    PressIn(buff, "WeaponBtn/Btn_Select");
    EXPECT_EQ(Fitted(2), 70001);
    EXPECT_TRUE(Selected(buff));
    EXPECT_FALSE(Selected(special));
}

TEST_F(WeaponFitting, AFrontWeaponReplacesTheFrontOneOnlyAndAListBuiltAfterShowsTheFit) {
    // These fits go straight into the save before any row exists, so the marks below come from
    // building the rows, not from a press.
    player->CarEquipWeapon(10002, 0, 50001);
    player->CarEquipWeapon(10002, 2, 70001);
    WeaponItem* first = AddWeaponItem(50001);
    WeaponItem* second = AddWeaponItem(50002);
    const WeaponItem* rear = AddWeaponItem(70001);
    EXPECT_TRUE(Selected(first));
    EXPECT_TRUE(Selected(rear));

    PressIn(second, "WeaponBtn/Btn_Select");
    EXPECT_EQ(Fitted(0), 50002);
    EXPECT_EQ(Fitted(2), 70001);
    EXPECT_TRUE(Selected(second));
    EXPECT_FALSE(Selected(first));
    EXPECT_TRUE(Selected(rear));

    ClearList();
    EXPECT_FALSE(Selected(AddWeaponItem(50001)));
    EXPECT_TRUE(Selected(AddWeaponItem(50002)));
}

TEST_F(WeaponItems, AMissingMountPointShowsTheNoteOverTheScreenUntilTheNextPress) {
    player->AddWeapon(70001, 2);
    // This is a copy, so it keeps the fit from before the press even if the car's own list
    // changes.
    const std::vector<EquipWeapon> before = player->GetCarAll(10001)->weapons;   // 10001 has no Rear
    WeaponItem* item = AddWeaponItem(70001);
    // The note has to be found before the press, because showing it moves it under the screen,
    // where a search below the item no longer reaches it.
    rt::Node* note = item->GetNode()->Find("WeaponJoint");
    ASSERT_NE(note, nullptr);
    rt::CanvasGroup* group = note->GetComponent<rt::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    group->alpha = 0.2f;   // left faded by an earlier fade-out

    PressIn(item, "WeaponBtn/Btn_Select");
    EXPECT_TRUE(note->ActiveInHierarchy());
    EXPECT_EQ(note->Parent(), screen);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(note->Find("Text")->GetComponent<rt::Text>()->text, "No weapon Joint");
    EXPECT_EQ(player->GetCarAll(10001)->weapons.size(), before.size());
    EXPECT_TRUE(ShownIn(item, "WeaponBtn/Btn_Select"));
    EXPECT_FALSE(ShownIn(item, "WeaponBtn/Select"));

    // Frames without a press leave it up; the next press takes it away.
    Step(5);
    EXPECT_TRUE(note->ActiveSelf());
    rt::Input::PushPointer({rt::Input::PointerPhase::Down, {270, 480}, 0});
    Step();
    rt::Input::BeginFrame();
    EXPECT_FALSE(note->ActiveSelf());

    // It goes with its page when the page goes out of view, and with its item.
    PressIn(item, "WeaponBtn/Btn_Select");
    // The note now hangs under the screen, not the page, so hiding the page does not hide it by
    // inheritance. ActiveSelf shows that the note itself was switched off.
    ASSERT_TRUE(note->ActiveSelf());
    page->SetActive(false);
    EXPECT_FALSE(note->ActiveSelf());
    page->SetActive(true);

    // A plain pointer could not be tested after the note is destroyed; the handle turns false
    // instead.
    const rt::Handle<rt::Node> lifted(note);
    ClearList();
    EXPECT_FALSE(lifted);
}

// Here the row sits on a list directly below its screen, not many levels down as in the full
// garage. A climb by a fixed number of levels would carry the note past the screen, so it has to
// stop there.
TEST_F(WeaponItems, TheNoteRisesNoHigherThanItsScreenWhenTheListSitsHigher) {
    player->AddWeapon(70001, 2);
    rt::Node* shallow = UIManager::Initial()->M_Canvas()->CreateChild("ShallowScreen");
    Stretch(shallow);
    shallow->AddComponent<hometest::HomeStandInScreen>();
    // Replacing the fixture's page makes the next row go under this shallow list.
    page = shallow->CreateChild("List");
    Stretch(page);
    WeaponItem* item = AddWeaponItem(70001);
    rt::Node* note = item->GetNode()->Find("WeaponJoint");
    PressIn(item, "WeaponBtn/Btn_Select");
    EXPECT_EQ(note->Parent(), shallow);
    EXPECT_TRUE(note->ActiveInHierarchy());
}

TEST_F(WeaponItems, TheInfoButtonStoresTheWeaponForTheDescriptionAndAsksForIt) {
    hometest::MessageCount asked;
    MessageManage::Initial()->Logon(MessageEnum::PlayCheckInfo, &asked, &hometest::MessageCount::On);
    WeaponItem* item = AddWeaponItem(70002);
    Step();
    PressIn(item, "Info_Obj");
    const InfoData& info = ModelManager::Initial()->GetT<UIRefitModel>()->GetIndex();
    EXPECT_EQ(info.infoID, 70002);
    EXPECT_EQ(info.carOrWeapon, 1);
    // The button's place on the screen: left of the middle, above it (the list's first row).
    const rt::Vec3 at = UIRefitModel::WorldPosition(*item->GetNode()->Find("Info_Obj"));
    EXPECT_FLOAT_EQ(info.pos.x, at.x);
    EXPECT_FLOAT_EQ(info.pos.y, at.y);
    EXPECT_LT(info.pos.x, 0.0f);
    EXPECT_GT(info.pos.y, 0.0f);
    EXPECT_EQ(asked.count, 1);
    // The listener is a local of this test, so it must be taken off before it goes out of scope,
    // or the message manager would keep a pointer to a dead object.
    MessageManage::Initial()->Remove(MessageEnum::PlayCheckInfo, &asked, &hometest::MessageCount::On);
}

} // namespace
} // namespace garagetest
