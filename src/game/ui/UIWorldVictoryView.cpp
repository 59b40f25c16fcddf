/*
 * Shows what the won fight paid and how much money the player has, then leads back home. Show()
 * works the award text out from the boss's table row and the Earnings percentage for display;
 * nothing here adds money. Start() subscribes GetMoneyChanged() to the money message and
 * OnDestroy() removes it, so the balance can be redrawn while the shop is used from this screen.
 * Next() is guarded by the flag left, which Show() clears again for the next opening.
 */
#include "game/ui/UIWorldVictoryView.h"

#include "game/app/MessageManage.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/PropertyManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIWorldBossView.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIWorldVictoryView);

namespace {

constexpr int kAwardCoins = 1;

// The coins block sits higher on a tall display, as on the gate's victory screen.
const rt::Vec3 kPurchaseTall{273.0f, 806.4f, 0.0f};
const rt::Vec3 kPurchaseShort{273.0f, 713.3f, 0.0f};

// The Earnings percentage of the player's Earnings level; 0 when the table has no such row.
int EarningsPercent() {
    const int level = PropertyManager::LevelIn(PlayerDataManager::Initial()->GetProperty(), UIWorldVictoryView::upgradeType);
    return PropertyManager::GetPropertyPercent(UIWorldVictoryView::upgradeType, level);
}

} // namespace

std::string UIWorldVictoryView::AwardText(int awardType, int award, int earningsPercent) {
    if (awardType != kAwardCoins) {
        return std::to_string(award);
    }
    // The percentage is the whole payout, with 100 meaning no bonus, so the award is taken off
    // again: 150 * 1000 / 100 - 1000 = 500. The product is widened first because 150 * 20000000
    // would not fit a 32-bit int. Integer division drops fractions: 125 percent of 3 gives 3, a
    // bonus of 0.
    const long long bonus = static_cast<long long>(earningsPercent) * award / 100 - award;
    return std::to_string(award) + "<color=#9b1613>+" + std::to_string(bonus) + "</color>";
}

// ---- making the screen ------------------------------------------------------------------------

void UIWorldVictoryView::Awake() {
    const std::string hint = "VictoryPanel/Static/VictoryHint/";
    hint1 = ComponentAt<rt::Text>(Widget(hint + "Hint_1"));
    awardMoney = ComponentAt<rt::Text>(Widget(hint + "Hint_2/AwardMoney"));
    moneyIcon = ComponentAt<rt::Image>(Widget(hint + "Hint_2/MoneyIcon"));
    rewardText = ComponentAt<rt::Text>(Widget(hint + "Hint_2/Reward"));
    purchase.Reset(Widget("VictoryPanel/Purchase"));
    moneyText = ComponentAt<rt::Text>(Widget("VictoryPanel/Purchase/MoneyInterface/MoneyText"));
    recharge = ComponentAt<rt::Button>(Widget("VictoryPanel/Purchase/Btn_Recharge"));
    continueButton = ComponentAt<rt::Button>(Widget("VictoryPanel/Dynamic/ContinueBtn"));
    continueText = ComponentAt<rt::Text>(Widget("VictoryPanel/Dynamic/ContinueBtn/Text"));
    // The source is held by handle so that Next() stops the same sound that Show() started.
    victoryAudio.Reset(AudioManager::Initial()->AddWaitSound(AudioSourcePanel::VictorySound, AudioPanel::Victory, 0.2f));
}

void UIWorldVictoryView::Init() {
    if (rt::Node* block = purchase.Get()) {
        block->SetLocalPosition(UIManager::Initial()->IsAdaptive() ? kPurchaseTall : kPurchaseShort);
    }
}

void UIWorldVictoryView::Start() {
    if (rt::Button* b = continueButton.Get()) {
        b->onClick.AddListener(this, [this] { Next(); });
    }
    if (rt::Button* b = recharge.Get()) {
        b->onClick.AddListener(this, [this] { OnClickShopping(); });
    }
    SetText(continueText, ContinueLabel);
    SetText(rewardText, RewardLabel);
    // Must be matched by the Remove() in OnDestroy() with the same message, owner and method;
    // otherwise the message centre would keep a handler for a view that is gone.
    MessageManage::Initial()->Logon(MessageEnum::MoneyChange, this, &UIWorldVictoryView::GetMoneyChanged);
}

void UIWorldVictoryView::OnDestroy() {
    MessageManage::Initial()->Remove(MessageEnum::MoneyChange, this, &UIWorldVictoryView::GetMoneyChanged);
}

// ---- every open -------------------------------------------------------------------------------

void UIWorldVictoryView::Show() {
    UIBase::Show();
    left = false;
    AudioManager::Initial()->PlaySound(victoryAudio.Get());
    SetText(hint1, Headline);
    // Without a row the icon and the amount are left as they were, and the rest of the opening
    // still runs.
    if (const WorldBoss* row = ItemManager::Initial()->GetWorldBoss(UIWorldBossView::WorldBossId)) {
        SetSprite(moneyIcon, IconFolder, row->awardType == kAwardCoins ? "icon_coin_40" : "icon_material_40");
        SetText(awardMoney, AwardText(row->awardType, row->award, EarningsPercent()));
    }
    // Called directly so that the balance is right on opening, without waiting for a money
    // message.
    GetMoneyChanged();
    SDKManager::Initial()->ShowFullAd();
}

void UIWorldVictoryView::GetMoneyChanged() {
    SetText(moneyText, PlayerDataManager::Initial()->GetMoney(CurrencyType::Money));
}

// ---- leaving ----------------------------------------------------------------------------------

void UIWorldVictoryView::OnClickShopping() {
    UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
}

void UIWorldVictoryView::Next() {
    if (left) {
        return;
    }
    // Set first, so that a double tap cannot count the mission twice.
    left = true;
    PlayerDataManager* player = PlayerDataManager::Initial();
    UIManager* ui = UIManager::Initial();
    player->AddMissionCount();
    AudioManager::Initial()->StopSound(victoryAudio.Get());
    AudioManager::Initial()->PlayBackground();
    // The boss's defeat and its reward are kept even if the app is closed before the next save.
    player->Storage();
    // Comes after the save; the flag here is false where the lost-fight screen passes true.
    ui->LeaveResult(UIPanel::UIWorldVictory, false);
}
