/*
 * Checks the garage row that raises a weapon's level: what it displays, how a level is paid for
 * with material or a video, and how it asks for the weapon's description. Tests put the level and
 * material straight into the player's data before building the row, then press its buttons by node
 * path. Outcomes are read from the player, from the row's refreshed texts and from the events
 * sent.
 */
#include "WeaponItemFixture.h"

#include "game/ui/UIRefitModel.h"

namespace garagetest {
namespace {

// Shipped ladders: eleven levels (0..10); the steps to levels 4 and 8 are free for a video, the
// others cost material (30 for level 1, 47 for level 3).
class StrengthenItems : public GarageItemFixture {
protected:
    void SetUp() override {
        GarageItemFixture::SetUp();
        player->AddWeapon(70001, 2);
        player->AddWeapon(70004, 3);
    }
    // Writes the level directly, with no payment, event or redraw, so call it before the row is
    // built. An id the player does not hold changes nothing.
    static void SetLevel(int id, int level) {
        for (PlayerHoldWeapon& w : PlayerDataManager::Initial()->data.holdWeapon) {
            if (w.weaponId == id) w.weaponLevel = level;
        }
    }
    // All three must agree: the button and the rise are visible and the max mark is hidden, so a
    // half-switched row does not count as an offer.
    static bool Offers(const StrengthenItem* item) {
        return ShownIn(item, "Btn/Btn_Streng") && ShownIn(item, "AttackUp") && !ShownIn(item, "Btn/StrengMAX");
    }
};

TEST_F(StrengthenItems, ShowsTheAttackNowTheRiseAndThePriceOfTheNextLevel) {
    struct Case {
        int id, level;
        bool isBuff, isSpecial;
        const char* attack;
        const char* rise;
        const char* attackIcon;
        const char* price;
        const char* priceIcon;
        bool info;
    };
    // The rise is the gap to the next level: 12 with a rise of 1 becomes 13. Plain buffs are shown
    // in percent with the buff icon, while the special one shows a plain number with the attack
    // icon. Weapon 70004 at level 3 is about to reach level 4, a free step.
    const Case cases[] = {
        {50001, 0, false, false, "12", "1", "icon_Attack_mini", "30", "icon_Material", false},
        {70001, 1, true, false, "8.8%", "0.8%", "icon_buff_mini", "38", "icon_Material", true},
        {70004, 3, true, true, "56", "7", "icon_Attack_mini", "Free", "icon_Video", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetLevel(c.id, c.level);
        const StrengthenItem* item = AddStrengthenItem(c.id, c.isBuff, c.isSpecial);
        EXPECT_EQ(TextIn(item, "Attack/AttackText"), c.attack);
        EXPECT_EQ(TextIn(item, "AttackUp/UpPanel/UpVaule"), c.rise);
        EXPECT_EQ(SpriteIn(item, "Attack"), c.attackIcon);
        EXPECT_EQ(SpriteIn(item, "WeaponIcon"), std::to_string(c.id));
        EXPECT_EQ(TextIn(item, "Btn/Btn_Streng/StrengPrice"), c.price);
        EXPECT_EQ(SpriteIn(item, "Btn/Btn_Streng/StrengIcon"), c.priceIcon);
        EXPECT_EQ(ShownIn(item, "Info_Obj"), c.info);
        EXPECT_TRUE(Offers(item));
        // isBuy is true when the step costs material and false when a video pays for it.
        EXPECT_EQ(item->isBuy, std::string(c.price) != "Free");
    }
}

TEST_F(StrengthenItems, TheLastLevelShowsTheMaxMarkAndOffersNothing) {
    SetLevel(50001, 10);
    // Plenty of material, so only the level limit can be what stops the upgrade.
    player->data.strongFossil = 1000;
    StrengthenItem* item = AddStrengthenItem(50001, false, false);
    EXPECT_EQ(TextIn(item, "Attack/AttackText"), "37");
    EXPECT_TRUE(ShownIn(item, "Btn/StrengMAX"));
    EXPECT_FALSE(ShownIn(item, "Btn/Btn_Streng"));
    EXPECT_FALSE(ShownIn(item, "AttackUp"));
    // The button is hidden at level 10, so the method is called directly to show that it checks
    // the limit itself and takes no material.
    item->StrengWeapon();   // even when asked directly
    EXPECT_EQ(player->GetWeaponReinforce(50001), 10);
    EXPECT_EQ(Material(), 1000);
}

TEST_F(StrengthenItems, MaterialPaysForALevelAndAShortfallOpensTheShop) {
    // One short of the price of 30, the closest amount that must still be refused, with level and
    // material left alone.
    player->data.strongFossil = 29;
    StrengthenItem* item = AddStrengthenItem(50001, false, false);   // 30 for level 1
    PressIn(item, "Btn/Btn_Streng");
    EXPECT_TRUE(ShopOpened());
    EXPECT_EQ(player->GetWeaponReinforce(50001), 0);
    EXPECT_EQ(Material(), 29);
    EXPECT_EQ(item->GetNode()->Find(StrengthenItem::EffectName), nullptr);

    player->data.strongFossil = 100;
    PressIn(item, "Btn/Btn_Streng");
    // 100 - 30 leaves 70, so one press pays exactly once. The same row then refreshes itself:
    // attack 12 + 1 = 13, and the next step costs 38.
    EXPECT_EQ(Material(), 70);
    EXPECT_EQ(player->GetWeaponReinforce(50001), 1);
    EXPECT_EQ(TextIn(item, "Attack/AttackText"), "13");
    EXPECT_EQ(TextIn(item, "AttackUp/UpPanel/UpVaule"), "2");
    EXPECT_EQ(TextIn(item, "Btn/Btn_Streng/StrengPrice"), "38");
    EXPECT_EQ(Sent("upgrade_weapon_50001_1"), 1);

    // The level-up effect plays on the row for two seconds.
    rt::Node* effect = item->GetNode()->Find(StrengthenItem::EffectName);
    ASSERT_NE(effect, nullptr);
    // The handle turns false when the node is destroyed, which a plain pointer could not tell. The
    // checks at 1.9 s and 2.1 s enclose the two-second life.
    const rt::Handle<rt::Node> playing(effect);
    Seconds(1.9f);
    EXPECT_TRUE(playing);
    Seconds(0.2f);
    EXPECT_FALSE(playing);
}

TEST_F(StrengthenItems, AFreeLevelIsPaidByAWatchedVideoOnly) {
    StartAds();
    SetLevel(70001, 3);
    player->data.strongFossil = 500;
    StrengthenItem* item = AddStrengthenItem(70001, true, false);

    // The outcome must be chosen before the press that starts the video. Closing early leaves the
    // level at 3.
    ads->SetNextOutcome(rt::AdOutcome::ClosedEarly);
    PressIn(item, "Btn/Btn_Streng");
    WatchToTheEnd();
    EXPECT_EQ(player->GetWeaponReinforce(70001), 3);

    ads->SetNextOutcome(rt::AdOutcome::Watched);
    PressIn(item, "Btn/Btn_Streng");
    WatchToTheEnd();
    EXPECT_EQ(player->GetWeaponReinforce(70001), 4);
    // The balance covers any price here, yet it stays at 500, so a free step does not fall back on
    // material.
    EXPECT_EQ(Material(), 500);
    EXPECT_EQ(TextIn(item, "Attack/AttackText"), "11.2%");
    EXPECT_EQ(TextIn(item, "Btn/Btn_Streng/StrengPrice"), "73");   // the next step costs material again
    EXPECT_TRUE(item->isBuy);
    EXPECT_EQ(Sent("upgrade_weapon_70001_4"), 1);
    // Two videos were started but only the watched one is counted.
    EXPECT_EQ(Sent("all_video"), 1);
}

TEST_F(StrengthenItems, TheInfoButtonAsksForTheWeaponsDescription) {
    hometest::MessageCount asked;
    MessageManage::Initial()->Logon(MessageEnum::PlayCheckInfo, &asked, &hometest::MessageCount::On);
    StrengthenItem* item = AddStrengthenItem(70004, true, true);
    PressIn(item, "Info_Obj");
    // The press stores the weapon's id in the shared model and sends one message, so a listener
    // has to read the id from there.
    EXPECT_EQ(ModelManager::Initial()->GetT<UIRefitModel>()->GetIndex().infoID, 70004);
    EXPECT_EQ(ModelManager::Initial()->GetT<UIRefitModel>()->GetIndex().carOrWeapon, 1);
    EXPECT_EQ(asked.count, 1);
    // The bus was given the address of a local, so it is taken off before that local goes out of
    // scope.
    MessageManage::Initial()->Remove(MessageEnum::PlayCheckInfo, &asked, &hometest::MessageCount::On);
}

} // namespace
} // namespace garagetest
