/*
 * Exercises the parts of the player data that depend on time or on a chain of steps: tutorial
 * tasks, the daily quest, the mystery shop, the bonus round, car unlocks and the world boss. The
 * fixture starts the game in SetUp(), so tests begin with a first-run player from Player() and
 * move rt::Clock by hand instead of waiting. Tests that span a restart call Storage(), then
 * Relaunch() with the seconds spent closed, then StartUp(), and go on with the new pointer. Most
 * results are remaining seconds that stop at 0.
 */
#include "SaveFixture.h"
#include "game/save/DateTime.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class PlayerDataTimedTest : public savetest::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        // Each capture has to be ended by GetCapturedStderr(), since the test framework allows
        // only one stderr capture at a time and tests here start their own.
        testing::internal::CaptureStderr();   // the unreachable time server's line
        StartUp();
        testing::internal::GetCapturedStderr();
    }
};

TEST_F(PlayerDataTimedTest, TutorialTasksAndTheRedDot) {
    PlayerDataManager* player = Player();
    EXPECT_FALSE(player->DeterMindShowRedDot());

    // Four weapons do not complete the weapon task; five do, until the task screen has seen it.
    for (int id = 1; id <= 3; ++id) {
        player->AddWeapon(70000 + id, 0);
    }
    EXPECT_EQ(player->GetHoldWeapon().size(), 4u);
    EXPECT_FALSE(player->DeterMindShowRedDot());
    player->AddWeapon(70004, 0);
    EXPECT_TRUE(player->DeterMindShowRedDot());
    // Marks completed tasks as seen, which turns the red dot off without collecting the reward.
    player->PlayerCheckTask();
    EXPECT_TRUE(player->GetHasObtain()[0].playerHasCheck);
    EXPECT_FALSE(player->DeterMindShowRedDot());

    // Stage 4 completes slot 3; once its reward is collected it is no longer marked seen.
    player->data.gate.stage = 4;
    EXPECT_TRUE(player->DeterMindShowRedDot());
    player->MarkObtain(3);
    // Only slots 0 to 3 exist, so 4 and -1 must be ignored rather than write outside the vector.
    player->MarkObtain(4);
    player->MarkObtain(-1);
    EXPECT_FALSE(player->DeterMindShowRedDot());
    player->PlayerCheckTask();
    EXPECT_FALSE(player->GetHasObtain()[3].playerHasCheck);

    // The timed task: whole seconds left, 0 from under one second on.
    struct Case {
        double advance;
        long long left;
    };
    // Fractions are cut off, not rounded: at 64799.5 s half a second remains and the result is 0.
    // Past the end it stays 0 instead of going negative.
    const Case cases[] = {{0.0, 64800}, {64799.0, 1}, {64799.5, 0}, {64800.0, 0}, {90000.0, 0}};
    const double start = rt::Clock::UtcNowSeconds();
    for (const Case& c : cases) {
        // Set() from a fixed start keeps the cases independent; Advance() would add them up. The
        // last case leaves the clock at 90000 s, so the timed task is complete for the checks
        // after the loop.
        rt::Clock::Set(start + c.advance);
        EXPECT_EQ(player->CompareCurrentTimeWithLimitTime(), c.left) << c.advance;
    }
    EXPECT_TRUE(player->DeterMindShowRedDot());
    player->PlayerCheckTask();
    EXPECT_TRUE(player->GetHasObtain()[1].playerHasCheck);
    EXPECT_EQ(player->GetUnlockCondition().getCoinsWeaponNumRequire, 6);
}

TEST_F(PlayerDataTimedTest, DailyQuestCountsOnPast30) {
    PlayerDataManager* player = Player();
    // Stops one short of the goal, so the next call is the 30th and must be the one that completes
    // the quest.
    for (int i = 0; i < 29; ++i) {
        player->AddMissionCount();
    }
    EXPECT_FALSE(player->mission.isComplete);
    player->AddMissionCount();
    EXPECT_TRUE(player->mission.isComplete);
    player->AddMissionCount();
    EXPECT_EQ(player->GetMissionCount(), 31);
    player->SetDailyQuestAward(true);
    EXPECT_TRUE(player->GetDailyQuestAward());
    player->DailyQuestReset();
    EXPECT_EQ(player->GetMissionCount(), 0);
    EXPECT_FALSE(player->mission.isComplete || player->GetDailyQuestAward());
}

TEST_F(PlayerDataTimedTest, MysteryShopDraws) {
    PlayerDataManager* player = Player();
    struct Case {
        std::vector<MysteryShopAllId> stock;
        size_t offered;
        bool inStockOrder;
    };
    // With more than three in stock, three are drawn at random; with three or fewer, the whole
    // stock is offered in its own order. An empty stock gives an empty offer.
    const Case cases[] = {
        {{{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}}, 3, false},
        {{{1, 0}, {2, 1}, {3, 0}, {4, 1}}, 3, false},
        {{{8, 1}, {3, 0}, {5, 0}}, 3, true},
        {{{8, 1}, {3, 0}}, 2, true},
        {{}, 0, true},
    };
    for (const Case& c : cases) {
        player->mysteryShop.all = c.stock;
        // The draw is random, so one pass proves little; repeating it gives duplicates or a wrong
        // buy type a chance to show.
        for (int draw = 0; draw < 20; ++draw) {
            const std::vector<MysteryShopGoods> goods = player->GetMysteryShopGoods();
            ASSERT_EQ(goods.size(), c.offered);
            std::set<int> ids;
            for (size_t i = 0; i < goods.size(); ++i) {
                ids.insert(goods[i].id);
                EXPECT_FALSE(goods[i].isBuy);
                const auto entry = std::find_if(c.stock.begin(), c.stock.end(),
                                                [&](const MysteryShopAllId& e) { return e.id == goods[i].id; });
                ASSERT_NE(entry, c.stock.end());
                EXPECT_EQ(goods[i].buyType, entry->buyType);
                if (c.inStockOrder) {
                    EXPECT_EQ(goods[i].id, c.stock[i].id);
                }
            }
            EXPECT_EQ(ids.size(), c.offered) << "offered weapons are distinct";
        }
    }

    // "Either" entries: at most one of an offer comes out as videos, both kinds do occur.
    player->mysteryShop.all = {{1, 2}, {2, 2}, {3, 2}, {4, 7}};
    int videos = 0;
    for (int draw = 0; draw < 200; ++draw) {
        int inThisOffer = 0;
        for (const MysteryShopGoods& g : player->GetMysteryShopGoods()) {
            EXPECT_TRUE(g.buyType == 0 || g.buyType == 1);
            EXPECT_TRUE(g.id != 4 || g.buyType == 0);
            // A video offer has type 1 and the other kind 0, so the sum counts the videos in this
            // offer.
            inThisOffer += g.buyType;
        }
        EXPECT_LE(inThisOffer, 1);
        videos += inThisOffer;
    }
    EXPECT_GT(videos, 0);
    // With at most one video per offer, fewer than 200 in 200 draws means that some offers had
    // none.
    EXPECT_LT(videos, 200);
}

TEST_F(PlayerDataTimedTest, MysteryShopDayAndStock) {
    PlayerDataManager* player = Player();
    player->mysteryShop.all = {{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}};
    player->CommodityRefresh();
    const int first = player->GetGoods()[0].id;
    // Two calls for weapon 2 raise one entry to 2, and weapon 4 gets its own entry, so the list
    // has two entries. Asking for weapon 9, which has none, gives 0.
    player->SetDebri(2);
    player->SetDebri(2);
    player->SetDebri(4);
    EXPECT_EQ(player->GetWeaponDebri(2), 2);
    EXPECT_EQ(player->GetWeaponDebri(9), 0);
    // Buying takes the weapon out of the stock, from five to four, so later draws cannot offer it.
    // The current offer keeps its place and is only marked as bought.
    player->BuyDelete(first);
    EXPECT_EQ(player->mysteryShop.all.size(), 4u);
    EXPECT_TRUE(player->GetGoods()[0].isBuy);

    // The same shop day renews nothing; the next one renews the offer, the videos and the quest.
    player->AddMissionCount();
    const long long day = player->mysteryShop.data;
    rt::Clock::Advance(3600);
    player->MysteryShopRefresh();
    EXPECT_EQ(player->GetMissionCount(), 1);
    EXPECT_EQ(player->GetDebri().size(), 2u);
    rt::Clock::Advance(86400);
    player->MysteryShopRefresh();
    // The stored shop day moves on by exactly 86400 s although 25 hours have passed since the
    // offer was made, so it marks a day and not the moment of the refresh.
    EXPECT_EQ(player->mysteryShop.data, day + 86400);
    EXPECT_EQ(player->GetMissionCount(), 0);
    EXPECT_TRUE(player->GetDebri().empty());
    EXPECT_EQ(player->GetGoods().size(), 3u);

    // An empty stock: no offer, and from then on no renewal of the quest.
    player->mysteryShop.all.clear();
    player->CommodityRefresh();
    EXPECT_TRUE(player->GetGoods().empty());
    player->AddMissionCount();
    rt::Clock::Advance(3 * 86400);
    // With no stock the refresh leaves the stored day where it was, and the quest count stays 1
    // even after three more days.
    player->MysteryShopRefresh();
    EXPECT_EQ(player->GetMissionCount(), 1);
    EXPECT_EQ(player->mysteryShop.data, day + 86400);
}

TEST_F(PlayerDataTimedTest, BonusRoundCoolDownRunsWhileTheAppIsClosed) {
    struct Case {
        double closedFor;
        int left;
    };
    // The time spent closed is taken off the 300 s and the result stops at 0: 120 s closed leaves
    // 180, and 600 s leaves 0 rather than -300.
    const Case cases[] = {{600.0, 0}, {120.0, 180}, {300.0, 0}, {0.0, 300}};
    for (const Case& c : cases) {
        Player()->RefreshDay();
        Player()->SetResidueTime(300);
        // Only what is stored survives Relaunch(), so the cool-down has to be written first.
        Player()->Storage();
        Relaunch(c.closedFor);
        testing::internal::CaptureStderr();
        PlayerDataManager* player = StartUp();
        testing::internal::GetCapturedStderr();
        player->RefreshDay();
        EXPECT_EQ(player->GetResidueTime(), c.left) << c.closedFor;
    }
    // Counting down step by step, and a clock set back adds nothing.
    PlayerDataManager* player = Player();
    player->SetResidueTime(10);
    rt::Clock::Advance(4);
    player->RefreshDay();
    EXPECT_EQ(player->GetResidueTime(), 6);
    // The step back must also move the time that counting starts from. Otherwise the clock would
    // have to regain the whole hour before the 1 s advance below could bring 6 down to 5.
    rt::Clock::Advance(-3600);
    player->RefreshDay();
    EXPECT_EQ(player->GetResidueTime(), 6);
    rt::Clock::Advance(1);
    player->RefreshDay();
    EXPECT_EQ(player->GetResidueTime(), 5);
}

TEST_F(PlayerDataTimedTest, BonusRoundLengthAndReward) {
    PlayerDataManager* player = Player();
    player->interestData.number = 45;
    // The stored 45 counts only when no cool-down is left; with 300 s still running the length is
    // 30.
    player->SetResidueTime(0);
    EXPECT_EQ(player->GetInterestNumber(), 45);
    player->SetResidueTime(300);
    EXPECT_EQ(player->GetInterestNumber(), 30);
    EXPECT_EQ(player->GetInterestEnum(), InterestEnum::Money);
    player->ChangeActivityInterest();
    EXPECT_EQ(player->GetInterestEnum(), InterestEnum::Strengthen);
    player->ChangeActivityInterest();
    EXPECT_EQ(player->GetInterestEnum(), InterestEnum::Money);
}

TEST_F(PlayerDataTimedTest, CarUnlockChain) {
    PlayerDataManager* player = Player();
    // A reference to the manager's own vector, so each new chain assigned below is what the
    // manager works on.
    auto& chain = player->unlockData.carUnlock;
    const auto openIds = [&] {
        std::vector<int> ids;
        for (const CarUnlock& task : chain) {
            if (task.openTask) {
                ids.push_back(task.taskId);
            }
        }
        return ids;
    };
    // The last value of a row is the id of the task that follows, and -1 ends the chain.
    chain = {CarUnlock{1, false, 10004, 2}, CarUnlock{2, false, 10005, 3}, CarUnlock{3, false, 10006, -1}};
    player->unlockData.isFinish = false;

    // Tasks whose car is owned are skipped.
    player->AddCar(10004);
    // Task 1 asks for car 10004, which is owned, so the search follows its link and opens task 2.
    player->GetNextCarUnlock(1);
    EXPECT_EQ(openIds(), std::vector<int>{2});
    EXPECT_EQ(player->GetCarUnlock()->carId, 10005);
    EXPECT_EQ(player->GetCarUnlock(10006)->taskId, 3);
    // The argument is a car id, not a task id: 10006 finds task 3, while 1 matches no car.
    EXPECT_EQ(player->GetCarUnlock(1), nullptr);

    // A task id no row has changes nothing.
    player->GetNextCarUnlock(99);
    EXPECT_EQ(openIds(), std::vector<int>{2});
    EXPECT_FALSE(player->GetCompletion());

    player->SetUnlockCount();
    player->SetUnlockCount();
    EXPECT_EQ(player->GetUnlockCount(), 2);
    player->AddCar(10005);
    // Moving on clears the progress count of the old task, then opens task 3 because car 10005 is
    // now owned.
    player->NextTask();
    EXPECT_EQ(player->GetUnlockCount(), 0);
    EXPECT_EQ(openIds(), std::vector<int>{3});

    // Every car owned: the chain finishes with no open task.
    player->AddCar(10006);
    player->GetNextCarUnlock();
    EXPECT_TRUE(openIds().empty());
    EXPECT_TRUE(player->GetCompletion());
    EXPECT_EQ(player->GetCarUnlock(), nullptr);

    // A chain that loops through owned cars ends too, instead of spinning for ever.
    chain = {CarUnlock{1, false, 10004, 2}, CarUnlock{2, false, 10005, 1}};
    player->unlockData.isFinish = false;
    testing::internal::CaptureStderr();
    player->GetNextCarUnlock(1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("loops"), std::string::npos);
    EXPECT_TRUE(player->GetCompletion());
}

TEST_F(PlayerDataTimedTest, WorldBossTimeline) {
    PlayerDataManager* player = Player();
    EXPECT_EQ(player->GetOpenWorldBoss(), 86362);
    EXPECT_EQ(player->GetDefeatWorldBoss(), 237600);
    // No time has passed since the start, so the countdown must leave the boss closed.
    player->WorldBossCountDown();
    EXPECT_FALSE(player->IsOpenWorldBoss());

    // 25 hours later, after a restart: open at load.
    player->Storage();
    // 25 h is 90000 s, past the 86362 s to the opening but short of the 237600 s to the end.
    Relaunch(25 * 3600);
    testing::internal::CaptureStderr();
    player = StartUp();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(player->IsOpenWorldBoss());
    EXPECT_FALSE(player->IsEndWorldBoss());
    EXPECT_EQ(player->GetOpenWorldBoss(), 0);

    // A lost attempt, then the app closed for 2 minutes: about 180 s are left.
    player->ChallengeTimeReset(300);
    player->Storage();
    Relaunch(120);
    testing::internal::CaptureStderr();
    player = StartUp();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(player->GetWorldCd(), 180);
    rt::Clock::Advance(30);
    player->WorldBossCountDown();
    EXPECT_EQ(player->GetWorldCd(), 150);
    player->ChallengeTimeReset(0);
    EXPECT_EQ(player->GetWorldCd(), 0);

    // 70 hours after the first run: over at load, and it stays over.
    player->Storage();
    // 25 h, 120 s closed and 30 s of play have already passed, so this brings the total to exactly
    // 70 h, or 252000 s, beyond the end at 237600 s.
    Relaunch(70 * 3600 - 25 * 3600 - 150);
    testing::internal::CaptureStderr();
    player = StartUp();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(player->IsEndWorldBoss());
    EXPECT_TRUE(player->IsOpenWorldBoss());
    EXPECT_EQ(player->GetDefeatWorldBoss(), 0);
    // Sets the clock to before the first run. The end is kept as a lasting state, so neither the
    // countdown nor the refresh may work it out again from the clock.
    rt::Clock::Advance(-80 * 3600);
    player->WorldBossCountDown();
    player->WorldBossRefresh();
    EXPECT_TRUE(player->IsEndWorldBoss());
}

} // namespace
