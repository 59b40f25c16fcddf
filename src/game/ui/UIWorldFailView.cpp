/*
 * Fills the lost-fight screen with the boss's remaining health and a hint, then handles the two
 * ways out. Both end in Continue(): its own button calls it directly, and ClickRestartBtn() calls
 * it after the rewarded ad has paid and the cool-down is reset. The mission count, the music and
 * the save therefore sit in one place. Show() clears the flag left and Continue() sets it, so one
 * opening is left at most once, however many taps or payouts arrive.
 */
#include "game/ui/UIWorldFailView.h"

#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIFailView.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWorldBossView.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIWorldFailView);

// ---- making the screen ------------------------------------------------------------------------

void UIWorldFailView::Awake() {
    const std::string d = "FailPanel/Dynamic/";
    lifebar = ComponentAt<rt::Image>(Widget(d + "FailHint/Hint_2/Lifebar"));
    showHP = ComponentAt<rt::Text>(Widget(d + "FailHint/Hint_2/ShowHP"));
    tips = ComponentAt<rt::Text>(Widget("Tips/Text"));
    restartButton = ComponentAt<rt::Button>(Widget(d + "First/RestartBtn"));
    restartText = ComponentAt<rt::Text>(Widget(d + "First/RestartBtn/RestartText"));
    continueButton = ComponentAt<rt::Button>(Widget(d + "First/ContinueBtn"));
    continueText = ComponentAt<rt::Text>(Widget(d + "First/ContinueBtn/Text"));
    hint1 = ComponentAt<rt::Text>(Widget(d + "FailHint/Hint_1"));
}

void UIWorldFailView::Init() {
    introduce = UIFailView::Hints();
}

void UIWorldFailView::Start() {
    if (rt::Button* b = restartButton.Get()) {
        b->onClick.AddListener(this, [this] { Restart(); });
    }
    if (rt::Button* b = continueButton.Get()) {
        b->onClick.AddListener(this, [this] { Continue(); });
    }
    SetText(hint1, Headline);
    SetText(continueText, ContinueLabel);
    SetText(restartText, RestartLabel);
}

// ---- every open -------------------------------------------------------------------------------

void UIWorldFailView::Show() {
    UIBase::Show();
    left = false;
    if (!introduce.empty()) {
        SetText(tips, UIFailView::PickHint(introduce));
    }
    const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(UIWorldBossView::WorldBossId);
    // A missing table row counts as life 0, the case in which the percentage reads 0, so the
    // screen still opens without a row.
    const int life = row != nullptr ? row->life : 0;
    const int hp = PlayerDataManager::Initial()->GetWorldBossHP();
    SetText(showHP, UIWorldBossView::HealthPercent(hp, life));
    if (rt::Image* bar = lifebar.Get()) {
        bar->SetFillAmount(UIWorldBossView::HealthShare(hp, life));
    }
    SDKManager::Initial()->ShowFullAd();
}

// ---- leaving ----------------------------------------------------------------------------------

void UIWorldFailView::Restart() {
    if (left) {
        return;
    }
    // The flag left stays false while the ad is requested, so Continue still works in the
    // meantime. That is why the payout handler has to test the flag again.
    SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &UIWorldFailView::ClickRestartBtn));
}

void UIWorldFailView::ClickRestartBtn() {
    // A late payout after the player has already gone on pays nothing.
    if (left) {
        return;
    }
    // Reset before Continue(), so that the Storage() call made there comes after the cool-down has
    // changed.
    PlayerDataManager::Initial()->ChallengeTimeReset(0);
    // "all_video" is counted by SDKManager for every paid ad.
    SDKManager::Initial()->SDKTime();
    GAManager::Initial()->GADesignEvent(GADotID::WorldBossVideo);
    Continue();
}

void UIWorldFailView::Continue() {
    if (left) {
        return;
    }
    // Set before the work below, so that a repeated call stops at the guard and the mission is
    // counted once per opening.
    left = true;
    PlayerDataManager* player = PlayerDataManager::Initial();
    UIManager* ui = UIManager::Initial();
    player->AddMissionCount();
    // The fight stopped every sound; home has its music again.
    AudioManager::Initial()->PlayBackground();
    // The boss's damage and the cool-down are kept even if the app is closed before the next save.
    player->Storage();
    ui->LeaveResult(UIPanel::UIWorldFail, true);
}
