/*
 * Runs the world boss window: the boss's remaining health, the time left, and a start that is
 * either free or bought with a rewarded ad. Show draws the health once, while FixedUpdate keeps
 * renewing the countdown and choosing which button is visible. Both buttons end in Begin, which
 * closes the window and sends the messages that set up the fight; the ad route first resets the
 * cool-down that Begin checks. The flag left, cleared by Show, lets one opening start one fight at
 * most.
 */
#include "game/ui/UIWorldBossView.h"

#include "game/app/CountdownManager.h"
#include "game/app/MessageManage.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <algorithm>
#include <cstdio>

RT_REGISTER_COMPONENT(UIWorldBossView);

// ---- the rules --------------------------------------------------------------------------------

float UIWorldBossView::HealthShare(int hp, int life) {
    // Guards the division and covers a missing table row, for which ShowHealth passes a life of 0.
    if (life <= 0) {
        return 0.0f;
    }
    // Dividing as floats keeps the fraction that integer division would drop: 250 of 1000 gives
    // 0.25. The clamp holds the bar between empty and full.
    return std::clamp(static_cast<float>(hp) / static_cast<float>(life), 0.0f, 1.0f);
}

std::string UIWorldBossView::HealthPercent(int hp, int life) {
    // Worked out in double and printed with two decimals, so 1 of 3 reads "33.33%". A life of 0 or
    // less reads "0.00%".
    const double percent = life > 0 ? static_cast<double>(hp) / static_cast<double>(life) * 100.0 : 0.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

std::string UIWorldBossView::CoolDownText(int cd) {
    return "<color=#ff3600>Cool Down " + CountdownManager::GetSecondString(cd, false) + "</color>";
}

// ---- making the screen ------------------------------------------------------------------------


void UIWorldBossView::Awake() {
    const std::string d = "Reality/Dynamic/";
    reality.Reset(Widget("Reality"));
    closeButton = ComponentAt<rt::Button>(Widget(d + "Close_Btn"));
    beginNode.Reset(Widget(d + "Begin_Btn"));
    beginButton = ComponentAt<rt::Button>(beginNode.Get());
    beginText = ComponentAt<rt::Text>(Widget(d + "Begin_Btn/Text"));
    refreshNode.Reset(Widget(d + "Refresh_Btn"));
    refreshButton = ComponentAt<rt::Button>(refreshNode.Get());
    refreshText = ComponentAt<rt::Text>(Widget(d + "Refresh_Btn/Text"));
    coolDownNode.Reset(Widget(d + "CoolDown"));
    coolDown = ComponentAt<rt::Text>(coolDownNode.Get());
    defeatWorldBoss = ComponentAt<rt::Text>(Widget(d + "DefeatWorldBoss"));
    showHP = ComponentAt<rt::Text>(Widget(d + "HP/ShowHP"));
    lifebar = ComponentAt<rt::Image>(Widget(d + "HP/Lifebar"));
    nameText = ComponentAt<rt::Text>(Widget("Reality/Static/Name"));
}

void UIWorldBossView::Start() {
    // One helper ties a button to a member function; a button the layout lacks is skipped, so the
    // others still get their listeners.
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UIWorldBossView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    bind(closeButton, &UIWorldBossView::Close);
    bind(beginButton, &UIWorldBossView::Begin);
    bind(refreshButton, &UIWorldBossView::Refresh);
    SetText(beginText, BeginLabel);
    SetText(refreshText, BeginLabel);
    SetText(nameText, NameLabel);
}

// ---- every open -------------------------------------------------------------------------------

void UIWorldBossView::Show() {
    UIBase::Show();
    left = false;
    ButtonEvent::Initial()->ClickPopUpWindows(reality.Get());
    // Starts from the waiting layout; ShowCoolDown below must come after it, since it sets the
    // same three nodes by the real event state and cool-down.
    SetActive(beginNode, false);
    SetActive(refreshNode, true);
    SetActive(coolDownNode, true);
    ShowHealth();
    ShowCoolDown();
}

void UIWorldBossView::ShowHealth() {
    const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(WorldBossId);
    const int life = row != nullptr ? row->life : 0;
    const int hp = PlayerDataManager::Initial()->GetWorldBossHP();
    SetText(showHP, HealthPercent(hp, life));
    if (rt::Image* bar = lifebar.Get()) {
        bar->SetFillAmount(HealthShare(hp, life));
    }
}

// Repeating the check lets the free button replace the ad button without reopening once the
// cool-down hits 0, and hides both when the event ends.
void UIWorldBossView::FixedUpdate() {
    ShowCoolDown();
}

void UIWorldBossView::ShowCoolDown() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    SetText(defeatWorldBoss, RemainingPrefix + CountdownManager::GetDefeatWorldBoss());
    // Outside the event (not yet open, or over) there is nothing to start.
    if (!player->IsOpenWorldBoss() || player->IsEndWorldBoss()) {
        SetActive(beginNode, false);
        SetActive(refreshNode, false);
        SetActive(coolDownNode, false);
        return;
    }
    const int cd = player->GetWorldCd();
    // Begin and Refresh are never shown together: at 0 or below the free start appears, while at 1
    // or more the ad button appears with the remaining time.
    if (cd <= 0) {
        SetActive(coolDownNode, false);
        SetActive(refreshNode, false);
        SetActive(beginNode, true);
        return;
    }
    SetActive(beginNode, false);
    SetActive(refreshNode, true);
    SetActive(coolDownNode, true);
    SetText(coolDown, CoolDownText(cd));
}

// ---- leaving ----------------------------------------------------------------------------------

bool UIWorldBossView::CanBegin() const {
    // Leaves the cool-down out on purpose of its callers: Refresh needs a yes while the wait still
    // runs, so Begin tests the cool-down itself.
    const PlayerDataManager* player = PlayerDataManager::Initial();
    return !left && player->IsOpenWorldBoss() && !player->IsEndWorldBoss();
}

void UIWorldBossView::Close() {
    ButtonEvent::Initial()->ClickRecycleWindows(reality.Get(), UIPanel::UIWorldBoss, true);
}

void UIWorldBossView::Begin() {
    // A second press while the window shrinks, or a cool-down still running, starts nothing.
    if (!CanBegin() || PlayerDataManager::Initial()->GetWorldCd() > 0) {
        return;
    }
    // Set before closing and sending, so that a further call to Begin or BeginWorldBoss during
    // this opening stops at CanBegin.
    left = true;
    GAManager::Initial()->GADesignEvent(GADotID::WorldBoss);
    Close();
    MessageManage* bus = MessageManage::Initial();
    // The messages go out in exactly this order, with the boss created before the player and the
    // animation last; keep the sequence when adding one.
    for (MessageEnum message : {MessageEnum::CancelInteractable, MessageEnum::BossChallenge, MessageEnum::ChangePos,
                                MessageEnum::UIStageMoveOut, MessageEnum::EnterRefit, MessageEnum::BGMove,
                                MessageEnum::CreateWorldBoss, MessageEnum::CreatePlayer, MessageEnum::SetColor,
                                MessageEnum::PlayAnim}) {
        bus->Send(message);
    }
}

void UIWorldBossView::Refresh() {
    if (!CanBegin()) {
        return;
    }
    // The callback may run after this view is gone, so it holds a handle, which then yields null,
    // instead of a raw this.
    rt::Handle<UIWorldBossView> self(this);
    SDKManager::Initial()->ShowRewardAd([self] {
        if (UIWorldBossView* view = self.Get()) {
            view->BeginWorldBoss();
        } else {
            // The window went while the video played: the player still skipped the wait.
            PlayerDataManager::Initial()->ChallengeTimeReset(0);
        }
    });
}

void UIWorldBossView::BeginWorldBoss() {
    // Asked again because the event may have ended, or the fight begun, since the ad was
    // requested.
    if (!CanBegin()) {
        return;
    }
    // "all_video" is counted by SDKManager for every paid ad.
    SDKManager::Initial()->SDKTime();
    GAManager::Initial()->GADesignEvent(GADotID::WorldBossVideo);
    // Has to precede Begin, which returns without starting while the cool-down is above 0. The
    // flag left must also still be false here, as Begin sets it itself.
    PlayerDataManager::Initial()->ChallengeTimeReset(0);
    Begin();
}
