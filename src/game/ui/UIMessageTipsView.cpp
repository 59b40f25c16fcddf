/*
 * Runs the message windows from bus message to OK press. Awake finds the widgets; Start writes the
 * fixed texts, binds the OK buttons and logs the handlers on to the bus. A handler fills its
 * window from the payload waiting in PlayerDataManager, where it uses one, and passes it to Open;
 * the OK button then leads to ClickRecycleWindows, which hides the window once its animation ends.
 * The windows share one dim background, and the closing set records which of them are on their way
 * out.
 */
#include "game/ui/UIMessageTipsView.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIMessageTipsView);

namespace {

constexpr const char* kVictoryIcons = "UI/icon/Victory";
constexpr const char* kWeaponIcons = "UI/icon/Weapon";
constexpr const char* kCarIcons = "UI/icon/Car";
constexpr const char* kCarIconPrefix = "icon_car_";

// The awardType values that ShowFragmentWeapon tells apart; any other value leaves both of its
// picture blocks as they were.
constexpr int kAwardCar = 6;
constexpr int kAwardWeapon = 7;

} // namespace

// ---- making the screen ------------------------------------------------------------------------

void UIMessageTipsView::Awake() {
    // These paths must match the node names in the screen's template, so a rename there needs the
    // same change here and in Start.
    blackBG.Reset(Widget("RewardPanel"));

    getNormalTips.Reset(Widget("GetNormalTips"));
    normalText = ComponentAt<rt::Text>(Widget("GetNormalTips/RewarBG/Discript_Text"));

    getCoinOrMat.Reset(Widget("GetCoinOrMat"));
    coinOrMatTitle = ComponentAt<rt::Text>(Widget("GetCoinOrMat/RewarBG/Discript_Text"));
    coinOrMatIcon = ComponentAt<rt::Image>(Widget("GetCoinOrMat/RewarBG/VictoryHint/Hint_2/MoneyIcon"));
    coinOrMatAmount = ComponentAt<rt::Text>(Widget("GetCoinOrMat/RewarBG/VictoryHint/Hint_2/AwardMoney"));

    getTwoTypeOfMoney.Reset(Widget("GetTwoTypeOfMoney"));
    twoTypeTitle = ComponentAt<rt::Text>(Widget("GetTwoTypeOfMoney/RewarBG/Discript_Text"));
    twoTypeMoney = ComponentAt<rt::Text>(Widget("GetTwoTypeOfMoney/RewarBG/VictoryHint/Hint_2/AwardMoney"));
    twoTypeMat = ComponentAt<rt::Text>(Widget("GetTwoTypeOfMoney/RewarBG/VictoryHint/Hint_2/AwardMat"));

    getFragmentCar.Reset(Widget("GetFragmentCar"));
    fragmentGet = ComponentAt<rt::Text>(Widget("GetFragmentCar/RewarBG/Hint1/Get_Text"));
    fragmentCount = ComponentAt<rt::Text>(Widget("GetFragmentCar/RewarBG/Hint1/Fragments_Text"));
    fragmentCollect = ComponentAt<rt::Text>(Widget("GetFragmentCar/RewarBG/Hint2/Get_Text"));

    getFragmentWeapon.Reset(Widget("GetFragmentWeapon"));
    weaponRewarObj.Reset(Widget("GetFragmentWeapon/RewarBG/WeaponRewarObj"));
    weaponShow = ComponentAt<rt::Image>(Widget("GetFragmentWeapon/RewarBG/WeaponRewarObj/ShowWeapon"));
    carRewarObj.Reset(Widget("GetFragmentWeapon/RewarBG/CarRewarObj"));
    // The car's picture node is also called "ShowWeapon"; only the CarRewarObj part of the path
    // tells it from the weapon's.
    carShow = ComponentAt<rt::Image>(Widget("GetFragmentWeapon/RewarBG/CarRewarObj/ShowWeapon"));

    foundNewCar.Reset(Widget("FoundNewCar"));
    newCarShow = ComponentAt<rt::Image>(Widget("FoundNewCar/RewarBG/CarShow"));

    getWeaponCarBuff.Reset(Widget("GetWeaponCarBuff"));
}

void UIMessageTipsView::BindOk(const std::string& window, void (UIMessageTipsView::*action)()) {
    // A window without a Btn_OK is passed over. The lambda copies `action`, since the parameter is
    // gone by the time the button is pressed.
    if (rt::Button* ok = ComponentAt<rt::Button>(Widget(window + "/Btn_OK")).Get()) {
        ok->onClick.AddListener(this, [this, action] { (this->*action)(); });
    }
}

void UIMessageTipsView::Start() {
    // GetFragmentWeapon and FoundNewCar are missing from this list although their buttons are
    // bound below: their labels stay as the template has them.
    for (const char* window : {"GetNormalTips", "GetCoinOrMat", "GetTwoTypeOfMoney", "GetFragmentCar"}) {
        SetText(ComponentAt<rt::Text>(Widget(std::string(window) + "/Btn_OK/Text")), "OK");
    }
    SetText(coinOrMatTitle, RewardTitle);
    SetText(twoTypeTitle, RewardTitle);
    SetText(fragmentGet, "Get");
    SetText(fragmentCount, "Fragments X1");
    SetText(fragmentCollect, "Collect 3 Fragments to unlock");

    BindOk("GetNormalTips", &UIMessageTipsView::OnClickNormalTips);
    BindOk("GetCoinOrMat", &UIMessageTipsView::OnClickGetCoinMatOK);
    BindOk("GetTwoTypeOfMoney", &UIMessageTipsView::OnClickGetCoinAndMatDoubbleReward);
    BindOk("GetFragmentCar", &UIMessageTipsView::OnClickFragmentOK);
    BindOk("GetFragmentWeapon", &UIMessageTipsView::OnClickFragentWeaponOK);
    BindOk("FoundNewCar", &UIMessageTipsView::OnClickFoundNewCar);

    // A message sent before this point finds no handler here, so the screen must have started
    // before anyone asks for a window.
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::NormalTipMessage, this, &UIMessageTipsView::ShowNormalWindow);
    bus->Logon(MessageEnum::CoinOrMatTipMessage, this, &UIMessageTipsView::ShowCoinOrMatWindow);
    bus->Logon(MessageEnum::CoinAndMatTipMessage, this, &UIMessageTipsView::ShowDobbleRewardWindow);
    bus->Logon(MessageEnum::FragmentTipMessage, this, &UIMessageTipsView::ShowFragmentWindow);
    bus->Logon(MessageEnum::FragmentWeaponTipMessage, this, &UIMessageTipsView::ShowFragmentWeapon);
    bus->Logon(MessageEnum::FoundNewCar, this, &UIMessageTipsView::ShowFoundNewCar);
    bus->Logon(MessageEnum::CarWeaponBuffTipMessage, this, &UIMessageTipsView::ShowWeaponCarBuff);
}

// Mirrors the Logon calls of Start one for one, with the same message, object and handler. A Logon
// added there needs its Remove here, or the bus keeps a handler that points at a destroyed screen.
void UIMessageTipsView::OnDestroy() {
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::NormalTipMessage, this, &UIMessageTipsView::ShowNormalWindow);
    bus->Remove(MessageEnum::CoinOrMatTipMessage, this, &UIMessageTipsView::ShowCoinOrMatWindow);
    bus->Remove(MessageEnum::CoinAndMatTipMessage, this, &UIMessageTipsView::ShowDobbleRewardWindow);
    bus->Remove(MessageEnum::FragmentTipMessage, this, &UIMessageTipsView::ShowFragmentWindow);
    bus->Remove(MessageEnum::FragmentWeaponTipMessage, this, &UIMessageTipsView::ShowFragmentWeapon);
    bus->Remove(MessageEnum::FoundNewCar, this, &UIMessageTipsView::ShowFoundNewCar);
    bus->Remove(MessageEnum::CarWeaponBuffTipMessage, this, &UIMessageTipsView::ShowWeaponCarBuff);
}

void UIMessageTipsView::Show() {
    UIBase::Show();
    SetActive(getCoinOrMat, false);
    SetActive(getWeaponCarBuff, false);
    SetActive(blackBG, false);
}

// ---- opening and closing ----------------------------------------------------------------------

void UIMessageTipsView::Open(const rt::Handle<rt::Node>& window, bool withDim) {
    // Checked before the dim background is touched, so a missing window cannot leave the screen
    // dimmed with no OK button to clear it.
    rt::Node* node = window.Get();
    if (node == nullptr) {
        return;
    }
    // Without withDim the background keeps its present state; it is not switched off.
    if (withDim) {
        SetActive(blackBG, true);
    }
    closing.erase(node);   // the pop-up replaces a closing animation still running on it
    node->SetActive(true);
    // Opened last, drawn over any window already up.
    node->SetAsLastSibling();
    ButtonEvent::Initial()->ClickPopUpWindows(node);
}

void UIMessageTipsView::ClickRecycleWindows(rt::Node* window, rt::Node* dim, bool isSendMessage) {
    if (window == nullptr || closing.count(window) != 0) {
        return;
    }
    closing.insert(window);
    rt::CanvasGroup* group = ButtonEvent::GroupOf(window);
    // An opening animation may still be running on the window or its group and would work against
    // the closing one. The kills come before NewSequence because the new sequence is tied to the
    // same window.
    rt::Tween::Kill(window);
    rt::Tween::Kill(group);
    // A killed opening can leave the group half transparent; the fade is meant to start from fully
    // opaque.
    group->alpha = 1.0f;
    // The callback runs 0.2 s later, when either node may be gone, so it holds handles instead of
    // the raw pointers.
    rt::Handle<rt::Node> windowHandle(window);
    rt::Handle<rt::Node> dimHandle(dim);
    rt::Tween& close = rt::Tween::NewSequence(window);
    // Both tweens are inserted at time 0, so the fade and the shrink run side by side and the
    // whole closing takes 0.2 s, not 0.4 s.
    close.Insert(0.0f, rt::Tween::Fade(group, 0.0f, RecycleSeconds))
        .Insert(0.0f, rt::Tween::Scale(window, RecycleEndScale, RecycleSeconds))
        .OnComplete([this, windowHandle, dimHandle, isSendMessage] {
            // Order matters: the window leaves the set and both nodes are hidden before the
            // message goes out. A handler that opens the next window at once would otherwise have
            // its dim background switched off by these lines.
            closing.erase(windowHandle.Get());
            SetActive(windowHandle, false);
            SetActive(dimHandle, false);
            if (isSendMessage) {
                MessageManage::Initial()->Send(MessageEnum::PlayerHasConfirmedTheFragment);
            }
        });
}

// ---- the windows ------------------------------------------------------------------------------

void UIMessageTipsView::ShowNormalWindow() {
    // With no stored text the window falls back to DefaultTipText instead of repeating the
    // previous notice.
    const NormalText* stored = PlayerDataManager::Initial()->MessageGetText();
    SetText(normalText, stored != nullptr ? stored->context : DefaultTipText);
    Open(getNormalTips, true);
}

void UIMessageTipsView::ShowCoinOrMatWindow() {
    if (const CoinMat* reward = PlayerDataManager::Initial()->MessageGetDataGoldMat()) {
        // An imageType of 2 with a value of 50 shows the material icon and "50". A type other than
        // 1 or 2 keeps the icon already there, while the amount is still written.
        if (reward->imageType == 1) {
            SetSprite(coinOrMatIcon, kVictoryIcons, "coin_36");
        } else if (reward->imageType == 2) {
            SetSprite(coinOrMatIcon, kVictoryIcons, "icon_material_36");
        }
        SetText(coinOrMatAmount, std::to_string(reward->value));
    }
    Open(getCoinOrMat, true);
}

void UIMessageTipsView::ShowDobbleRewardWindow() {
    // Both amounts come from one payload; without it the window still opens, with the numbers it
    // had.
    if (const DobbleReward* reward = PlayerDataManager::Initial()->MessageGetDobbleRewardData()) {
        SetText(twoTypeMoney, std::to_string(reward->coinValue));
        SetText(twoTypeMat, std::to_string(reward->matValue));
    }
    Open(getTwoTypeOfMoney, true);
}

void UIMessageTipsView::ShowFragmentWindow() {
    // Switched off by hand, because Open with false would leave a dim background from an earlier
    // window in place.
    SetActive(blackBG, false);
    SetText(fragmentGet, "Get");
    SetText(fragmentCount, "Fragments X1");
    SetText(fragmentCollect, "Collect 3 Fragments to unlock");
    Open(getFragmentCar, false);
}

void UIMessageTipsView::ShowFragmentWeapon() {
    if (const Fragment* reward = PlayerDataManager::Initial()->MessageGetFragmentData()) {
        // The window is reused, so each branch also hides the other block, which an earlier award
        // may have left on.
        if (reward->awardType == kAwardWeapon) {
            SetActive(carRewarObj, false);
            SetActive(weaponRewarObj, true);
            SetSprite(weaponShow, kWeaponIcons, reward->iconName);
        } else if (reward->awardType == kAwardCar) {
            SetActive(weaponRewarObj, false);
            SetActive(carRewarObj, true);
            // Car icons take a prefix and weapon icons do not: an iconName of "3" loads
            // "icon_car_3" here but plain "3" in the weapon branch.
            SetSprite(carShow, kCarIcons, kCarIconPrefix + reward->iconName);
        }
    }
    // The dim background stays as it is, on or off; the OK button passes blackBG along, so it is
    // hidden on closing either way.
    Open(getFragmentWeapon, false);
}

void UIMessageTipsView::ShowFoundNewCar() {
    SetActive(blackBG, true);
    // Reads the same payload slot as ShowFragmentWeapon, so the new car has to be stored there
    // before FoundNewCar is sent. With no payload the previous picture stays.
    if (const Fragment* reward = PlayerDataManager::Initial()->MessageGetFragmentData()) {
        SetSprite(newCarShow, kCarIcons, kCarIconPrefix + reward->iconName);
    }
    Open(foundNewCar, true);
}

void UIMessageTipsView::ShowWeaponCarBuff() {
    // Bypasses Open, so this window gets neither the opening animation nor the move to the front;
    // Show switches both nodes off again.
    SetActive(blackBG, true);
    SetActive(getWeaponCarBuff, true);
}

void UIMessageTipsView::OnClickNormalTips() {
    ClickRecycleWindows(getNormalTips.Get(), blackBG.Get(), false);
}

void UIMessageTipsView::OnClickGetCoinMatOK() {
    ClickRecycleWindows(getCoinOrMat.Get(), blackBG.Get(), false);
}

void UIMessageTipsView::OnClickGetCoinAndMatDoubbleReward() {
    ClickRecycleWindows(getTwoTypeOfMoney.Get(), blackBG.Get(), false);
}

void UIMessageTipsView::OnClickFragmentOK() {
    // With true the confirmation is sent when the closing animation ends, not at the press. The
    // three windows that pass true send the same message, so a receiver cannot tell from it which
    // one closed.
    ClickRecycleWindows(getFragmentCar.Get(), blackBG.Get(), true);
}

void UIMessageTipsView::OnClickFragentWeaponOK() {
    ClickRecycleWindows(getFragmentWeapon.Get(), blackBG.Get(), true);
}

void UIMessageTipsView::OnClickFoundNewCar() {
    ClickRecycleWindows(foundNewCar.Get(), blackBG.Get(), true);
}
