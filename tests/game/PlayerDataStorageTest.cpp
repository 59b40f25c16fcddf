/*
 * Exercises the life of the stored records: first-run values, loading and merging with the config
 * tables, writing back, recovery from unreadable text and the reset on a new day. The usual path
 * is to put records or raw text into rt::Prefs, call StartUp() to load them, then compare the
 * manager's memory with what is stored. Anything that must exist before loading, such as saved
 * records, table edits or message listeners, has to be set up before StartUp(). Relaunch()
 * followed by a new StartUp() plays the part of closing and reopening the game.
 */
#include "SaveFixture.h"
#include "game/save/DateTime.h"

#include <gtest/gtest.h>

namespace {

using savetest::SaveFixture;

class PlayerDataStorageTest : public SaveFixture {};

TEST_F(PlayerDataStorageTest, FirstRunValues) {
    // The spy must listen before StartUp(), because the starter weapon is handed out, and its
    // message sent, during startup.
    savetest::MessageSpy addWeapon;
    addWeapon.Listen(MessageEnum::AddWeapon);
    testing::internal::CaptureStderr();   // the time server is unreachable: one line
    PlayerDataManager* player = StartUp();
    testing::internal::GetCapturedStderr();
    const PlayerData& data = player->data;

    EXPECT_EQ(data.money, 0);
    EXPECT_EQ(data.strongFossil, 0);
    EXPECT_FALSE(data.name.has_value());
    EXPECT_EQ(data.gate.stage, 1);
    EXPECT_EQ(data.gate.gateNumber, 1);
    EXPECT_EQ(data.gate.beyondStage, 1);
    EXPECT_EQ(data.gate.beyondGateNumber, 1);
    ASSERT_EQ(data.gate.show.size(), 5u);
    EXPECT_EQ(data.obtainReward.size(), 4u);
    EXPECT_TRUE(data.audio.isMusic && data.audio.isSound);
    EXPECT_TRUE(data.isAgain && data.isRestart);
    ASSERT_EQ(data.property.size(), 4u);
    // Property types count from 1 while the vector counts from 0, so slot 0 holds type 1 and slot
    // 3 holds type 4.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(data.property[static_cast<size_t>(i)].propertyType, i + 1);
        EXPECT_EQ(data.property[static_cast<size_t>(i)].propertylevel, 0);
    }
    ASSERT_EQ(data.playerGuide.size(), 2u);
    EXPECT_EQ(data.playerGuide[1].guiStage, 1);

    // The starter car (first car row with purchase 0) carries the starter weapon at its mount type.
    EXPECT_EQ(data.selectCar, 10001);
    ASSERT_EQ(data.holdCar.size(), 1u);
    ASSERT_EQ(data.holdCar[0].weapons.size(), 1u);
    EXPECT_EQ(data.holdCar[0].weapons[0].weaponType, 1);
    EXPECT_EQ(data.holdCar[0].weapons[0].weaponId, 50001);
    ASSERT_EQ(data.holdWeapon.size(), 1u);
    EXPECT_EQ(data.holdWeapon[0].weaponType, 1);
    EXPECT_EQ(addWeapon.count, 1);
    // What the player holds is revealed.
    EXPECT_TRUE(player->GetcarShow(10001)->reveal);
    EXPECT_TRUE(player->GetWeaponShow(50001)->reveal);

    // Without network the task window is 18 h from the device's local time.
    const long long nowTicks = DateTime::LocalNow().ticks;
    EXPECT_EQ(data.firstLogon.firstLogonTime, nowTicks + 64800LL * DateTime::TicksPerSecond);
    EXPECT_EQ(player->time._firstLogon.firstLogonTime, data.firstLogon.firstLogonTime);
    EXPECT_EQ(player->CompareCurrentTimeWithLimitTime(), 64800);
    EXPECT_EQ(data.resetTime.savedTime, DateTime::LocalNow().Date().ticks);

    EXPECT_TRUE(player->GetTextJust() == 1 || player->GetTextJust() == 2);
    EXPECT_EQ(player->interestData.number, 30);
    EXPECT_EQ(player->interestData.residueTime, 200);
    EXPECT_EQ(player->interestData.day, 20240310);
    EXPECT_EQ(player->worldBoss.hp, 2000);
    EXPECT_EQ(player->worldBoss.openBossRemainingTimeOn, 86362);
    EXPECT_EQ(player->worldBoss.defeatBoosRemainingTimeOn, 237600);
    EXPECT_TRUE(player->unlockData.isShake);
    EXPECT_TRUE(player->unlockData.carUnlock[0].openTask);   // car 10004 not owned: task 1 is open
    // The stock leaves out what the show table already reveals; three of four are offered.
    EXPECT_EQ(player->mysteryShop.all.size(), 4u);
    EXPECT_EQ(player->mysteryShop.goods.size(), 3u);
    EXPECT_FALSE(player->GetModifiedLine());

    // Every record was written at once, and the day check finds the day current.
    for (const char* key : PlayerDataManager::StoredKeys) {
        EXPECT_FALSE(rt::Prefs::GetString(key).empty()) << key;
    }
    // Raises a counter first, so that a wrong reset by the day check would show as 0 instead of 1.
    player->ChangeCoinRollTimes();
    player->CheckResetTheSaveTime();
    EXPECT_EQ(player->GetRollTimes().rollCoins, 1);
}

TEST_F(PlayerDataStorageTest, LoadedRecordsAreMergedWithTheTables) {
    struct Case {
        size_t savedRewards;
        int savedNumber;
        int loadedNumber;
    };
    // Rewards are padded or cut to four slots: 2 saved ones gain two uncollected slots, 6 lose the
    // last two. The number has a floor of 30: 12 and 0 load as 30, while 45 is kept.
    const Case cases[] = {{2, 12, 30}, {6, 45, 45}, {4, 30, 30}, {0, 0, 30}};
    for (const Case& c : cases) {
        // Starts each case from a fresh fixture. The test framework also calls SetUp() before the
        // body and TearDown() after it, so both have to tolerate being run twice in a row.
        SetUp();
        PlayerData saved;
        saved.money = 321;
        saved.gate.stage = 2;
        saved.obtainReward.assign(c.savedRewards, PlayerObtainNoobMissionReward{true, true});
        // Car 10003 and weapon 50003 are held here but saved as not revealed below, so their
        // reveal can only come from the rule for held items.
        saved.holdCar = {PlayerHoldCar{10003, {}}};
        saved.holdWeapon = {PlayerHoldWeapon{50003, 2, 4}};
        Put("PlayerData", saved);
        Interest interest;
        interest.number = c.savedNumber;
        Put("Interest", interest);
        // A save made before cars 10008 and 10009 and weapon 60001 were added to the table.
        ShowConfig show;
        show.carShow = {carShow{10001, true}, carShow{10002, true}, carShow{10003, false}, carShow{10004, false},
                        carShow{10005, false}};
        // These rows are not in id order, and the checks below find them by id, so a merge that
        // went by position would be caught.
        show.weaponShow = {WeaponShow{50002, true, 0}, WeaponShow{50001, false, 1}, WeaponShow{50003, false, 2}};
        Put("ShowData", show);
        // Has to be set before StartUp(), which takes the flags of missing rows from this table.
        // 10009 keeps its table flag and so shows the opposite result.
        ConfigManager::Initial()->ConfigShow.carShow[5].reveal = true;   // 10008: new, revealed in the table

        PlayerDataManager* player = StartUp();
        const auto& rewards = player->data.obtainReward;
        ASSERT_EQ(rewards.size(), 4u) << c.savedRewards;
        // Slots the save had keep their collected flag; slots added to reach four start
        // uncollected.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(rewards[i].hasGetReward, i < c.savedRewards) << c.savedRewards << " slot " << i;
        }
        EXPECT_EQ(player->interestData.number, c.loadedNumber);
        EXPECT_EQ(player->data.money, 321);

        // Saved rows keep their flags (10002 stays revealed although the table says not); new rows
        // come in with the table's flag; held items are revealed.
        ASSERT_EQ(player->show.carShow.size(), 7u);
        EXPECT_TRUE(player->GetcarShow(10002)->reveal);
        EXPECT_TRUE(player->GetcarShow(10008)->reveal);
        EXPECT_FALSE(player->GetcarShow(10009)->reveal);
        EXPECT_TRUE(player->GetcarShow(10003)->reveal);
        ASSERT_EQ(player->show.weaponShow.size(), 5u);
        EXPECT_TRUE(player->GetWeaponShow(50002)->reveal);
        EXPECT_TRUE(player->GetWeaponShow(50003)->reveal);
        EXPECT_FALSE(player->GetWeaponShow(60001)->reveal);
        EXPECT_EQ(player->GetWeaponShow(60001)->weaponType, 0);
        // The merged show record is written back; the player record waits for Storage().
        EXPECT_EQ(Get<ShowConfig>("ShowData").carShow.size(), 7u);
        EXPECT_EQ(Get<PlayerData>("PlayerData").obtainReward.size(), c.savedRewards);
        TearDown();
    }
}

TEST_F(PlayerDataStorageTest, LoadedGroupAndChainAreKept) {
    TextJust group;
    // A first run may pick group 1 or 2, so keeping 2 shows that a stored group is not drawn
    // again.
    group.toSdjust = 2;
    Put("TestToSdjust", group);
    CarUnlockData unlock;
    // Task 7 stands alone in the saved chain. If startup rebuilt or extended the chain from the
    // table, the size and the open task checked below would change.
    unlock.carUnlock = {CarUnlock{7, true, 10005, -1}};
    unlock.unlockCount = 2;
    Put("UnlockData", unlock);
    PlayerDataManager* player = StartUp();
    EXPECT_EQ(player->GetTextJust(), 2);
    ASSERT_EQ(player->unlockData.carUnlock.size(), 1u);   // new table rows are not merged in
    EXPECT_EQ(player->GetCarUnlock()->taskId, 7);
    EXPECT_EQ(player->GetUnlockCount(), 2);
    // A first run sets this flag to true, so false here shows that the loaded record was not
    // replaced by first-run values.
    EXPECT_FALSE(player->unlockData.isShake);
}

TEST_F(PlayerDataStorageTest, StorageWritesWhatIsInMemory) {
    PlayerDataManager* player = StartUp();
    player->AddMoney(1234, CurrencyType::Money);
    player->SetName("Rex");
    player->NextGate(2);
    testing::internal::CaptureStderr();   // the fixture's tables have no documents to reload
    player->SetModifiedLine();
    testing::internal::GetCapturedStderr();
    // The stored record still has the first-run money: the setters change memory only, and the
    // 1234 reaches the store with Storage().
    EXPECT_EQ(Get<PlayerData>("PlayerData").money, 0);
    player->Storage();

    // Ends the running game and moves the clock on by an hour, so the values checked next can only
    // come from the stored records.
    Relaunch(3600.0);
    player = StartUp();
    EXPECT_EQ(player->GetRealMoney(CurrencyType::Money), 1234);
    EXPECT_EQ(player->GetName(), std::optional<std::string>("Rex"));
    EXPECT_EQ(player->GetNumber(), 2);
    EXPECT_TRUE(player->GetModifiedLine());
    // The logon time stays that of the first start, although the second start happens 3600 s
    // later.
    EXPECT_EQ(player->worldBoss.logonTime, static_cast<long long>(savetest::StartUnix));
}

TEST_F(PlayerDataStorageTest, DamagedRecordStartsOverAndKeepsItsText) {
    PlayerData saved;
    saved.money = 777;
    saved.obtainReward.resize(4);
    Put("PlayerData", saved);
    DailyQuestMission quest;
    quest.count = 12;
    Put("DailyQuestMission", quest);
    // Well-formed JSON with one field of the wrong type. The valid 45 is not rescued: the record
    // is rejected as a whole and number starts at 30.
    const std::string damaged = R"({"number": 45, "residueTime": "soon"})";
    rt::Prefs::SetString("Interest", damaged);
    // The closing brace is missing, so this record already fails as JSON text, before its fields
    // matter.
    rt::Prefs::SetString("WorldBoss", "{\"hp\": 5");

    testing::internal::CaptureStderr();
    PlayerDataManager* player = StartUp();
    // The captured text is kept here because the log must name the record, and for a wrong type
    // also the field and the expected kind.
    const std::string log = testing::internal::GetCapturedStderr();

    EXPECT_NE(log.find("save: record \"Interest\" cannot be read (residueTime: expected an integer"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("\"WorldBoss\""), std::string::npos) << log;
    // The backup must equal the original text byte for byte, so that nothing of the player's data
    // is lost when the first-run values overwrite the record.
    EXPECT_EQ(rt::Prefs::GetString("Interest.damaged"), damaged);
    EXPECT_EQ(rt::Prefs::GetString("WorldBoss.damaged"), "{\"hp\": 5");
    // The damaged records start from their first-run values, and are stored as such.
    EXPECT_EQ(player->interestData.number, 30);
    EXPECT_EQ(player->interestData.residueTime, 200);
    EXPECT_EQ(Get<Interest>("Interest").residueTime, 200);
    EXPECT_EQ(player->worldBoss.hp, 2000);
    // Every other record loads normally.
    EXPECT_EQ(player->data.money, 777);
    EXPECT_EQ(player->GetMissionCount(), 12);

    // Damaged again later: the first backup is not overwritten.
    rt::Prefs::SetString("Interest", "nonsense");
    Relaunch();
    testing::internal::CaptureStderr();
    StartUp();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(rt::Prefs::GetString("Interest.damaged"), damaged);
    EXPECT_EQ(rt::Prefs::GetString("Interest.damaged.2"), "nonsense");
}

// Unlike unreadable text, this leaves no backup key behind. The shop record gets its first-run
// stock of four, while the player record next to it still loads its 55.
TEST_F(PlayerDataStorageTest, EmptyTextIsAFirstRunOfThatRecordOnly) {
    PlayerData saved;
    saved.money = 55;
    Put("PlayerData", saved);
    rt::Prefs::SetString("Mystery", "");
    PlayerDataManager* player = StartUp();
    EXPECT_EQ(player->data.money, 55);
    EXPECT_EQ(player->mysteryShop.all.size(), 4u);
    EXPECT_FALSE(rt::Prefs::HasKey("Mystery.damaged"));
}

TEST_F(PlayerDataStorageTest, DayChangeResetsTheDrawCounts) {
    struct Case {
        double advance;   // seconds from 12:00 local
        bool reset;
    };
    // The reset follows a change of the local date in either direction, not the hours gone by:
    // 11.9 h from noon is still the same day, while 12.5 h backwards lands at 23:30 the day
    // before.
    const Case cases[] = {
        {60.0, false},          // same day
        {11.9 * 3600, false},   // 23:54
        {12.0 * 3600, true},    // midnight
        {-12.5 * 3600, true},   // the clock set back to yesterday
        {30.0 * 86400, true},
    };
    for (const Case& c : cases) {
        SetUp();
        // The offset separates the local day from the UTC day. Local 12:00 is 15:00 UTC, so the
        // 11.9 h case is already the next day in UTC and would reset wrongly if UTC dates were
        // compared.
        rt::Clock::SetUtcOffset(-3 * 3600);   // local 09:00 at start
        rt::Clock::Advance(3 * 3600);         // local 12:00
        PlayerDataManager* player = StartUp();
        // Both counters go to 1 before the clock moves, so a reset shows as 0 and a kept day as 1.
        player->ChangeCoinRollTimes();
        player->ChangeMatRollTime();
        rt::Clock::Advance(c.advance);
        player->CheckResetTheSaveTime();
        EXPECT_EQ(player->GetRollTimes().rollCoins, c.reset ? 0 : 1) << c.advance;
        EXPECT_EQ(player->GetRollTimes().rollMat, c.reset ? 0 : 1) << c.advance;
        EXPECT_EQ(player->GetSaveTime(), DateTime::LocalNow().Date().ticks);
        // The saved day is held in two places, and the day check has to keep them equal.
        EXPECT_EQ(player->time._resetTime.savedTime, player->GetSaveTime());
        TearDown();
    }
}

} // namespace
