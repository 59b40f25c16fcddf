/*
 * Runs the hub bar: it finds its widgets, binds buttons and bus messages to the same set of
 * handlers, and refreshes texts and button visibility from PlayerDataManager. Opening a side
 * screen hides the feature buttons through IoceClose, and the matching close message brings them
 * back through IconShow. The flags isShop, isStage and isSwitch are flipped by handlers and decide
 * which close messages count, whether the stage panel follows along, and which analytics event is
 * sent. Widgets must be found before Start binds them, and Init must store the resting height
 * before Show uses it.
 */
#include "game/ui/UIDisPlayView.h"

#include "game/app/MessageManage.h"
#include "game/battle/ActivityStart.h"
#include "game/save/InterestEnum.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/RewardFold.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Animator.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIDisPlayView);

namespace {

constexpr const char* kInterestFolder = "UI/icon/Interest";

void SetInteractable(const rt::Handle<rt::Button>& button, bool value) {
    if (rt::Button* b = button.Get()) {
        b->SetInteractable(value);
    }
}

// Null when the button is gone; ShowButton, Place and Slide accept that and do nothing.
rt::Node* NodeOf(const rt::Handle<rt::Button>& button) {
    rt::Button* b = button.Get();
    return b != nullptr ? b->GetNode() : nullptr;
}

void ShowButton(const rt::Handle<rt::Button>& button, bool value) {
    if (rt::Node* n = NodeOf(button)) {
        n->SetActive(value);
    }
}

// Jumps to a position. A tween still running on the node is killed first, otherwise its next step
// would overwrite the position set here.
void Place(rt::Node* node, rt::Vec3 pos) {
    if (node != nullptr) {
        rt::Tween::Kill(node);
        node->SetLocalPosition(pos);
    }
}

// Animated counterpart of Place. The earlier tween is killed so that two moves never pull the same
// node in different directions, for example when the garage is opened again during a slide.
void Slide(rt::Node* node, rt::Vec3 pos, float seconds) {
    if (node != nullptr) {
        rt::Tween::Kill(node);
        ButtonEvent::Initial()->ClickPosMove(node, pos, seconds);
    }
}

// The popup screen's text window is up now: another reminder would replace its text unread.
bool TextTipOnScreen() {
    // A panel that is not found counts as no tip on screen, so the reminder is then sent.
    UIBase* tips = UIManager::Initial()->Find(UIPanel::UIMessageTips);
    rt::Node* window = tips != nullptr ? tips->GetNode()->Find("GetNormalTips") : nullptr;
    return window != nullptr && window->ActiveInHierarchy();
}

// The limit is inclusive: stage 5 still offers the bonus round, stage 6 does not.
bool InterestStage() {
    return PlayerDataManager::Initial()->GetGate().stage <= UIDisPlayView::LastInterestStage;
}

} // namespace

// ---- making the screen ------------------------------------------------------------------------

void UIDisPlayView::Awake() {
    FindWidgets();
}

// The paths must match the template's node names. Several buttons and the animator are read from a
// node handle filled on the line before, so those pairs must keep their order.
void UIDisPlayView::FindWidgets() {
    dynamic.Reset(Widget("Dynamic"));
    moneyText = ComponentAt<rt::Text>(Widget("Dynamic/Right/Money/MoneyInterface/MoneyText"));
    btn_Recharge = ComponentAt<rt::Button>(Widget("Dynamic/Right/Money/Btn_Recharge"));
    plus_Obj.Reset(Widget("Dynamic/Left/Plus/Btn_Plus"));
    btn_Plus = ComponentAt<rt::Button>(plus_Obj.Get());
    noobMissionObj.Reset(Widget("Dynamic/Left/Task/NoobMiss"));
    btn_noobMission = ComponentAt<rt::Button>(Widget("Dynamic/Left/Task/NoobMiss/Noob_btn"));
    redDot.Reset(Widget("Dynamic/Left/Task/NoobMiss/redDot"));
    shop_Obj.Reset(Widget("Dynamic/Right/Shop/shop_Btn"));
    shop_Btn = ComponentAt<rt::Button>(shop_Obj.Get());
    mysteryShop_btn = ComponentAt<rt::Button>(Widget("Dynamic/Right/MysteryShop/MysteryShop_btn"));
    rt::Node* interest = Widget("Dynamic/Left/Interest/Interest_btn");
    interest_btn = ComponentAt<rt::Button>(interest);
    interest_icon = ComponentAt<rt::Image>(interest);
    interestText = ComponentAt<rt::Text>(Widget("Dynamic/Left/Interest/Interest_btn/InterestText"));
    bossWorld_Btn = ComponentAt<rt::Button>(Widget("Dynamic/Left/BossWorld/BossWorld_Btn"));
    bossWorldText = ComponentAt<rt::Text>(Widget("Dynamic/Left/BossWorld/BossWorld_Btn/BossWorldText"));
    transition.Reset(Widget("Transition"));
    testAnim = ComponentAt<rt::Animator>(transition.Get());
}

// Show returns the bar to the height stored here, so this must run while "Dynamic" is at rest. Run
// after ChangePos had raised the bar, it would store 400 and later opens would leave the bar up
// there.
void UIDisPlayView::Init() {
    if (rt::Node* d = dynamic.Get()) {
        originPos = d->LocalPosition().y;
    }
    MoneyChange();
}

// Binds each button to a member function through one helper, which gives the click feedback on the
// button's node before running the action. A button missing from the template is skipped.
void UIDisPlayView::Start() {
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UIDisPlayView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, b, action] {
                ButtonEvent::Initial()->ClickButton(b->GetNode());
                (this->*action)();
            });
        }
    };
    bind(btn_Plus, &UIDisPlayView::Plus);
    bind(btn_Recharge, &UIDisPlayView::Recharge);
    bind(btn_noobMission, &UIDisPlayView::OnClickNoobMission);
    bind(shop_Btn, &UIDisPlayView::OnClickShop);
    bind(mysteryShop_btn, &UIDisPlayView::OpenMysteryShop);
    bind(interest_btn, &UIDisPlayView::Interestlevels);
    bind(bossWorld_Btn, &UIDisPlayView::OnBossWorld);

    // Every Logon here has a matching Remove in OnDestroy with the same message and handler; add
    // or drop them in pairs, or the bus keeps a handler of a destroyed screen.
    MessageManage* bus = MessageManage::Initial();
    bus->Logon(MessageEnum::MoneyChange, this, &UIDisPlayView::MoneyChange);
    bus->Logon(MessageEnum::ChangePos, this, &UIDisPlayView::ChangePos);
    bus->Logon(MessageEnum::CloseNoobMissionView, this, &UIDisPlayView::ReceiveCloseNoobMissionPanel);
    bus->Logon(MessageEnum::CloseShopping, this, &UIDisPlayView::ReceiveCloseShoppingPanel);
    bus->Logon(MessageEnum::CloseMysteryShop, this, &UIDisPlayView::CloseMysteryShop);
    // A new car, a new weapon and an upgrade message all lead to the same check, because each may
    // have completed a task.
    bus->Logon(MessageEnum::AddCar, this, &UIDisPlayView::ShowReddotOrNot);
    bus->Logon(MessageEnum::AddWeapon, this, &UIDisPlayView::ShowReddotOrNot);
    bus->Logon(MessageEnum::Upgrade12Time, this, &UIDisPlayView::ShowReddotOrNot);
    bus->Logon(MessageEnum::EnterRefit, this, &UIDisPlayView::MoveOut);
    bus->Logon(MessageEnum::CloseRefit, this, &UIDisPlayView::MoveBack);
    // The message takes the same path as the button, so the check in Interestlevels applies to
    // both.
    bus->Logon(MessageEnum::Activity, this, &UIDisPlayView::Interestlevels);
    bus->Logon(MessageEnum::AddMoneySwitch, this, &UIDisPlayView::AddMoneySwitch);
    bus->Logon(MessageEnum::CancelInteractable, this, &UIDisPlayView::CancelInteractable);
    bus->Logon(MessageEnum::PlayAnim, this, &UIDisPlayView::PlayAnim);
    bus->Logon(MessageEnum::NoobMission, this, &UIDisPlayView::OnClickNoobMission);
    bus->Logon(MessageEnum::GetOnRef, this, &UIDisPlayView::OnRef);
}

void UIDisPlayView::OnDestroy() {
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::MoneyChange, this, &UIDisPlayView::MoneyChange);
    bus->Remove(MessageEnum::ChangePos, this, &UIDisPlayView::ChangePos);
    bus->Remove(MessageEnum::CloseNoobMissionView, this, &UIDisPlayView::ReceiveCloseNoobMissionPanel);
    bus->Remove(MessageEnum::CloseShopping, this, &UIDisPlayView::ReceiveCloseShoppingPanel);
    bus->Remove(MessageEnum::CloseMysteryShop, this, &UIDisPlayView::CloseMysteryShop);
    bus->Remove(MessageEnum::AddCar, this, &UIDisPlayView::ShowReddotOrNot);
    bus->Remove(MessageEnum::AddWeapon, this, &UIDisPlayView::ShowReddotOrNot);
    bus->Remove(MessageEnum::Upgrade12Time, this, &UIDisPlayView::ShowReddotOrNot);
    bus->Remove(MessageEnum::EnterRefit, this, &UIDisPlayView::MoveOut);
    bus->Remove(MessageEnum::CloseRefit, this, &UIDisPlayView::MoveBack);
    bus->Remove(MessageEnum::Activity, this, &UIDisPlayView::Interestlevels);
    bus->Remove(MessageEnum::AddMoneySwitch, this, &UIDisPlayView::AddMoneySwitch);
    bus->Remove(MessageEnum::CancelInteractable, this, &UIDisPlayView::CancelInteractable);
    bus->Remove(MessageEnum::PlayAnim, this, &UIDisPlayView::PlayAnim);
    bus->Remove(MessageEnum::NoobMission, this, &UIDisPlayView::OnClickNoobMission);
    bus->Remove(MessageEnum::GetOnRef, this, &UIDisPlayView::OnRef);
}

// ---- every open -------------------------------------------------------------------------------

void UIDisPlayView::Show() {
    UIBase::Show();
    GetNode()->SetLocalPosition(RootPos);
    if (rt::Node* d = dynamic.Get()) {
        const rt::Vec3 p = d->LocalPosition();
        // Only the height comes from Init; x is reset to 0 and z is kept as it is.
        Place(d, rt::Vec3{0.0f, originPos, p.z});
    }
    ShowReddotOrNot();
    MoneyChange();
    if (InterestStage()) {
        ActivitiesExist();
    } else {
        ShowButton(interest_btn, false);
    }
    MoveBack();
    ShowTimedButtons();
    SetButtonsInteractable(true);
}

// Checks the stage itself because IconShow calls it without a check; past the last stage the
// button simply stays hidden. The icon is chosen anew each time: Strengthen gets the materials
// picture, any other value the plain one.
void UIDisPlayView::ActivitiesExist() {
    if (!InterestStage()) {
        return;
    }
    ShowButton(interest_btn, true);
    const bool material = PlayerDataManager::Initial()->GetInterestEnum() == InterestEnum::Strengthen;
    SetSprite(interest_icon, kInterestFolder, material ? "btn_Goldmine_materials" : "btn_Goldmine");
}

// Evaluated only on Show and IconShow, so a shop that gains goods or a boss that opens in between
// appears at the next of these calls. The shop needs at least one item; the boss must be open and
// not ended.
void UIDisPlayView::ShowTimedButtons() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    ShowButton(mysteryShop_btn, !player->GetGoods().empty());
    ShowButton(bossWorld_Btn, player->IsOpenWorldBoss() && !player->IsEndWorldBoss());
}

void UIDisPlayView::FixedUpdate() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Past the last bonus stage the button is hidden, so its text is left alone.
    if (InterestStage()) {
        SetText(interestText, CountdownText(player->GetResidueTime()));
    }
    if (player->IsOpenWorldBoss() || !player->IsEndWorldBoss()) {
        SetText(bossWorldText, CountdownText(player->GetWorldCd()));
    }
}

// Minutes within the hour and seconds, each padded to two digits: 65 gives 1 and 5, shown as
// "01:05". An exact hour shows "00:00". Negative input is not handled here; CountdownText filters
// it out.
std::string UIDisPlayView::GetSecondString(int second) {
    // Padded by appending: "0" + std::string&& makes GCC 12 warn with -Wrestrict at -O3.
    auto two = [](int value) {
        std::string text = value < 10 ? "0" : "";
        return text += std::to_string(value);
    };
    return two((second % 3600) / 60) + ":" + two(second % 60);
}

// The rich-text colour tag is opened by CoolDownTag and closed here, so the two must stay in step.
std::string UIDisPlayView::CountdownText(int second) {
    if (second <= 0) {
        return BeginText;
    }
    return std::string(CoolDownTag) + GetSecondString(second) + "</color>";
}

// ---- buttons ----------------------------------------------------------------------------------

void UIDisPlayView::Plus() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UISetting);
}

void UIDisPlayView::Recharge() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // Read afresh on each tap, since the shop draws on the same daily count. With a limit of 5,
    // counts 0 to 4 go on to the ad and 5 gets the "See you tomorrow" tip.
    rollingData = player->GetRollTimes();
    if (rollingData.rollCoins >= RollLimit) {
        player->MessageSendText(SeeYouTomorrow);
        MessageManage::Initial()->Send(MessageEnum::NormalTipMessage);
        return;
    }
    SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &UIDisPlayView::RechargePaid));
}

void UIDisPlayView::RechargePaid() {
    // "all_video" went out with the payout itself (SDKManager counts every rewarded ad once).
    SDKManager::Initial()->SDKTime();
    // The fold is drawn by weight, then multiplied: a fold of 3 pays 3000.
    const int amount = RewardFold::RandomGetCoinsAccordingToWeight() * CoinsPerFold;
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddMoney(amount, CurrencyType::Money);
    // The draw is registered here and not in Recharge, so a tap that never reaches the payout uses
    // nothing up. The local copy is read again afterwards, or it would still hold the old count.
    player->ChangeCoinRollTimes();
    rollingData = player->GetRollTimes();
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
    player->MessageSendDataGoldMat(amount, 1);
    MessageManage::Initial()->Send(MessageEnum::CoinOrMatTipMessage);
    // isSwitch is read at payout, so the event names the place the flag shows at that moment, not
    // at the tap.
    GAManager::Initial()->GADesignEvent(isSwitch ? GADotID::HomePlusCoin : GADotID::EquipmentPlusCoin);
}

// Serves both the task button and the NoobMission message. The red dot is cleared here, on opening
// the screen, and ShowReddotOrNot never clears it.
void UIDisPlayView::OnClickNoobMission() {
    GAManager::Initial()->GADesignEvent(GADotID::Task);
    PlayerDataManager::Initial()->PlayerCheckTask();
    SetActive(redDot, false);
    UIManager::Initial()->UIOpenPanel(UIPanel::UINoobMission);
    IoceClose();
}

void UIDisPlayView::OnClickShop() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
    IoceClose();
}

void UIDisPlayView::OpenMysteryShop() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMysteryShop);
    IoceClose();
    // From here a CloseShopping message is ignored until CloseMysteryShop sets the flag again;
    // otherwise it would bring the buttons back while the mystery shop is still in front.
    isShop = false;
}

// A non-empty result from ActivityStart blocks the round and opens the error panel. An empty one
// starts the transition, whose cue then enters the fight.
void UIDisPlayView::Interestlevels() {
    if (!ActivityStart::Start().empty()) {
        UIManager::Initial()->UIOpenPanel(UIPanel::UIActivityError);
        return;
    }
    PlayAnim();
}

void UIDisPlayView::OnBossWorld() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UIWorldBoss);
}

// ---- side screens -----------------------------------------------------------------------------

void UIDisPlayView::IoceClose() {
    SetActive(noobMissionObj, false);
    SetActive(shop_Obj, false);
    SetActive(plus_Obj, false);
    ShowButton(interest_btn, false);
    ShowButton(mysteryShop_btn, false);
    ShowButton(bossWorld_Btn, false);
    if (!isStage) {
        UIManager::Initial()->UIFreezePanel(UIPanel::UINewStage);
    }
}

// Reverses IoceClose. The three conditional buttons are not simply switched on: their conditions
// are checked again, as a purchase or the passing of time may have changed them.
void UIDisPlayView::IconShow() {
    SetActive(noobMissionObj, true);
    SetActive(shop_Obj, true);
    SetActive(plus_Obj, true);
    ActivitiesExist();
    ShowTimedButtons();
    if (!isStage) {
        UIManager::Initial()->UIOpenPanel(UIPanel::UINewStage);
    }
}

void UIDisPlayView::ReceiveCloseNoobMissionPanel() {
    IconShow();
}

// Ignored while the mystery shop opened from here is in front, because CloseMysteryShop restores
// the buttons in that case.
void UIDisPlayView::ReceiveCloseShoppingPanel() {
    if (isShop) {
        IconShow();
    }
}

void UIDisPlayView::CloseMysteryShop() {
    IconShow();
    isShop = true;
}

// ---- message handlers -------------------------------------------------------------------------

void UIDisPlayView::MoneyChange() {
    SetText(moneyText, PlayerDataManager::Initial()->GetMoney(CurrencyType::Money));
}

// Slides the whole bar up by tween; the next Show kills that tween and puts the bar back.
void UIDisPlayView::ChangePos() {
    Slide(dynamic.Get(), RaisedPos, RaiseSeconds);
}

void UIDisPlayView::ShowReddotOrNot() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (!player->DeterMindShowRedDot()) {
        return;   // the dot goes only when the task screen is opened
    }
    // The dot is set before the tip check, so skipping the tip never loses the reminder.
    SetActive(redDot, true);
    if (TextTipOnScreen()) {
        return;   // e.g. the game-cleared note of the victory screen; the dot still says it
    }
    player->MessageSendText(CheckYourTask);
    MessageManage::Initial()->Send(MessageEnum::NormalTipMessage);
}

void UIDisPlayView::MoveOut() {
    Slide(noobMissionObj.Get(), TaskOut, MoveOutSeconds);
    Slide(shop_Obj.Get(), RightOut, MoveOutSeconds);
    Slide(NodeOf(interest_btn), LeftOut, MoveOutSeconds);
    Slide(NodeOf(mysteryShop_btn), RightOut, MoveOutSeconds);
    Slide(NodeOf(bossWorld_Btn), RightOut, MoveOutSeconds);
}

// Also called by Show, so it must work when nothing has moved. Place stops a MoveOut slide that is
// still under way.
void UIDisPlayView::MoveBack() {
    Place(noobMissionObj.Get(), TaskRest);
    Place(shop_Obj.Get(), ShopRest);
    Place(NodeOf(interest_btn), InterestRest);
    Place(NodeOf(mysteryShop_btn), MysteryShopRest);
    Place(NodeOf(bossWorld_Btn), BossWorldRest);
}

// A toggle without a target value: one message too many or too few leaves the flag inverted for
// every later event. OnRef works the same way for isStage.
void UIDisPlayView::AddMoneySwitch() {
    isSwitch = !isSwitch;
}

// Within this class only Show makes the buttons clickable again.
void UIDisPlayView::CancelInteractable() {
    SetButtonsInteractable(false);
}

void UIDisPlayView::SetButtonsInteractable(bool value) {
    SetInteractable(btn_Recharge, value);
    SetInteractable(btn_Plus, value);
    SetInteractable(btn_noobMission, value);
    SetInteractable(shop_Btn, value);
    SetInteractable(mysteryShop_btn, value);
    SetInteractable(interest_btn, value);
    SetInteractable(bossWorld_Btn, value);
}

// Only starts the overlay. The fight is entered later, when the clip's cue reaches UIDisPlayAnim,
// so a missing animator means no fight from here.
void UIDisPlayView::PlayAnim() {
    SetActive(transition, true);
    if (rt::Animator* anim = testAnim.Get()) {
        anim->Play(StartState);
    }
    if (AudioManager* audio = AudioManager::Initial()) {
        audio->Transition();
    }
}

void UIDisPlayView::OnRef() {
    isStage = !isStage;
}
