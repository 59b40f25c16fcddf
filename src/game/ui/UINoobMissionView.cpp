/*
 * Runs a task screen where the player collects rewards for weapons, cars, a timed wait, stage
 * progress, total weapon level and daily battles. Awake caches widgets, Start binds buttons, and
 * each Show goes through ShowPanel, which rereads the player's data, restarts the countdown and
 * redraws the rows. Collectable and its level and daily counterparts decide both a button's look
 * and whether a press pays. Four tasks share an index across rows, buttons and saved records.
 * Closing slides the panel away first and closes the screen when the slide ends, with the closing
 * flag guarding the time between.
 */
#include "game/ui/UINoobMissionView.h"

#include "game/app/CountdownManager.h"
#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/anim/Tween.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

RT_REGISTER_COMPONENT(UINoobMissionView);

namespace {

constexpr const char* kContent = "Dynamic/NoviceTask/Scroll View/Viewport/Content/";
constexpr const char* kRed = "<color=#9A1612>";
constexpr const char* kEndColor = "</color>";

// These numbers index kRows, kButtons, taskGroup, taskButtons and the player's saved records
// alike, so reordering one means reordering them all, and saved progress would then point at other
// tasks.
constexpr int kWeaponsTask = 0;
constexpr int kFrontTask = 1;
constexpr int kCarsTask = 2;
constexpr int kStageTask = 3;
constexpr int kLevelRecord = 4;   // not one of the player's records: MarkObtain ignores it

constexpr const char* kRows[UINoobMissionView::TaskCount] = {"get500Mat", "getFrontWeapon", "get10000Coins",
                                                            "level5_Reward"};
constexpr const char* kButtons[UINoobMissionView::TaskCount] = {"get500Mat/GetMat_Button",
                                                               "getFrontWeapon/GetFrontWeapon_Button",
                                                               "get10000Coins/GetCoins_Button",
                                                               "level5_Reward/GetHeal_Button"};

std::string TwoDigits(int value) {
    char buffer[16];
    // Pads to two digits but does not cut longer numbers: 5 gives 05 and 100 gives 100.
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

// A collectable button is green and takes presses; any other is grey and ignores them.
void SetLook(const rt::Handle<rt::Button>& button, bool collectable) {
    rt::Button* b = button.Get();
    if (b == nullptr) {
        return;
    }
    if (rt::Image* image = b->GetNode()->GetComponent<rt::Image>()) {
        image->SetSprite(ResourcesManager::Initial()->LoadRes<rt::Sprite>(
            UINoobMissionView::SpriteFolder,
            collectable ? UINoobMissionView::EnabledSprite : UINoobMissionView::DisabledSprite));
    }
    // Set even when the button has no image, so presses are still blocked or let through
    // correctly.
    b->SetInteractable(collectable);
}

} // namespace

// ---- the texts --------------------------------------------------------------------------------

std::string UINoobMissionView::WeaponsText(int held, int limit) {
    return std::string("weapon collection ") + kRed + std::to_string(held) + "/" + std::to_string(limit) + kEndColor;
}

std::string UINoobMissionView::CarsText(int held, int limit) {
    return std::string("Car Collection  ") + kRed + std::to_string(held) + "/" + std::to_string(limit) + kEndColor;
}

std::string UINoobMissionView::DailyText(int count, int needed) {
    return std::string("Daily battle ") + kRed + std::to_string(count) + "/" + std::to_string(needed) + kEndColor;
}

std::string UINoobMissionView::TimerText(int seconds) {
    // Negative time reads as 00:00:00, and 3725 seconds as 01:02:05. Hours are not wrapped into
    // days, so 90000 seconds reads 25:00:00.
    const int whole = seconds < 0 ? 0 : seconds;
    return TwoDigits(whole / 3600) + ":" + TwoDigits((whole % 3600) / 60) + ":" + TwoDigits(whole % 60);
}

// ---- making the screen ------------------------------------------------------------------------


void UINoobMissionView::Awake() {
    const std::string content = kContent;
    dynamic.Reset(Widget("Dynamic"));
    blackBG_Image = ComponentAt<rt::Image>(Widget("Dynamic/Image"));
    if (const rt::Image* dim = blackBG_Image.Get()) {
        // Remembers the dimmer's designed alpha, because closing fades it to 0 and ShowPanel needs
        // the value to restore it.
        dimAlpha = dim->color.a;
    }
    noviceTask.Reset(Widget("Dynamic/NoviceTask"));
    task_text = ComponentAt<rt::Text>(Widget("Dynamic/NoviceTask/Task_image/Text"));
    close_btn = ComponentAt<rt::Button>(Widget("Dynamic/Close_btn"));

    for (int i = 0; i < TaskCount; ++i) {
        taskGroup[static_cast<size_t>(i)].Reset(Widget(content + kRows[i]));
        taskButtons[static_cast<size_t>(i)] = ComponentAt<rt::Button>(Widget(content + kButtons[i]));
    }
    weaponNumText = ComponentAt<rt::Text>(Widget(content + "get500Mat/weaponNum_text"));
    timerText = ComponentAt<rt::Text>(Widget(content + "getFrontWeapon/Timer_text"));
    frontDiscriText = ComponentAt<rt::Text>(Widget(content + "getFrontWeapon/discri_text"));
    carNumText = ComponentAt<rt::Text>(Widget(content + "get10000Coins/weaponNum_text"));
    stageDiscriText = ComponentAt<rt::Text>(Widget(content + "level5_Reward/discri_text"));
    stageCarNumText = ComponentAt<rt::Text>(Widget(content + "level5_Reward/carNum_text"));
    levelRow.Reset(Widget(content + "level20_Reward"));
    levelButton = ComponentAt<rt::Button>(Widget(content + "level20_Reward/GetHeal_Button"));
    levelNumText = ComponentAt<rt::Text>(Widget(content + "level20_Reward/carNum_text"));
    worldBossRow.Reset(Widget(content + "WorldBoss"));
    worldBossTimer = ComponentAt<rt::Text>(Widget(content + "WorldBoss/Timer_text"));
    dailyButton = ComponentAt<rt::Button>(Widget(content + "DailyQuest/GetCoins_Button"));
    dailyText = ComponentAt<rt::Text>(Widget(content + "DailyQuest/detail_text"));
}

// Reads the root's own y, which Show later overwrites and then applies to the Dynamic child. Run
// after a Show, it would pick up the y that Show had set instead.
void UINoobMissionView::Init() {
    originPos = GetNode()->LocalPosition().y;
}

void UINoobMissionView::Start() {
    SetText(task_text, Title);
    SetText(frontDiscriText, "Super chainsaw ignores defense");
    SetText(stageDiscriText, "Attack Enhance");
    SetText(stageCarNumText, std::string("Arrivals ") + kRed + "Level-4" + kEndColor);
    const std::string content = kContent;
    for (const char* button : {"get500Mat/GetMat_Button", "getFrontWeapon/GetFrontWeapon_Button",
                               "get10000Coins/GetCoins_Button", "level5_Reward/GetHeal_Button",
                               "DailyQuest/GetCoins_Button"}) {
        SetText(ComponentAt<rt::Text>(Widget(content + button + "/Text")), CollectLabel);
    }

    // Takes a member function pointer so that one lambda serves seven buttons. A button missing
    // from the layout is skipped and the rest still work.
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UINoobMissionView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    bind(taskButtons[kWeaponsTask], &UINoobMissionView::OnClick1);
    bind(taskButtons[kFrontTask], &UINoobMissionView::OnClick2);
    bind(taskButtons[kCarsTask], &UINoobMissionView::OnClick3);
    bind(taskButtons[kStageTask], &UINoobMissionView::OnClick4);
    bind(levelButton, &UINoobMissionView::OnClick5);
    bind(dailyButton, &UINoobMissionView::OnDailyQuest);
    bind(close_btn, &UINoobMissionView::OnClickShutPanel);

    // When the world boss is already open at Start, the row is hidden and Update skips its check,
    // so the screen does not close itself on the player.
    isWorld = PlayerDataManager::Initial()->IsOpenWorldBoss();
    if (isWorld) {
        SetActive(worldBossRow, false);
    }
}

// ---- every open -------------------------------------------------------------------------------

void UINoobMissionView::Show() {
    UIBase::Show();
    ShowPanel();
    if (UIManager::Initial()->IsAdaptive()) {
        GetNode()->SetLocalPosition(rt::Vec3{0.0f, AdaptiveRootY, 0.0f});
        if (rt::Button* b = close_btn.Get()) {
            // Moves just the height of the close button; x and z stay as laid out.
            const rt::Vec3 at = b->GetNode()->LocalPosition();
            b->GetNode()->SetLocalPosition(rt::Vec3{at.x, AdaptiveCloseY, at.z});
        }
    } else {
        GetNode()->SetLocalPosition(rt::Vec3{0.0f, StandardRootY, 0.0f});
    }
    if (rt::Node* d = dynamic.Get()) {
        d->SetLocalPosition(rt::Vec3{0.0f, originPos, d->LocalPosition().z});
    }
}

void UINoobMissionView::ShowPanel() {
    // Opened again while closing: the slide-out must not close the screen under the player.
    closing = false;
    if (rt::Image* dim = blackBG_Image.Get()) {
        // The closing fade must be stopped before the alpha is restored, or it would go on
        // darkening towards 0.
        rt::Tween::Kill(dim);
        dim->color.a = dimAlpha;
    }
    if (rt::Node* panel = noviceTask.Get()) {
        rt::Tween::Kill(panel);
    }

    PlayerDataManager* player = PlayerDataManager::Initial();
    // Needs to come before RefreshTasks, because the front weapon task is judged by this remaining
    // time.
    totolTime = static_cast<float>(player->CompareCurrentTimeWithLimitTime());
    SetTimerText();
    rt::Scheduler& scheduler = GetScene()->GetScheduler();
    // Drops a tick left from the last opening. Without this, reopening would leave two chains
    // running and the countdown would lose time twice as fast.
    scheduler.Cancel(countDownTask);
    countDownTask = 0;
    if (totolTime > 0.0f) {
        // A one-shot task that CountDown arms again while time is left. With no time left, nothing
        // is scheduled.
        countDownTask = scheduler.After(this, CountDownSeconds, [this] { CountDown(); });
    }

    RefreshTasks();
    for (int i = 0; i < TaskCount; ++i) {
        const std::vector<PlayerObtainNoobMissionReward>& records = player->GetHasObtain();
        // A task with no saved record counts as not collected here, so its row stays visible, but
        // Collectable refuses it and its button is grey.
        const bool collected = static_cast<size_t>(i) < records.size() && records[static_cast<size_t>(i)].hasGetReward;
        SetActive(taskGroup[static_cast<size_t>(i)], !collected);
    }
    ButtonEvent::Initial()->SwayPosMove(noviceTask.Get());
}

// Brings texts and buttons in line with the player's data but leaves row visibility alone, which
// is up to ShowPanel and RefreshPanel.
void UINoobMissionView::RefreshTasks() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const NoobMissionUnlockCondition condition = player->GetUnlockCondition();
    // The limits must be stored before the loop below, since Collectable compares the holdings
    // with these fields.
    weaponLimitIn500Mat = condition.getMatWeaponNumRequire;
    weaponLimitIn10kCoins = condition.getCoinsWeaponNumRequire;
    SetText(weaponNumText, WeaponsText(static_cast<int>(player->GetHoldWeapon().size()), weaponLimitIn500Mat));
    SetText(carNumText, CarsText(static_cast<int>(player->GetHoldCar().size()), weaponLimitIn10kCoins));
    SetText(levelNumText, std::to_string(player->TotalWeaponLevel()) + "/" + std::to_string(carNum_text_12));
    for (int i = 0; i < TaskCount; ++i) {
        SetLook(taskButtons[static_cast<size_t>(i)], Collectable(i));
    }
    SetLook(levelButton, LevelRewardCollectable());
    RefreshDailyQuest();
}

void UINoobMissionView::RefreshDailyQuest() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const int count = player->GetMissionCount();
    const bool taken = player->GetDailyQuestAward();
    // A taken award wins over the count, so the row asks the player to come back even though the
    // battles are still counted.
    SetText(dailyText, taken ? ComeBackTomorrow : DailyText(count, dailyQuest_Count));
    SetLook(dailyButton, !taken && count >= dailyQuest_Count);
}

// The one rule for the four recorded tasks. The buttons' looks and the click handlers both ask it,
// so a press on a button whose look is out of date pays nothing. An index outside the records, or
// a reward already taken, gives false.
bool UINoobMissionView::Collectable(int task) const {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const std::vector<PlayerObtainNoobMissionReward>& records = player->GetHasObtain();
    if (task < 0 || static_cast<size_t>(task) >= records.size() || records[static_cast<size_t>(task)].hasGetReward) {
        return false;
    }
    switch (task) {
    case kWeaponsTask:
        return static_cast<int>(player->GetHoldWeapon().size()) >= weaponLimitIn500Mat;
    case kFrontTask:
        // This task waits for the time window to run out, so it becomes collectable at zero and
        // not before.
        return totolTime <= 0.0f;
    case kCarsTask:
        return static_cast<int>(player->GetHoldCar().size()) >= weaponLimitIn10kCoins;
    case kStageTask:
        // Strictly greater: the player must have gone past StageRequire, and standing on it is not
        // enough.
        return player->GetGate().stage > StageRequire;
    default:
        return false;
    }
}

// No record of its own: the weapon it grants is its record.
bool UINoobMissionView::LevelRewardCollectable() const {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // The second test turns false once OnClick5 has granted the weapon, which stops a second
    // payout. A player who got the weapon some other way cannot collect it here either.
    return player->TotalWeaponLevel() >= carNum_text_12 && !player->GetWeaponExist(LevelRewardWeapon);
}

// ---- timers -----------------------------------------------------------------------------------

void UINoobMissionView::SetTimerText() {
    const int whole = static_cast<int>(totolTime);
    // Minutes and seconds leave the hours out: 3725 seconds gives 2 and 5. The text is built from
    // the full number and does show the hours.
    minRemain = (whole % 3600) / 60;
    secRemain = static_cast<float>(whole % 60);
    SetText(timerText, TimerText(whole));
}

void UINoobMissionView::CountDown() {
    // The task has just fired, so its id is spent; clearing it keeps ShowPanel from cancelling a
    // stale one.
    countDownTask = 0;
    if (totolTime <= 0.0f) {
        return;
    }
    totolTime -= 1.0f;
    // A device clock moved, or an app paused with the screen up, would leave the text off the
    // real window: follow the window when the two part by more than a tick.
    const float left = static_cast<float>(PlayerDataManager::Initial()->CompareCurrentTimeWithLimitTime());
    // From 100 the tick gives 99. A window reading of 98 is tolerated as rounding between the two
    // clocks, while 97 differs by 2 and replaces the count.
    if (std::fabs(left - totolTime) > 1.0f) {
        totolTime = left;
    }
    // Both the subtraction and the window's own reading can fall below zero, so the floor comes
    // after the correction.
    if (totolTime < 0.0f) {
        totolTime = 0.0f;
    }
    SetTimerText();
    if (totolTime > 0.0f) {
        countDownTask = GetScene()->GetScheduler().After(this, CountDownSeconds, [this] { CountDown(); });
    }
}

void UINoobMissionView::Update() {
    // CountDown changes just the text, so this is what turns the front weapon button green at
    // zero. Once the reward is collected, Collectable gives false and the button stays grey.
    if (totolTime <= 0.0f) {
        SetLook(taskButtons[kFrontTask], Collectable(kFrontTask));
    }
    if (isWorld || closing) {
        return;
    }
    const std::string left = CountdownManager::GetOpenWorldBoss();
    SetText(worldBossTimer, BossIsComing + left + kEndColor);
    // The countdown call returns this text in place of a time when the boss opens. Setting isWorld
    // makes that happen once, so a player who reopens the screen is not thrown out again.
    if (left == BossOpenText) {
        isWorld = true;
        SetActive(worldBossRow, false);
        OnClickShutPanel();
    }
}

// ---- the tasks --------------------------------------------------------------------------------

void UINoobMissionView::Collected(int task) {
    PlayerDataManager::Initial()->MarkObtain(task);
    if (task >= 0 && task < TaskCount) {
        SetLook(taskButtons[static_cast<size_t>(task)], false);
    }
}

// Hides collected rows and does not bring one back; ShowPanel sets both states on the next
// opening. Stopping at the shorter of the two lists keeps a short record list from being read past
// its end.
void UINoobMissionView::RefreshPanel() {
    const std::vector<PlayerObtainNoobMissionReward>& records = PlayerDataManager::Initial()->GetHasObtain();
    for (int i = 0; i < TaskCount && static_cast<size_t>(i) < records.size(); ++i) {
        if (records[static_cast<size_t>(i)].hasGetReward) {
            SetActive(taskGroup[static_cast<size_t>(i)], false);
        }
    }
}

void UINoobMissionView::OnClick1() {
    // Tested again at press time, because the button's look dates from the last refresh. The other
    // collect handlers open with the same kind of test.
    if (!Collectable(kWeaponsTask)) {
        return;
    }
    PlayerDataManager::Initial()->AddMoney(MatReward, CurrencyType::strongFossil);
    Collected(kWeaponsTask);
    GAManager::Initial()->GADesignEvent(GADotID::TaskHaveWeapons5);
    RefreshPanel();
}

void UINoobMissionView::OnClick2() {
    if (!Collectable(kFrontTask)) {
        return;
    }
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddCar(FrontRewardCar, 0, FrontRewardWeapon);
    player->SetCarShow(FrontRewardCar);
    player->SetWeaponShow(FrontRewardWeapon);
    player->AddWeapon(FrontRewardWeapon, 0);
    Collected(kFrontTask);
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockCarByTask, FrontRewardCar));
    // Sent after the new car and weapon are owned and set as shown, so a listener that reads the
    // player's selection finds the new pair.
    MessageManage::Initial()->Send(MessageEnum::CreatePlayer);
    // The home screen's car strip shows the new car.
    UIManager::Initial()->UIOpenPanel(UIPanel::UIHome);
    RefreshPanel();
    // One more car and one more weapon: the collection rows move on.
    RefreshTasks();
}

void UINoobMissionView::OnClick3() {
    if (!Collectable(kCarsTask)) {
        return;
    }
    PlayerDataManager::Initial()->AddMoney(CoinsReward, CurrencyType::Money);
    Collected(kCarsTask);
    GAManager::Initial()->GADesignEvent(GADotID::TaskHaveCar6);
    RefreshPanel();
}

void UINoobMissionView::OnClick4() {
    if (!Collectable(kStageTask)) {
        return;
    }
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddWeapon(StageRewardWeapon, 2);
    // The weapon is added first and shown second, so the selection does not point at something the
    // player lacks.
    player->SetWeaponShow(StageRewardWeapon);
    Collected(kStageTask);
    GAManager::Initial()->GADesignEvent(GADotID::TaskArrivalsLevel5);
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockWeapon, StageRewardWeapon));
    RefreshPanel();
}

void UINoobMissionView::OnClick5() {
    if (!LevelRewardCollectable()) {
        return;
    }
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddWeapon(LevelRewardWeapon, 1);
    player->SetWeaponShow(LevelRewardWeapon);
    player->MarkObtain(kLevelRecord);
    SetLook(levelButton, false);
    MessageManage::Initial()->Send(MessageEnum::CreatePlayer);
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockWeaponByTask, LevelRewardWeapon));
    // Concerns the four recorded tasks; the level row stays on screen with its button grey.
    RefreshPanel();
}

void UINoobMissionView::OnDailyQuest() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // The same two conditions as in RefreshDailyQuest, turned around. Changing one without the
    // other would leave a green button that pays nothing, or a grey one that hides a reward.
    if (player->GetDailyQuestAward() || player->GetMissionCount() < dailyQuest_Count) {
        return;
    }
    player->AddMoney(DailyQuestReward, CurrencyType::Money);
    // Must be set before the refresh, which reads the flag to switch the text and grey the button.
    player->SetDailyQuestAward(true);
    RefreshDailyQuest();
}

// ---- closing ----------------------------------------------------------------------------------

void UINoobMissionView::OnClickShutPanel() {
    // A second press, or the boss opening during the slide, ends here, so the close message goes
    // out once. The flag stays set until ShowPanel clears it.
    if (closing) {
        return;
    }
    closing = true;
    rt::Node* panel = noviceTask.Get();
    if (rt::Image* dim = blackBG_Image.Get()) {
        rt::Tween::Kill(dim);
        rt::Tween::Fade(dim, 0.0f, CloseSeconds);
    }
    // Captures nothing, so it can run at the end of the tween without touching this view's fields.
    auto close = [] {
        MessageManage::Initial()->Send(MessageEnum::CloseNoobMissionView);
        UIManager::Initial()->UIClosePanel(UIPanel::UINoobMission);
    };
    // Without a panel there is no slide whose end could close the screen, so it closes at once.
    if (panel == nullptr) {
        close();
        return;
    }
    rt::Tween::Kill(panel);
    const float z = panel->LocalPosition().z;
    // The slide lasts as long as the dimmer's fade, so both finish together before the screen
    // closes. Keeping z leaves the panel's depth unchanged on the way out.
    rt::Tween::Move(panel, rt::Vec3{-1000.0f, 0.0f, z}, CloseSeconds).OnComplete(close);
}
