/*
 * Opens the ordinary and the boss defeat screens at a chosen gate and checks what each way out
 * does to the save. AtGate sets stage and gate, Open shows the screen, and a press or a direct
 * call takes one exit; the results are read from the player's gate, marks, money and weapons. Next
 * moves on and records the loss, while the advert exits pay or revive and leave the gate where it
 * was. State that the screen reads while opening, such as the test group or an owned weapon, has
 * to be set before Open.
 */
#include "ResultScreenFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/ui/UIBossFailModel.h"
#include "game/ui/UIBossFailView.h"
#include "game/ui/UIFailView.h"

#include <gtest/gtest.h>

namespace {

using resulttest::ResultScreenFixture;

// Used for the ordinary defeat screen only; the boss screen keeps its button under Panel/Btn.
constexpr const char* kNext = "FailPanel/Dynamic/First/NextBtn";

// Up to stage 5 the rows fit 1500 + 500 per stage for coins and 50 + 50 per stage for material:
// stage 2 gives 2500 and 150, stage 5 gives 4000 and 300. From there on the amounts stay level.
TEST(DefeatRules, ConsolationGrowsUntilStageSix) {
    struct Case {
        int stage, coins, material;
    };
    const Case cases[] = {{1, 2000, 100}, {2, 2500, 150}, {5, 4000, 300}, {6, 4000, 300}, {8, 4000, 300}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIFailView::ConsolationCoins(c.stage), c.coins) << c.stage;
        EXPECT_EQ(UIFailView::ConsolationMaterial(c.stage), c.material) << c.stage;
    }
    // The arguments are the test group and the gate: group 2 is spared on gate 3 but not on gate
    // 5, and group 1 is not spared.
    EXPECT_FALSE(UIFailView::WantsInterstitial(2, 3));
    EXPECT_TRUE(UIFailView::WantsInterstitial(2, 5));
    EXPECT_TRUE(UIFailView::WantsInterstitial(1, 3));
}

class DefeatScreen : public ResultScreenFixture {};

TEST_F(DefeatScreen, NextMovesOnAndMarksTheGateLost) {
    struct Case {
        int gate;
        int slot;
        bool clears;
    };
    // Marks run in rows of five, so gate 7 is slot 1 and gate 10 is slot 4, the last of its row.
    // Leaving the last one clears the row.
    const Case cases[] = {{7, 1, false}, {10, 4, true}};
    for (const Case& c : cases) {
        AtGate(1, c.gate);
        // Every mark starts at 1, so that a cleared slot (0) can be told from one left alone (1).
        for (GateShow& mark : PlayerGate().show) mark.gate = 1;
        Open<UIFailView>(UIPanel::UIFail);
        EXPECT_EQ(TextUnder("FailPanel/Dynamic/FailHint/Hint_2"), "Losing Winning Streak");
        EXPECT_EQ(TextUnder(kNext + std::string("/NextText")), "Next");
        // A prefix test, since the rest of the tip is not fixed.
        EXPECT_EQ(TextUnder("Tips/Text").rfind("Hint: ", 0), 0u);
        PressUnder(kNext);
        EXPECT_EQ(PlayerGate().gateNumber, c.gate + 1) << c.gate;
        EXPECT_EQ(Mark(c.slot), static_cast<int>(GateType::Fall)) << c.gate;
        // Looks at a slot other than the gate's own. After gate 10 it reads 0 while slot 4 still
        // holds the loss, so the new mark must outlive the clearing.
        EXPECT_EQ(Mark(c.slot == 0 ? 1 : 0), c.clears ? 0 : 1) << c.gate;
    }
}

TEST_F(DefeatScreen, AdConsolationPaysByStageAndReplaysTheGate) {
    struct Case {
        int stage, gate, coins, material;
    };
    const Case cases[] = {{2, 17, 2500, 150}, {6, 77, 4000, 300}};
    for (const Case& c : cases) {
        AtGate(c.stage, c.gate);
        // Read anew for each row, so that what an earlier row paid is not counted again.
        const int money = Money();
        const int material = Material();
        auto* view = Open<UIFailView>(UIPanel::UIFail);
        // Calls the handler directly, without the button and its video; the test after this one
        // goes through both.
        view->ClickRestartBtn();
        EXPECT_EQ(Money(), money + c.coins);
        EXPECT_EQ(Material(), material + c.material);
        EXPECT_EQ(PlayerGate().gateNumber, c.gate);
        ASSERT_NE(Player()->MessageGetDobbleRewardData(), nullptr);
        EXPECT_EQ(Player()->MessageGetDobbleRewardData()->coinValue, c.coins);
        view->OnClickNextBtn();   // the opening has ended: nothing more happens
        EXPECT_EQ(PlayerGate().gateNumber, c.gate);
    }
}

TEST_F(DefeatScreen, TheRestartButtonPaysOnceTheVideoIsWatched) {
    StartAds();
    AtGate(2, 17);
    const int money = Money();
    Open<UIFailView>(UIPanel::UIFail);
    PressUnder("FailPanel/Dynamic/First/RestartBtn");
    // The press alone only asks for the video. The coins and both events are expected once it has
    // been watched to its end.
    WatchToTheEnd();
    EXPECT_EQ(Money(), money + 2500);
    EXPECT_EQ(Sent("all_video"), 1);
    EXPECT_EQ(Sent("zorvik_game_fail_video"), 1);
    EXPECT_EQ(PlayerGate().gateNumber, 17);
}

TEST_F(DefeatScreen, LosingGateTwoGivesTheFirstWeapon) {
    AtGate(1, 2);
    // Shows that the weapon was not held before, so that the last check proves the defeat gave it.
    EXPECT_FALSE(Player()->GetWeaponExist(60001));
    Open<UIFailView>(UIPanel::UIFail);
    PressUnder(kNext);
    EXPECT_TRUE(Player()->GetWeaponExist(60001));
}

TEST_F(DefeatScreen, GroupTwoSeesNoInterstitialOnGateThree) {
    Player()->testToSdjust.toSdjust = 2;
    AtGate(1, 3);
    Open<UIFailView>(UIPanel::UIFail);
    EXPECT_EQ(InterstitialAsks(), 0);
    AtGate(1, 5);
    Open<UIFailView>(UIPanel::UIFail);
    // The count runs on through the test, so 1 here means that gate 3 added nothing and gate 5
    // asked once.
    EXPECT_EQ(InterstitialAsks(), 1);
}

TEST_F(DefeatScreen, BossNextMovesToTheNextStage) {
    AtGate(1, 15);
    // A mark left from the old row, which has to be gone once the next stage begins.
    PlayerGate().show[2].gate = 1;
    Open<UIBossFailView>(UIPanel::UIBossFail);
    PressUnder("Panel/Btn/NextBtn");
    EXPECT_EQ(PlayerGate().stage, 2);
    // Gate numbers run on across stages: stage 2 begins at 16, not at 1.
    EXPECT_EQ(PlayerGate().gateNumber, 16);
    EXPECT_EQ(Mark(2), 0);
    EXPECT_EQ(Sent("zorvik_game_fail_15"), 1);   // on leaving only
}

TEST_F(DefeatScreen, BossPrizeOrReborn) {
    AtGate(1, 15);
    // The screen reads its own copy of the gate table.
    for (CheckPoin& row : ModelManager::Initial()->GetT<UIBossFailModel>()->checkPoin) {
        if (row.id == 15) row.debris = 8;   // the weapon 60007
    }
    Open<UIBossFailView>(UIPanel::UIBossFail);
    EXPECT_EQ(TextUnder("Panel/Background/Text"), "Victory Reward");
    EXPECT_TRUE(ShownUnder("Panel/Background/Weapon"));
    EXPECT_FALSE(ShownUnder("Panel/Background/Reborn"));
    EXPECT_NE(TextUnder("Panel/Background/Weapon/WeaponAttack/Bg/PropertyText"), "");

    // Owning the prize changes what the screen offers, and it has to be opened again because the
    // choice is made while opening.
    Player()->AddWeapon(60007, 1);
    Open<UIBossFailView>(UIPanel::UIBossFail);
    EXPECT_EQ(TextUnder("Panel/Background/Text"), "Reborn");
    EXPECT_FALSE(ShownUnder("Panel/Background/Weapon"));
    EXPECT_TRUE(ShownUnder("Panel/Background/Reborn"));
}

TEST_F(DefeatScreen, ReviveByAdSendsReviveOnce) {
    hometest::MessageCount revives;
    MessageManage::Initial()->Logon(MessageEnum::Revive, &revives, &hometest::MessageCount::On);
    AtGate(1, 15);
    auto* view = Open<UIBossFailView>(UIPanel::UIBossFail);
    view->ADSRestart();
    // The second call stands for a repeated tap: it must not send another Revive.
    view->ADSRestart();
    EXPECT_EQ(revives.count, 1);
    EXPECT_TRUE(CombatManager::Initial()->GetBossAgain());
    EXPECT_EQ(PlayerGate().gateNumber, 15);
    // The counter is a local and the flag lives in the shared CombatManager, so both are undone
    // here before the next test.
    MessageManage::Initial()->Remove(MessageEnum::Revive, &revives, &hometest::MessageCount::On);
    CombatManager::Initial()->SetBossAgain(false);
}

} // namespace
