/*
 * Checks the item manager's table lookups and its registries of selected garage items. The fixture
 * fills a small set of tables and loads the manager from them through the shared ConfigManager,
 * which is swapped for the load and put back afterwards. Lookup tests then compare answers with
 * the numbers written in SetUp(). Registry tests hand in fake items that count or record the calls
 * made on them, so a test can see which item was told that it had been replaced.
 */
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"

#include "runtime/core/Handle.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stand-ins for the garage list items: just what the registries call.
struct FakeWeaponItem : rt::Object {
    // The type decides which mount group the item takes in the registry. Types 2 and 3 share the
    // Rear group.
    explicit FakeWeaponItem(int type) : weaponType(type) {}
    int GetWeaponType() const { return weaponType; }
    void SelectOtherWeapon() { ++unselected; }
    int weaponType = 0;
    // Counts how often the registry told this item that another one took its place.
    int unselected = 0;
};

struct FakeCarItem : rt::Object {
    explicit FakeCarItem(int itemIndex) : index(itemIndex) {}
    void SelectOtherCar() { ++unselected; }
    // Keeps each call as an id and type pair, so a test sees both the values and the number of
    // refreshes.
    void ChangeWeapons(int weaponId, int weaponType) { shown.emplace_back(weaponId, weaponType); }
    void CloseAffirm() { ++closed; }
    // GetIndex() answers with this value, not with the order in which items were added.
    int index = 0;
    int unselected = 0;
    int closed = 0;
    std::vector<std::pair<int, int>> shown;
};

class ItemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Duplicate ids on purpose: the first row in table order answers.
        config.ConfigCar.buyCar = {{10001, 0, 0, {true, true, true}}, {10002, 1, 5000, {true, false, true}},
                                   {10002, 1, 9, {false, false, false}}};
        config.ConfigCar.carAll = {{.id = 10001, .weight = 4}, {.id = 10002, .weight = 5}, {.id = 10002, .weight = 9}};
        // The attack is the fourth value. Weapon 50001 has levels 0 and 1, and 50002 has level 0
        // only, which gives the upgrade test its missing rows.
        config.ConfigUpgrade.weaponUpgrade = {{50001, 0, 0, 20, 0}, {50001, 1, 0, 24, 30}, {50002, 0, 0, 22, 0}};
        config.ConfigUpgrade.buffWeaponUpgrade = {{70002, 0, 0, 10.0f, 0}, {70002, 1, 1, 12.5f, 0}};
        config.ConfigWeapon.weapon = {{50005, 1, "Breaks armour", {{16, 30, 0.0f, 20}}}, {50001, 0, "null", {}}};
        config.ConfigWeapon.buffWeapon = {{70002, 8, 6.0f, "null", {{8, 4}}}};
        config.ConfigReward.buff = {{.id = 8, .buffIcon = "icon_buff_AttackUp"}, {.id = 1, .buffIcon = "icon_buff_Poison"}};
        config.ConfigSecretStore.SecretStoren = {{50006, 0, 8000, 0, 0, "null"}, {70004, 1, 0, 3, 0, "null"}};
        config.ConfigWorldBoss.worldBoss = {{.bossId = 30006, .life = 80000}};
        // Has to come after the tables are filled, since later changes to them do not reach the
        // manager.
        items.Init(config);
    }

    // Init() reads the ConfigManager singleton; the test's own tables stand in for it.
    struct Items : ItemManager {
        void Init(const ConfigManager& tables) {
            ConfigManager* shared = ConfigManager::Initial();
            // A full copy of the shared tables, so that other tests in the same run find them as
            // they were.
            const ConfigManager saved = *shared;
            *shared = tables;
            // The shared tables are overwritten right after this call, so the manager must keep
            // its own rows and not point into them.
            ItemManager::Init();
            *shared = saved;
        }
    };

    ConfigManager config;
    Items items;
};

TEST_F(ItemManagerTest, LookupsTakeTheFirstMatchingRowOrNothing) {
    ASSERT_NE(items.GetBuyCar(10002), nullptr);
    // Both rows of 10002 differ in price, 5000 and then 9, so the answer shows which row was
    // taken.
    EXPECT_EQ(items.GetBuyCar(10002)->price, 5000);
    EXPECT_EQ(items.GetBuyCar(99999), nullptr);

    ASSERT_NE(items.GetBuyCarPoint(10002), nullptr);
    // The second row for 10002 has all three points false, so a true here can only come from the
    // first.
    EXPECT_TRUE(items.GetBuyCarPoint(10002)->three);
    EXPECT_FALSE(items.GetBuyCarPoint(10002)->two);
    EXPECT_EQ(items.GetBuyCarPoint(99999), nullptr);

    EXPECT_EQ(items.GetWeight(10002), 5);
    // The weight is returned as a plain number, so an unknown id gives 0 where the row lookups
    // give null.
    EXPECT_EQ(items.GetWeight(99999), 0);
    EXPECT_EQ(items.GetCarAll(10001)->weight, 4);
    EXPECT_EQ(items.GetCarAll(3), nullptr);

    EXPECT_EQ(items.GetWeapon(50005)->specialAttributes.at(0).probability, 20);
    EXPECT_EQ(items.GetWeapon(70002), nullptr);   // support weapons live in their own table
    EXPECT_EQ(items.GetBuffWeapon(70002)->cd, 6.0f);
    EXPECT_EQ(items.GetBuffWeapon(50001), nullptr);
    EXPECT_EQ(items.GetBuff(1)->buffIcon, "icon_buff_Poison");
    EXPECT_EQ(items.GetBuff(24), nullptr);
    EXPECT_EQ(items.GetSecretStoren(70004)->videoPrice, 3);
    EXPECT_EQ(items.GetSecretStoren(50001), nullptr);
    EXPECT_EQ(items.GetWorldBoss(30006)->life, 80000);
    EXPECT_EQ(items.GetWorldBoss(30005), nullptr);
}

TEST_F(ItemManagerTest, UpgradeRowsMatchIdAndLevel) {
    struct Case {
        int weaponId;
        int level;
        int attack;   // -1: no row
    };
    // Both parts of the key must match: 50001 at level 2 is past its last row, 50002 has no level
    // 1, and 60001 is not in the table at all.
    const Case cases[] = {{50001, 0, 20}, {50001, 1, 24}, {50001, 2, -1}, {50002, 0, 22}, {50002, 1, -1}, {60001, 0, -1}};
    for (const Case& c : cases) {
        const WeaponUpgrade* row = items.GetWeaponUpgrade(c.weaponId, c.level);
        EXPECT_EQ(row != nullptr ? row->upgradeAttack : -1, c.attack) << c.weaponId << " level " << c.level;
    }
    EXPECT_FLOAT_EQ(items.GetBuffWeaponUpgrade(70002, 1)->buffUpgradeAttack, 12.5f);
    EXPECT_EQ(items.GetBuffWeaponUpgrade(70002, 2), nullptr);
    // 50001 at level 0 exists in the plain weapon upgrades, so a null here shows that the two
    // tables are not mixed.
    EXPECT_EQ(items.GetBuffWeaponUpgrade(50001, 0), nullptr);
}

TEST_F(ItemManagerTest, KeepsTheListsOfItsOwnLoad) {
    // A later reload of the tables (the purchase line) does not reach the lookups.
    config.ConfigCar.carAll[0].weight = 99;
    // Car 10001 was loaded with weight 4, and the 99 written above must not show.
    EXPECT_EQ(items.GetWeight(10001), 4);
}

TEST_F(ItemManagerTest, WeaponRegistryHoldsOneItemPerMountGroup) {
    FakeWeaponItem front(0);
    FakeWeaponItem roof(1);
    FakeWeaponItem rear(2);
    items.AddWeapon(&front);
    items.AddWeapon(&roof);
    items.AddWeapon(&rear);
    EXPECT_EQ(items.objs.size(), 3u);
    EXPECT_EQ(front.unselected + roof.unselected + rear.unselected, 0);

    // A special Rear weapon takes the Rear point from a plain Rear one, and back.
    FakeWeaponItem special(3);
    items.AddWeapon(&special);
    // Type 3 replaces type 2, so the old item is told once and the size stays at 3. The newcomer
    // goes to the end of the list.
    EXPECT_EQ(rear.unselected, 1);
    EXPECT_EQ(items.objs.size(), 3u);
    EXPECT_EQ(items.objs.back().Get(), &special);
    FakeWeaponItem rearAgain(2);
    items.AddWeapon(&rearAgain);
    EXPECT_EQ(special.unselected, 1);

    FakeWeaponItem otherFront(0);
    items.AddWeapon(&otherFront);
    EXPECT_EQ(front.unselected, 1);
    // Only the item of the same group is told; the others keep their place.
    EXPECT_EQ(roof.unselected, 0);
    EXPECT_EQ(items.objs.size(), 3u);

    items.ClearWeapon();
    EXPECT_TRUE(items.objs.empty());
}

TEST_F(ItemManagerTest, WeaponRegistrySkipsItemsThatAreGone) {
    // Same type as the later item, so the registry would have to deal with this entry when roof is
    // added. The dead entry is dropped and not called.
    auto gone = std::make_unique<FakeWeaponItem>(1);
    items.AddWeapon(gone.get());
    gone.reset();   // its screen closed
    FakeWeaponItem roof(1);
    items.AddWeapon(&roof);
    ASSERT_EQ(items.objs.size(), 1u);
    EXPECT_EQ(items.objs[0].Get(), &roof);
}

TEST_F(ItemManagerTest, CarRegistriesTellTheItemTheyReplace) {
    // With no car item registered the index is -1.
    EXPECT_EQ(items.GetIndex<FakeCarItem>(), -1);
    FakeCarItem first(0);
    FakeCarItem second(2);
    items.AddCarItem(&first);
    EXPECT_EQ(first.unselected, 0);
    items.AddCarItem(&second);
    EXPECT_EQ(first.unselected, 1);
    // The second item carries index 2 although it was the second one added.
    EXPECT_EQ(items.GetIndex<FakeCarItem>(), 2);

    // No showcase yet: a refresh does nothing.
    items.RefreshCar<FakeCarItem>(50001, 0);
    FakeCarItem showcase(0);
    items.AddCarNewItem(&showcase);
    items.RefreshCar<FakeCarItem>(70002, 2);
    // Only the second refresh is recorded, so the one made before there was a showcase is not kept
    // and replayed.
    EXPECT_EQ(showcase.shown, (std::vector<std::pair<int, int>>{{70002, 2}}));

    // No strip is registered yet, so this call has nothing to close. The count of 1 below comes
    // from the later call alone.
    items.CloseAffirm<FakeCarItem>();
    FakeCarItem strip(1);
    items.AddSelectCar(&strip);
    items.CloseAffirm<FakeCarItem>();
    EXPECT_EQ(strip.closed, 1);

    items.SetIsNewUnlock(true);
    items.SetSelerCarIndex(4);
    EXPECT_TRUE(items.GetIsNewUnlock());
    EXPECT_EQ(items.GetSelerCarIndex(), 4);
}

} // namespace
