/*
 * Runs the defeat screen. Show rebuilds what depends on the current gate: the interstitial, the
 * opponent's name, the analytics event and a random hint. From there either Next records the loss
 * and advances the gate, or the restart button asks for a rewarded ad whose payout rebuilds the
 * same fight and grants the consolation. The left flag is shared by both ways out, so one opening
 * of the screen is left only once. Init must have filled the hint list before Show can pick from
 * it.
 */
#include "game/ui/UIFailView.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/data/ConfigManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageModel.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIFailView);

// ---- the rules --------------------------------------------------------------------------------

int UIFailView::ConsolationCoins(int stage) {
    // Stage 1 gives 2000 and stage 5 gives 4000, so the fixed amount continues from the last
    // growing stage without a jump.
    return stage < LastGrowingStage ? stage * 500 + 1500 : 4000;
}

int UIFailView::ConsolationMaterial(int stage) {
    // Stage 1 gives 100 and stage 5 gives 300, which is also the fixed amount from stage 6 on.
    return stage < LastGrowingStage ? stage * 50 + 50 : 300;
}

std::string UIFailView::Headline(const std::string& enemyName) {
    return "Opponent " + enemyName + " Beat you!";
}

bool UIFailView::WantsInterstitial(int group, int gateNumber) {
    // Group 2 is spared up to and including gate 4 and gets its first interstitial at gate 5;
    // other groups get one at any gate.
    return group != GroupWithoutEarlyAds || gateNumber > EarlyGates;
}

// ---- making the screen ------------------------------------------------------------------------

void UIFailView::Awake() {
    restartShow = ComponentAt<rt::Image>(Widget("FailPanel/RestartShow"));
    hint1 = ComponentAt<rt::Text>(Widget("FailPanel/Dynamic/FailHint/Hint_1"));
    hint2 = ComponentAt<rt::Text>(Widget("FailPanel/Dynamic/FailHint/Hint_2"));
    nextButton = ComponentAt<rt::Button>(Widget("FailPanel/Dynamic/First/NextBtn"));
    nextText = ComponentAt<rt::Text>(Widget("FailPanel/Dynamic/First/NextBtn/NextText"));
    restartButton = ComponentAt<rt::Button>(Widget("FailPanel/Dynamic/First/RestartBtn"));
    restartText = ComponentAt<rt::Text>(Widget("FailPanel/Dynamic/First/RestartBtn/RestartObj/RestartText"));
    tips = ComponentAt<rt::Text>(Widget("Tips/Text"));
}

const std::vector<std::string>& UIFailView::Hints() {
    static const std::vector<std::string> hints = {"Hint: Correct weapon can be a multiplier effect",
                                                   "Hint: Upgrading cars and weapons are vital",
                                                   "Hint: Rare cars and weapons are stronger than the normal one"};
    return hints;
}

std::string UIFailView::PickHint(const std::vector<std::string>& hints) {
    if (hints.empty()) {
        return {};
    }
    // The size itself is passed as the upper bound, so the index relies on Range leaving that
    // bound out.
    return hints[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(hints.size())))];
}

void UIFailView::Init() {
    introduce = Hints();
}

void UIFailView::Start() {
    if (rt::Button* b = nextButton.Get()) {
        b->onClick.AddListener(this, [this] { OnClickNextBtn(); });
    }
    if (rt::Button* b = restartButton.Get()) {
        b->onClick.AddListener(this, [this] { OnClickRestartBtn(); });
    }
    SetText(nextText, NextLabel);
    SetText(restartText, RestartLabel);
    if (rt::Image* image = restartShow.Get()) {
        image->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>("Divide/US", "tips_endplus"));
    }
}

// ---- every open -------------------------------------------------------------------------------

void UIFailView::Show() {
    UIBase::Show();
    // Opening the screen again makes both buttons work again after an earlier exit.
    left = false;
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (WantsInterstitial(player->GetTextJust(), player->GetNumber())) {
        SDKManager::Initial()->ShowFullAd();
    }
    // Start from a blank row so that a gate without a table entry does not keep the previous
    // gate's data.
    check = CheckPoin{};
    for (const CheckPoin& row : ConfigManager::Initial()->ConfigCheck.checkPoin) {
        if (row.id == player->GetNumber()) {
            check = row;
            break;
        }
    }
    // The literal text "null" in the table marks a row without a name of its own; the name then
    // comes from the fight.
    enemyName = check.name == "null" ? CombatManager::Initial()->GetName() : check.name;
    SetText(hint1, Headline(enemyName));
    SetText(hint2, SecondLine);
    if (!player->GetGate().seeBoos) {
        GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::GameFail, player->GetNumber()));
    }
    if (!introduce.empty()) {
        SetText(tips, PickHint(introduce));
    }
}

// ---- leaving ----------------------------------------------------------------------------------

void UIFailView::OnClickNextBtn() {
    if (left) {
        return;
    }
    // Set before any progress changes, so a second press cannot skip another gate, and an ad
    // payout arriving later is dropped.
    left = true;
    PlayerDataManager* player = PlayerDataManager::Initial();
    UIManager* ui = UIManager::Initial();
    player->AddMissionCount();
    AudioManager::Initial()->PlayBackground();
    UIStageModel::CheckIsFullChallenge();
    // Kept in a local because NextGate changes the current gate, while the mark below belongs to
    // the gate just lost.
    const int gateNumber = player->GetNumber();
    // True at gates 5, 10, 15 and so on. Clear comes before SetGateShow so that this gate's loss
    // is recorded after it.
    if (gateNumber % ClearMarkersEvery == 0) {
        player->Clear();
    }
    player->SetGateShow(gateNumber, GateType::Fall);
    player->NextGate(gateNumber + 1);
    player->Storage();
    // Read after NextGate, so this is the gate being entered: losing gate 2 arrives here with 3.
    const Gate& now = player->GetGate();
    if (now.gateNumber == GiftGate && !now.seeBoos) {
        player->AddWeapon(GiftWeapon, GiftWeaponType);
        player->SetWeaponShow(GiftWeapon);
        ui->UIOpenPanel(UIPanel::UIGuide);
    }
    ui->LeaveResult(UIPanel::UIFail, true);
    // This also sees the new number, so losing gate 4 brings up the rating screen, opened after
    // the result screen has been left.
    if (player->GetNumber() == RatingGate) {
        ui->UIOpenPanel(UIPanel::UIEvaluate);
    }
}

void UIFailView::OnClickRestartBtn() {
    if (left) {
        return;
    }
    // left stays false while the ad is requested, so without a payout both buttons still work. The
    // rest of the restart happens in ClickRestartBtn.
    SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &UIFailView::ClickRestartBtn));
}

void UIFailView::ResetFight() {
    UIManager* ui = UIManager::Initial();
    MessageManage* bus = MessageManage::Initial();
    // The order matters: go home, rebuild the fight, and only then announce the change, so
    // listeners respond after the rebuild call.
    ui->ReturnHome(UIPanel::UIFail);
    UIManager::RebuildFight();
    bus->Send(MessageEnum::gateOrStageChange);
}

void UIFailView::ClickRestartBtn() {
    // A late payout after the player has already gone on pays nothing.
    if (left) {
        return;
    }
    left = true;
    PlayerDataManager* player = PlayerDataManager::Initial();
    MessageManage* bus = MessageManage::Initial();
    UIManager* ui = UIManager::Initial();
    player->AddMissionCount();
    // "all_video" is counted by SDKManager for every paid ad.
    SDKManager::Initial()->SDKTime();
    GAManager::Initial()->GADesignEvent(GADotID::GameFailVideo);
    AudioManager::Initial()->PlayBackground();
    bus->Send(MessageEnum::UIStageMoveBack);
    // NextGate is not called on this path, so the rebuilt fight is for the gate that was lost.
    ResetFight();
    ui->UIOpenPanel(UIPanel::UIDisPlay);

    // The stage is that of the lost gate. On stage 3 the player gets 3 * 500 + 1500 = 3000 coins
    // and 3 * 50 + 50 = 200 material.
    const int stage = player->GetGate().stage;
    const int coins = ConsolationCoins(stage);
    const int material = ConsolationMaterial(stage);
    player->AddMoney(coins, CurrencyType::Money);
    player->AddMoney(material, CurrencyType::strongFossil);
    // A paid ad is kept even if the app is closed before the next save.
    player->Storage();
    // The amounts are handed over first, then the tip panel is opened, and the message that refers
    // to them goes out last.
    player->MessageSendDobbleRewardData(coins, material);
    ui->UIOpenPanel(UIPanel::UIMessageTips);
    bus->Send(MessageEnum::CoinAndMatTipMessage);
    if (player->GetNumber() == RatingGate) {
        ui->UIOpenPanel(UIPanel::UIEvaluate);
    }
}
