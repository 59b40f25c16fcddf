/*
 * Checks the saved player record behind PlayerDataManager: balances, cars and their weapons,
 * upgrades and fragments, reveal flags, settings, and the payload slots that message receivers
 * read. The tests take the manager from the fixture's Player(), put it into a start state either
 * by calls or by writing its data and show members directly, then compare the getters with
 * worked-out values. Where an operation also announces itself, a MessageSpy counts the sends, so
 * it has to listen before the call being tested. Repeated and unknown ids are mixed in to fix what
 * must not change.
 */
#include "SaveFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class PlayerDataWalletTest : public savetest::SaveFixture {};

TEST_F(PlayerDataWalletTest, MoneyAndMaterialStayWithinTheirLimits) {
    // One addition: start + amount must read back as end. Money is held to 0..99999999 and
    // strongFossil to 0..999999, so 99999990 + 50 ends at 99999999 and 10 - 30 ends at 0. The
    // INT_MAX row would overflow a plain int sum, since 10 + INT_MAX does not fit.
    struct Case {
        CurrencyType type;
        int start;
        int amount;
        int end;
    };
    const Case cases[] = {
        {CurrencyType::Money, 99999999 - 9, 50, 99999999},
        {CurrencyType::Money, 10, INT_MAX, 99999999},
        {CurrencyType::Money, 10, -30, 0},
        {CurrencyType::Money, 10, INT_MIN, 0},
        {CurrencyType::Money, 10, 5, 15},
        {CurrencyType::strongFossil, 999999 - 1, 2, 999999},
        {CurrencyType::strongFossil, 5, -2, 3},
    };
    for (const Case& c : cases) {
        PlayerDataManager* player = Player();
        // Both balances are zeroed so that nothing but the one named by the case holds a start
        // value.
        player->data.money = 0;
        player->data.strongFossil = 0;
        (c.type == CurrencyType::Money ? player->data.money : player->data.strongFossil) = c.start;
        savetest::MessageSpy money;
        money.Listen(MessageEnum::MoneyChange);
        savetest::MessageSpy material;
        material.Listen(MessageEnum::StrongChange);

        player->AddMoney(c.amount, c.type);
        EXPECT_EQ(player->GetRealMoney(c.type), c.end) << c.start << " + " << c.amount;
        EXPECT_EQ(player->GetMoney(c.type), std::to_string(c.end));
        // A clamped addition still sends its message exactly once, and the other currency's
        // message stays silent.
        EXPECT_EQ(money.count, c.type == CurrencyType::Money ? 1 : 0);
        EXPECT_EQ(material.count, c.type == CurrencyType::strongFossil ? 1 : 0);
        // Runs before this pass's two spies go out of scope; the next pass registers new ones.
        MessageManage::Initial()->Clear();
    }
}

TEST_F(PlayerDataWalletTest, SubtractOnlyWhatIsThere) {
    PlayerDataManager* player = Player();
    player->AddMoney(99999999 - 9, CurrencyType::Money);
    player->AddMoney(50, CurrencyType::Money);
    savetest::MessageSpy money;
    money.Listen(MessageEnum::MoneyChange);
    // One more than the balance is refused as a whole: no partial payment and no message. Paying
    // the exact balance, as below, is allowed and leaves zero.
    EXPECT_FALSE(player->SubtractMoney(100000000, CurrencyType::Money));
    EXPECT_EQ(money.count, 0);
    EXPECT_EQ(player->GetRealMoney(CurrencyType::Money), 99999999);
    EXPECT_TRUE(player->SubtractMoney(99999999, CurrencyType::Money));
    EXPECT_EQ(money.count, 1);
    EXPECT_EQ(player->GetMoney(CurrencyType::Money), "0");

    // A currency value that is neither changes nothing and sends nothing.
    const auto other = static_cast<CurrencyType>(7);
    player->AddMoney(10, other);
    // Any balance could cover zero, so the false result comes from the currency type and not from
    // a lack of funds.
    EXPECT_FALSE(player->SubtractMoney(0, other));
    EXPECT_EQ(player->GetMoney(other), "0");
    EXPECT_EQ(money.count, 1);
}

TEST_F(PlayerDataWalletTest, CarsAndFittedWeapons) {
    PlayerDataManager* player = Player();
    player->CarEquipWeapon(10001, 0, 50001);   // not owned: nothing
    EXPECT_FALSE(player->GetCarExist(10001));

    player->AddCar(10001, 0, 50001);
    player->AddCar(10001);
    player->CarEquipWeapon(10001, 0, 50002);   // same type: replaced
    player->CarEquipWeapon(10001, 2, 50003);
    // The repeated AddCar makes no second entry. Weapons are kept one per type: 50002 takes the
    // place of 50001 at type 0, while type 2 is appended, which gives two.
    ASSERT_EQ(player->GetHoldCar().size(), 1u);
    const PlayerHoldCar* car = player->GetCarAll(10001);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->weapons.size(), 2u);
    EXPECT_EQ(car->weapons[0].weaponId, 50002);
    EXPECT_EQ(car->weapons[1].weaponType, 2);

    player->SetSelectCar(10002);   // not checked against ownership
    // GetCarWeapon answers for the selected car, so 50002 is not found until 10001 is selected
    // again.
    EXPECT_FALSE(player->GetCarWeapon(50002));
    player->SetSelectCar(10001);
    EXPECT_TRUE(player->GetCarWeapon(50002));
    EXPECT_FALSE(player->GetCarWeapon(50001));
    EXPECT_EQ(player->GetCarAll(99), nullptr);
}

TEST_F(PlayerDataWalletTest, WeaponsAndFragments) {
    PlayerDataManager* player = Player();
    savetest::MessageSpy added;
    added.Listen(MessageEnum::AddWeapon);
    player->AddWeapon(50001, 1);
    player->AddWeapon(50001, 1);
    player->AddWeapon(50002, 0);
    // Three calls give two entries and two messages, because the repeat of 50001 neither adds nor
    // announces anything.
    EXPECT_EQ(player->GetHoldWeapon().size(), 2u);
    EXPECT_EQ(added.count, 2);

    player->SetWeaponReinforce(50001);
    player->SetWeaponReinforce(50001);
    player->SetWeaponReinforce(50002);
    player->SetWeaponReinforce(99);
    // Each call raises by one from zero: 50001 reaches 2 and 50002 reaches 1, for a total of 3.
    // The unknown id 99 adds nothing and reads as level 0.
    EXPECT_EQ(player->GetWeaponReinforce(50001), 2);
    EXPECT_EQ(player->GetWeaponReinforce(99), 0);
    EXPECT_EQ(player->TotalWeaponLevel(), 3);
    EXPECT_EQ(player->GetSpecificHoldWeapon(99), nullptr);

    player->AddCarDebri(10005, 3);
    player->AddCarDebri(10005, 2);
    player->AddCarDebri(10004, 1);
    player->AddWeaponDebri(50003, 4);
    // Fragments of the same id add up in one entry, 3 + 2 = 5; 10004 forms the second.
    EXPECT_EQ(player->GetPlayerCarDebri(10005), 5);
    EXPECT_EQ(player->GetCarDebri().size(), 2u);
    player->RemoveCarDebri(10005);   // the whole entry, not one fragment
    EXPECT_EQ(player->GetPlayerCarDebri(10005), 0);
    EXPECT_EQ(player->GetCarDebri().size(), 1u);
    player->RemoveWeaponDebri(50003);
    EXPECT_TRUE(player->GetWeaponDebri().empty());
}

TEST_F(PlayerDataWalletTest, RevealFlags) {
    PlayerDataManager* player = Player();
    // Ids are listed twice on purpose. SetCarShow reveals each entry with the id, whereas
    // SetWeaponShow reveals just the first one still hidden, so two weapon entries take two calls.
    player->show.carShow = {carShow{10001, false}, carShow{10002, false}, carShow{10001, false}};
    player->show.weaponShow = {WeaponShow{50001, false, 0}, WeaponShow{50001, false, 0}};
    player->SetCarShow(10001);
    EXPECT_TRUE(player->show.carShow[0].reveal && player->show.carShow[2].reveal);
    EXPECT_FALSE(player->show.carShow[1].reveal);
    player->SetWeaponShow(50001);
    EXPECT_TRUE(player->show.weaponShow[0].reveal);
    EXPECT_FALSE(player->show.weaponShow[1].reveal);
    player->SetWeaponShow(50001);
    EXPECT_TRUE(player->show.weaponShow[1].reveal);
    EXPECT_EQ(player->GetWeaponShow(7), nullptr);

    savetest::MessageSpy found;
    found.Listen(MessageEnum::FoundNewCar);
    player->UnlockCar(10002);
    player->UnlockCar(10002);
    player->UnlockCar(424242);
    // Only the first unlock counts: the repeat is already revealed and 424242 is not in the list.
    EXPECT_EQ(found.count, 1);
    EXPECT_TRUE(player->GetcarShow(10002)->reveal);
    ASSERT_NE(player->MessageGetFragmentData(), nullptr);
    EXPECT_EQ(player->MessageGetFragmentData()->iconName, "10002");
}

TEST_F(PlayerDataWalletTest, SettingsAndPayloadSlots) {
    PlayerDataManager* player = Player();
    EXPECT_FALSE(player->GetName().has_value());
    player->SetName("");
    // An empty name is a set name, distinct from having none at all.
    EXPECT_EQ(player->GetName(), std::optional<std::string>(""));
    player->SetGameAudio(true, AudioType::Music);
    player->SetGameAudio(true, static_cast<AudioType>(9));
    EXPECT_TRUE(player->GetGameAudio().isMusic);
    EXPECT_FALSE(player->GetGameAudio().isSound);
    player->data.property = {PlayerProperty{1, 0}, PlayerProperty{4, 2}};
    player->SetProperty(4, 1);
    player->SetProperty(3, 1);
    // SetProperty adds to the level, 2 + 1 = 3, and creates no entry for the absent type 3.
    EXPECT_EQ(player->GetProperty()[1].propertylevel, 3);
    EXPECT_EQ(player->GetProperty().size(), 2u);
    player->BuyAdv();
    EXPECT_TRUE(player->GetAdv());

    EXPECT_EQ(player->MessageGetText(), nullptr);
    player->MessageSendText("hello");
    // Used below only as an address to compare, because the next send puts another record in the
    // slot.
    const NormalText* first = player->MessageGetText();
    player->MessageSendText("again");
    EXPECT_EQ(player->MessageGetText()->context, "again");
    EXPECT_NE(player->MessageGetText(), first);   // a write replaces the record
    player->MessageSendDataGoldMat(50, 2);
    EXPECT_EQ(player->MessageGetDataGoldMat()->imageType, 2);
    player->MessageSendDobbleRewardData(10, 20);
    EXPECT_EQ(player->MessageGetDobbleRewardData()->matValue, 20);
    // Despite the Get in its name this call fills the slot: the id becomes both the icon name and
    // awardId, and the second argument becomes awardType.
    player->MessageGetFragmentWeaponData(50003, 7);
    EXPECT_EQ(player->MessageGetFragmentData()->iconName, "50003");
    EXPECT_EQ(player->MessageGetFragmentData()->awardId, 50003);
    EXPECT_EQ(player->MessageGetFragmentData()->awardType, 7);
    player->MessageSendFragMentData("car");
    // The id 50003 from the previous write does not linger when the new one gives only a name.
    EXPECT_EQ(player->MessageGetFragmentData()->awardId, 0);
    player->MessageSendDataWeaponCarBuff("text", "icon", 3);
    EXPECT_EQ(player->weaponCarBuffData->imageName, "icon");
}

} // namespace
