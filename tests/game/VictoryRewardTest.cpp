/*
 * Checks what winning a gate pays and how the victory screen carries it out. The VictoryRules
 * tests call the view's static payment and interstitial functions with plain numbers; the
 * VictoryScreen tests open the panel, press its buttons and read the changes in the player's data.
 * Gate, upgrade level and table edits are made before the panel is opened, since they decide what
 * it shows and pays. Amounts are mostly compared with a balance read beforehand.
 */
#include "ResultScreenFixture.h"

#include "game/app/MessageManage.h"
#include "game/ui/UIVictoryView.h"

#include <gtest/gtest.h>

namespace {

using resulttest::ResultScreenFixture;

constexpr const char* kContinue = "VictoryPanel/Dynamic/ContinueBtn";
constexpr const char* kAdButton = "VictoryPanel/Static/getReward_Btn";
constexpr const char* kAmount = "VictoryPanel/Static/VictoryHint/Hint_2/AwardMoney";

TEST(VictoryRules, PaymentsByCurrencyAndRound) {
    struct Case {
        int awardID, reward, earnings, continuePay, adPay;
    };
    // Earnings is a percentage: 200 at 120 is 240, and the ad pays 2400. For 101 at 110 the share
    // is 111.1, cut to 111, so the ad pays 1110 and not 1111.
    const Case gates[] = {
        {0, 200, 120, 240, 2400},   // coins: the Earnings share, the ad ten times it
        {0, 86, 100, 86, 860},
        {0, 101, 110, 111, 1110},   // the share is truncated before the tenfold
        {1, 20, 150, 20, 20},       // material ignores Earnings and the ad
        {5, 200, 120, 0, 0},        // an unknown currency pays nothing
    };
    for (const Case& c : gates) {
        EXPECT_EQ(UIVictoryView::ContinuePay(c.awardID, c.reward, c.earnings), c.continuePay) << c.reward;
        EXPECT_EQ(UIVictoryView::AdPay(c.awardID, c.reward, c.earnings), c.adPay) << c.reward;
    }
    struct Round {
        int interest, picked, earnings, shown, paid;
    };
    // The coin figures fit 1000 plus 10 for each pick, with Earnings raising only the picks' part:
    // 70 at 150 % is 105, hence 1105 paid while 1070 is shown. The last row fits 50 plus 1 a pick
    // and ignores Earnings.
    const Round rounds[] = {
        {0, 7, 100, 1070, 1070},
        {0, 7, 150, 1070, 1105},
        {1, 7, 150, 57, 57},
    };
    for (const Round& r : rounds) {
        EXPECT_EQ(UIVictoryView::BonusShown(r.interest, r.picked), r.shown);
        EXPECT_EQ(UIVictoryView::BonusPay(r.interest, r.picked, r.earnings), r.paid);
    }
}

TEST(VictoryRules, GroupTwoSkipsInterstitialsOnTheFirstFourGates) {
    EXPECT_FALSE(UIVictoryView::WantsInterstitial(false, 2, 3));
    EXPECT_FALSE(UIVictoryView::WantsInterstitial(false, 2, 4));
    EXPECT_TRUE(UIVictoryView::WantsInterstitial(false, 2, 5));
    // A true first argument overrides the gate limit that refuses the same group and gate above.
    EXPECT_TRUE(UIVictoryView::WantsInterstitial(true, 2, 3));
    EXPECT_TRUE(UIVictoryView::WantsInterstitial(false, 1, 1));
}

// Adds nothing to the fixture but a suite name; googletest does not let TEST and TEST_F share one.
class VictoryScreen : public ResultScreenFixture {};

TEST_F(VictoryScreen, CoinGateShowsTheAwardAndContinuePaysTheEarningsShare) {
    Row(1)->award = 200;
    SetLevel(4, 2);   // Earnings 120 %
    AtGate(1, 1);
    const int before = Money();
    Open<UIVictoryView>(UIPanel::UIVictory);
    // The label shows the table's award, not the 240 that Continue pays after the Earnings share.
    EXPECT_EQ(TextUnder(kAmount), "200");
    EXPECT_TRUE(ShownUnder(kAdButton));
    EXPECT_FALSE(ShownUnder("VictoryPanel/Static/BonusArt"));
    EXPECT_TRUE(ShownUnder(kContinue));
    EXPECT_EQ(TextUnder(kContinue + std::string("/Text")), "Tap to continue");
    const int missions = Player()->GetMissionCount();
    const int unlocks = Player()->GetUnlockCount();
    // A single press pays, marks the gate as won, moves to the next one and raises both counters.
    PressUnder(kContinue);
    EXPECT_EQ(Money(), before + 240);
    EXPECT_EQ(PlayerGate().gateNumber, 2);
    EXPECT_EQ(Mark(0), static_cast<int>(GateType::Victory));
    EXPECT_EQ(Player()->GetMissionCount(), missions + 1);
    EXPECT_EQ(Player()->GetUnlockCount(), unlocks + 1);
    // A second press of the same opening pays nothing more.
    PressUnder(kContinue);
    EXPECT_EQ(Money(), before + 240);
}

TEST_F(VictoryScreen, TheAdPaysTenTimesAndReplacesContinue) {
    Row(1)->award = 200;
    SetLevel(4, 2);
    AtGate(1, 1);
    const int before = Money();
    auto* view = Open<UIVictoryView>(UIPanel::UIVictory);
    // Calls the reward callback directly, with no ad service started. It pays 240 times ten and
    // already moves to gate 2.
    view->GetRewardNormalCallBack();
    EXPECT_EQ(Money(), before + 2400);
    ASSERT_NE(Player()->MessageGetDataGoldMat(), nullptr);
    EXPECT_EQ(Player()->MessageGetDataGoldMat()->value, 2400);
    EXPECT_EQ(PlayerGate().gateNumber, 2);
    // Leaving after the ad must neither add the ordinary 240 nor skip a gate.
    view->GotoNextStage();
    EXPECT_EQ(Money(), before + 2400);
    EXPECT_EQ(PlayerGate().gateNumber, 2);
}

TEST_F(VictoryScreen, TheAdButtonPaysOnceTheVideoIsWatched) {
    // Unlike the test above, this one goes through the button and the ad itself, so the ads must
    // be running before the press.
    StartAds();
    Row(1)->award = 200;
    SetLevel(4, 2);
    AtGate(1, 1);
    const int before = Money();
    Open<UIVictoryView>(UIPanel::UIVictory);
    PressUnder(kAdButton);
    WatchToTheEnd();
    EXPECT_EQ(Money(), before + 2400);
    EXPECT_EQ(Sent("all_video"), 1);
    EXPECT_EQ(Sent("zorvik_game_win_video"), 1);
    EXPECT_EQ(PlayerGate().gateNumber, 2);
}

TEST_F(VictoryScreen, MaterialGateHasNoOfferAndClearsTheRowItEnds) {
    AtGate(1, 10);   // "Ore Hauler": 55 material
    // Fills the four earlier markers of the row, so that their clearing can be seen.
    for (int slot = 0; slot < 4; ++slot) PlayerGate().show[static_cast<size_t>(slot)].gate = 1;
    // Raises Earnings on purpose: the material paid must still be exactly 55.
    SetLevel(4, 4);
    const int material = Material();
    const int money = Money();
    Open<UIVictoryView>(UIPanel::UIVictory);
    EXPECT_FALSE(ShownUnder(kAdButton));
    EXPECT_EQ(TextUnder(kAmount), "55");
    PressUnder(kContinue);
    EXPECT_EQ(Material(), material + 55);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(PlayerGate().gateNumber, 11);
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(Mark(slot), 0) << slot;
    // The win is marked after the clearing, so it survives. Five markers to a row fits the slots
    // seen here: gate 1 uses slot 0 and gate 10 uses (10 - 1) % 5 = 4.
    EXPECT_EQ(Mark(4), static_cast<int>(GateType::Victory));
}

TEST_F(VictoryScreen, BossGateMovesToTheNextStageAndClearsTheMarkers) {
    AtGate(1, 15);
    Player()->AddWeapon(50002, 0);   // the boss's prize, already held: no notice to wait for
    PlayerGate().show[0].gate = 1;
    Open<UIVictoryView>(UIPanel::UIVictory);
    EXPECT_FALSE(ShownUnder(kAdButton));
    PressUnder(kContinue);
    EXPECT_EQ(PlayerGate().stage, 2);
    // Gate numbers run on across stages: 15 ends stage 1 and 16 opens stage 2.
    EXPECT_EQ(PlayerGate().gateNumber, 16);
    EXPECT_EQ(Mark(0), 0);
}

TEST_F(VictoryScreen, TheLastGateClearsTheGameAndTellsOnlyTheFirstTime) {
    const int last = static_cast<int>(ConfigManager::Initial()->ConfigCheck.checkPoin.size());
    Player()->AddWeapon(60007, 1);   // the last boss's prize, already held
    AtGate(8, last);
    Open<UIVictoryView>(UIPanel::UIVictory);
    PressUnder(kContinue);
    EXPECT_TRUE(PlayerGate().gameClear);
    EXPECT_TRUE(PlayerGate().seeBoos);
    EXPECT_EQ(PlayerGate().stage, 8);
    // With 15 gates a stage this is 106, the first gate of stage 8, so a cleared game sends the
    // player back to the start of the last stage.
    EXPECT_EQ(PlayerGate().gateNumber, 8 * 15 - 14);
    ASSERT_NE(Player()->MessageGetText(), nullptr);
    EXPECT_EQ(Player()->MessageGetText()->context, "Please waiting for next Version");

    // Drops the first message, so that a second one would show up in the check below.
    Player()->conText.reset();
    AtGate(8, last);
    Open<UIVictoryView>(UIPanel::UIVictory);
    PressUnder(kContinue);
    EXPECT_EQ(PlayerGate().gateNumber, 8 * 15 - 14);
    EXPECT_EQ(Player()->MessageGetText(), nullptr);
}

TEST_F(VictoryScreen, OneFragmentPerStageWaitingForTheNotice) {
    AtGate(2, 23);   // a fragment of car 10004
    Open<UIVictoryView>(UIPanel::UIVictory);
    // The pointer is used again after the second opening below, which relies on the panel being
    // the same object each time.
    auto* view = dynamic_cast<UIVictoryView*>(screen);
    EXPECT_TRUE(view->WaitingForNotice());
    EXPECT_FALSE(ShownUnder(kContinue));
    // The fragment is granted on opening, before the notice is confirmed or any button pressed.
    EXPECT_EQ(Player()->GetPlayerCarDebri(10004), 1);
    EXPECT_TRUE(PlayerGate().getDebris);
    view->GotoNextStage();   // no leaving before the notice is closed
    EXPECT_EQ(PlayerGate().gateNumber, 23);
    // The confirmation is what brings both buttons back and lets the screen be left.
    MessageManage::Initial()->Send(MessageEnum::PlayerHasConfirmedTheFragment);
    EXPECT_TRUE(ShownUnder(kContinue));
    EXPECT_TRUE(ShownUnder(kAdButton));
    PressUnder(kContinue);
    EXPECT_EQ(PlayerGate().gateNumber, 24);

    // Another fragment gate in the same stage grants nothing.
    Row(24)->debris = 3;
    Open<UIVictoryView>(UIPanel::UIVictory);
    // The stage's getDebris flag is still set from gate 23, so there is no grant and no notice to
    // wait for.
    EXPECT_FALSE(view->WaitingForNotice());
    EXPECT_TRUE(ShownUnder(kContinue));
    EXPECT_EQ(Player()->GetPlayerCarDebri(10004), 1);
}

TEST_F(VictoryScreen, AHeldCarsFragmentIsSkippedAndAWeaponIsGranted) {
    Player()->AddCar(10004);
    AtGate(2, 23);
    Open<UIVictoryView>(UIPanel::UIVictory);
    EXPECT_TRUE(ShownUnder(kContinue));
    EXPECT_EQ(Player()->GetPlayerCarDebri(10004), 0);
    // A skipped fragment does not use up the stage's single grant.
    EXPECT_FALSE(PlayerGate().getDebris);

    AtGate(1, 15);   // the stage-1 boss: the weapon 50002
    PlayerGate().getDebris = false;
    Open<UIVictoryView>(UIPanel::UIVictory);
    EXPECT_TRUE(Player()->GetWeaponExist(50002));
    EXPECT_EQ(Sent("Unlock_weapon_50002"), 1);
}

TEST_F(VictoryScreen, GroupTwoAsksForInterstitialsFromGateFiveAndAfterEveryBonusRound) {
    // This is the group number that WantsInterstitial takes as its second argument.
    Player()->testToSdjust.toSdjust = 2;
    AtGate(1, 3);
    Open<UIVictoryView>(UIPanel::UIVictory);
    EXPECT_EQ(InterstitialAsks(), 0);
    AtGate(1, 5);
    Open<UIVictoryView>(UIPanel::UIVictory);
    EXPECT_EQ(InterstitialAsks(), 1);
    AtGate(1, 3);
    CombatManager::Initial()->SetIsActivity(true);
    Open<UIVictoryView>(UIPanel::UIVictory);
    // The asks add up over the three openings. Gate 3 asked for nothing the first time, so this
    // one comes from the bonus round alone.
    EXPECT_EQ(InterstitialAsks(), 2);
    // The combat manager is shared, so the bonus flag is cleared before another test can see it.
    CombatManager::Initial()->SetIsActivity(false);
}

TEST_F(VictoryScreen, BonusRoundShowsItsOwnSumAndLeavesTheGateAlone) {
    AtGate(1, 3);
    CombatManager* combat = CombatManager::Initial();
    combat->SetIsActivity(true);
    // Seven picks give the 1070 expected below, the same case as in the rules test.
    for (int i = 0; i < 7; ++i) combat->AddAward();
    Player()->interestData.interest = 0;
    SetLevel(4, 5);
    // Reads the level 5 Earnings percentage from the table, so the expected payment follows the
    // data. If no row matches it is 0.
    const int upgrade = [] {
        for (const Property& p : ConfigManager::Initial()->ConfigUpgrade.property)
            if (p.propertyType == 4 && p.level == 5) return p.upgradeValue;
        return 0;
    }();
    const int before = Money();
    Open<UIVictoryView>(UIPanel::UIVictory);
    EXPECT_EQ(TextUnder(kAmount), "1070");
    EXPECT_FALSE(ShownUnder(kAdButton));
    EXPECT_TRUE(ShownUnder("VictoryPanel/Static/BonusArt"));   // the pile fills the offer's place
    PressUnder(kContinue);
    // The shown sum leaves Earnings out, so the payment is worked out separately with the rule
    // tested above.
    EXPECT_EQ(Money(), before + UIVictoryView::BonusPay(0, 7, upgrade));
    EXPECT_EQ(PlayerGate().gateNumber, 3);
    EXPECT_EQ(Player()->GetResidueTime(), 300);
    EXPECT_EQ(Player()->GetInterestEnum(), InterestEnum::Strengthen);
    combat->SetIsActivity(false);
}

} // namespace
