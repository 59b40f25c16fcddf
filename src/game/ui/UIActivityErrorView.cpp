/*
 * Runs the waiting screen of the bonus round. FixedUpdate reads the seconds left from
 * PlayerDataManager and, once none remain, swaps the ad button for Begin. Begin and a watched ad
 * end the same way: the time left is set to 0, the Activity message goes out and Leave recycles
 * the window. The leaving flag, cleared by Show and set by Leave, lets only the first exit of a
 * showing act.
 */
#include "game/ui/UIActivityErrorView.h"

#include "game/app/MessageManage.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <cstdio>

RT_REGISTER_COMPONENT(UIActivityErrorView);

namespace {

// Gives null for a button that was not found, instead of dereferencing it.
rt::Node* NodeOf(const rt::Handle<rt::Button>& button) {
    rt::Button* b = button.Get();
    return b != nullptr ? b->GetNode() : nullptr;
}

} // namespace

// ---- texts --------------------------------------------------------------------------------------

std::string UIActivityErrorView::GetSecondString(int second) {
    // 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, so "01:02:05". Hours do not
    // wrap at a day: 90000 gives "25:00:00".
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", second / 3600, (second % 3600) / 60, second % 60);
    return buffer;
}

std::string UIActivityErrorView::CoolDownText(int second) {
    return "Cool Down <color=#9A1612>" + GetSecondString(second) + "</color>";
}

std::string UIActivityErrorView::IntroduceText(int seconds) {
    return "Challenge time: " + std::to_string(seconds) + "s";
}

// ---- making the screen --------------------------------------------------------------------------

void UIActivityErrorView::Awake() {
    reality = rt::Handle<rt::Node>(Widget("Reality"));
    activityIcon = ComponentAt<rt::Image>(Widget("Reality/Static/ActivityIcon"));
    activity = ComponentAt<rt::Text>(Widget("Reality/Dynamic/Explain/ActivityTime"));
    introduce = ComponentAt<rt::Text>(Widget("Reality/Dynamic/Introduce"));
    close_Btn = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Close_Btn"));
    begin_Btn = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Begin_Btn"));
    refresh_Btn = ComponentAt<rt::Button>(Widget("Reality/Dynamic/Refresh_Btn"));
    beginText = ComponentAt<rt::Text>(Widget("Reality/Dynamic/Begin_Btn/Text"));
    refreshText = ComponentAt<rt::Text>(Widget("Reality/Dynamic/Refresh_Btn/Text"));
}

void UIActivityErrorView::Init() {
    ShowAdButton();
}

void UIActivityErrorView::Start() {
    // Each listener calls a member function through its pointer; a button the template lacks is
    // skipped.
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UIActivityErrorView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    bind(close_Btn, &UIActivityErrorView::Close);
    bind(begin_Btn, &UIActivityErrorView::Begin);
    bind(refresh_Btn, &UIActivityErrorView::Refresh);
    SetText(beginText, BeginLabel);
    // The ad button carries the same label as Begin, since a watched ad starts the round too.
    SetText(refreshText, BeginLabel);
}

void UIActivityErrorView::ShowAdButton() {
    SetActive(rt::Handle<rt::Node>(NodeOf(refresh_Btn)), true);
    SetActive(rt::Handle<rt::Node>(NodeOf(begin_Btn)), false);
}

// ---- every showing ------------------------------------------------------------------------------

void UIActivityErrorView::Show() {
    UIBase::Show();
    // A screen shown again still carries its last showing: leaving is set and Begin may be
    // visible. Both are put back before anything else is filled in.
    leaving = false;
    ShowAdButton();
    ButtonEvent::Initial()->ClickPopUpWindows(reality.Get());
    const PlayerDataManager* player = PlayerDataManager::Initial();
    SetText(introduce, IntroduceText(player->GetInterestNumber()));
    const bool material = player->GetInterestEnum() == InterestEnum::Strengthen;
    SetSprite(activityIcon, IconFolder, material ? "icon_material_120" : "icon_coin_120");
    // Called directly so the time is right at once, without waiting for the next tick. If the wait
    // is already over, this also replaces the ad button just shown.
    FixedUpdate();
}

void UIActivityErrorView::FixedUpdate() {
    const int left = PlayerDataManager::Initial()->GetResidueTime();
    if (left > 0) {
        SetText(activity, CoolDownText(left));
        return;
    }
    // Reached at zero or below, and the text is written as 0, so a negative time is not displayed.
    // The ad button comes back only through ShowAdButton.
    SetActive(rt::Handle<rt::Node>(NodeOf(refresh_Btn)), false);
    SetActive(rt::Handle<rt::Node>(NodeOf(begin_Btn)), true);
    SetText(activity, CoolDownText(0));
}

// ---- buttons ------------------------------------------------------------------------------------

void UIActivityErrorView::Refresh() {
    if (leaving) {
        return;
    }
    // The wrapper drops the payout if the screen is destroyed meanwhile. leaving stays false here,
    // so the buttons still work if no payout comes.
    SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &UIActivityErrorView::OnRefreshWatched));
}

void UIActivityErrorView::OnRefreshWatched() {
    // One round per showing: a late payout after Begin or Close starts nothing more.
    if (leaving) {
        return;
    }
    const bool material = PlayerDataManager::Initial()->GetInterestEnum() == InterestEnum::Strengthen;
    GAManager::Initial()->GADesignEvent(material ? GADotID::ActivityMaterialsVideo : GADotID::ActivityCoinVideo);
    SDKManager::Initial()->SDKTime();
    // The time is cleared before the message, so whoever handles Activity finds the wait over.
    PlayerDataManager::Initial()->SetResidueTime(0);
    MessageManage::Initial()->Send(MessageEnum::Activity);
    Leave();
}

void UIActivityErrorView::Begin() {
    if (leaving) {
        return;
    }
    PlayerDataManager::Initial()->SetResidueTime(0);
    MessageManage::Initial()->Send(MessageEnum::Activity);
    Leave();
}

// Leaves the time in PlayerDataManager alone: closing does not shorten the wait.
void UIActivityErrorView::Close() {
    if (leaving) {
        return;
    }
    Leave();
}

void UIActivityErrorView::Leave() {
    // Set before the window is recycled, so a click or payout arriving while it closes finds the
    // flag up.
    leaving = true;
    ButtonEvent::Initial()->ClickRecycleWindows(reality.Get(), UIPanel::UIActivityError, false);
}
