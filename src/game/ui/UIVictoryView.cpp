/*
 * Shows what a won fight earned, pays it once and moves the player on. Show resets the per-visit
 * state and PreparePanel picks one of three paths: a bonus round, a gate with a piece or item to
 * hand out, or a plain gate reward. The item path hides the panel until the notice is confirmed,
 * and AfterShow then brings it back. Leaving goes through the continue button or a paid ad; both
 * set left, so a single payout is made, and then RefreshNext advances the gate, while a bonus
 * round ends in Refresh.
 */
#include "game/ui/UIVictoryView.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/PropertyManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageModel.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(UIVictoryView);

namespace {

// The first two values are compared with a gate's awardid and the next three with an award row's
// awardType. They are separate fields, so the numbers must not be mixed.
constexpr int kAwardCoins = 0;
constexpr int kAwardMaterial = 1;
constexpr int kCarFragment = 2;
constexpr int kWholeCar = 6;
constexpr int kWholeWeapon = 7;
// Compared with pointType, where UIStageView also gives 1 the boss icon.
constexpr int kBossPoint = 1;

// Clear of the fight HUD's health bars left behind the panel (its enemy bar ends 752 units above the
// centre) and of the trophy; the block is drawn at 0.8 of its size (the template's scale).
const rt::Vec3 kPurchaseTall{330.0f, 793.1f, 0.0f};
const rt::Vec3 kPurchaseShort{330.0f, 700.0f, 0.0f};

const AwardList* FindAward(int id) {
    // The first row with the id wins. The result points into the config table itself, and null
    // means no row has that id.
    for (const AwardList& entry : ConfigManager::Initial()->ConfigReward.awardList) {
        if (entry.id == id) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// ---- the rules --------------------------------------------------------------------------------

int UIVictoryView::ContinuePay(int awardID, int rewardCount, int upgradeValue) {
    if (awardID == kAwardMaterial) {
        return rewardCount;
    }
    // upgradeValue is a percentage and the division drops the remainder: 250 coins at 120 pay 300,
    // while 15 at 110 pay 1650 / 100 = 16.
    if (awardID == kAwardCoins) {
        return rewardCount * upgradeValue / 100;
    }
    // An unknown award id is worth nothing, which also makes AdPay return 0 for it.
    return 0;
}

int UIVictoryView::AdPay(int awardID, int rewardCount, int upgradeValue) {
    // The multiplier is applied after the percentage has been cut to whole coins, so 15 coins at
    // 110 are multiplied from 16, not from 16.5. Material pays the same with or without the ad.
    if (awardID == kAwardCoins) {
        return ContinuePay(awardID, rewardCount, upgradeValue) * AdMultiplier;
    }
    return ContinuePay(awardID, rewardCount, upgradeValue);
}

int UIVictoryView::BonusShown(int interest, int rewardCount) {
    if (interest == static_cast<int>(InterestEnum::Strengthen)) {
        return rewardCount + BonusMaterialExtra;
    }
    // The coin amount on the panel leaves the upgrade out. It equals what BonusPay gives at 100
    // percent; a higher percentage pays more than is shown.
    return rewardCount * BonusCoinsPerPick + BonusCoinsBase;
}

int UIVictoryView::BonusPay(int interest, int rewardCount, int upgradeValue) {
    if (interest == static_cast<int>(InterestEnum::Strengthen)) {
        return rewardCount + BonusMaterialExtra;
    }
    // The product in integers, the share and the base in floating point.
    const int product = rewardCount * upgradeValue * BonusCoinsPerPick;
    // The fraction is dropped only after the base is added: a product of 345 contributes 3.45, and
    // the cast then keeps the whole part of the sum.
    return static_cast<int>(static_cast<float>(product) / 100.0f + static_cast<float>(BonusCoinsBase));
}

std::string UIVictoryView::GateHeadline(const std::string& enemyName, bool bossBlank) {
    // The blank goes between the coloured tags, in front of the name; callers ask for it only on
    // some boss gate headlines.
    return std::string("<color=#454E51>Beat </color><color=#9b1613>Opponent </color>") + (bossBlank ? " " : "") +
           "<color=#9b1613>" + enemyName + "</color>";
}

bool UIVictoryView::WantsInterstitial(bool bonusRound, int group, int gateNumber) {
    // The ad is skipped in just one case: an ordinary round, a player in that one group, and a
    // gate number up to and including EarlyGates.
    return bonusRound || group != LastGroupWithoutEarlyAds || gateNumber > EarlyGates;
}

// ---- making the screen ------------------------------------------------------------------------

void UIVictoryView::Awake() {
    const std::string hint = "VictoryPanel/Static/VictoryHint/";
    rewardBlock.Reset(Widget("VictoryPanel/Static"));
    headline = ComponentAt<rt::Text>(Widget(hint + "Hint_1"));
    rewardLine.Reset(Widget(hint + "Hint_2"));
    awardMoney = ComponentAt<rt::Text>(Widget(hint + "Hint_2/AwardMoney"));
    rewardText = ComponentAt<rt::Text>(Widget(hint + "Hint_2/Reward"));
    moneyIcon = ComponentAt<rt::Image>(Widget(hint + "Hint_2/MoneyIcon"));
    adButtonNode.Reset(Widget("VictoryPanel/Static/getReward_Btn"));
    adButton = ComponentAt<rt::Button>(adButtonNode.Get());
    adIcon = ComponentAt<rt::Image>(Widget("VictoryPanel/Static/getReward_Btn/matOrCoin_image"));
    restartShow.Reset(Widget("VictoryPanel/Static/RestartShow"));
    restartText = ComponentAt<rt::Text>(restartShow.Get());
    unlockBG.Reset(Widget("VictoryPanel/Static/UnlockBG"));
    bonusArt = ComponentAt<rt::Image>(Widget("VictoryPanel/Static/BonusArt"));
    unlockImage = ComponentAt<rt::Image>(Widget("VictoryPanel/Static/UnlockBG/UnlockImage"));
    unlockText = ComponentAt<rt::Text>(Widget("VictoryPanel/Static/UnlockBG/UnlockText"));
    continueNode.Reset(Widget("VictoryPanel/Dynamic/ContinueBtn"));
    continueButton = ComponentAt<rt::Button>(continueNode.Get());
    continueText = ComponentAt<rt::Text>(Widget("VictoryPanel/Dynamic/ContinueBtn/Text"));
    purchase.Reset(Widget("VictoryPanel/Purchase"));
    moneyText = ComponentAt<rt::Text>(Widget("VictoryPanel/Purchase/MoneyInterface/MoneyText"));
    recharge = ComponentAt<rt::Button>(Widget("VictoryPanel/Purchase/Btn_Recharge"));
    confetti.Reset(Widget("ConfettiBlastRainbow"));
    // The sound source is made once and kept; Show plays it on every opening, and both ways of
    // leaving stop it.
    victoryAudio.Reset(AudioManager::Initial()->AddWaitSound(AudioSourcePanel::VictorySound, AudioPanel::Victory, 0.2f));
}

void UIVictoryView::Init() {
    if (rt::Image* image = unlockImage.Get()) {
        // Remembers the picture's starting fill before any progress is shown on it, so that
        // UnlockCar can restore it on a later opening.
        unlockFill = image->GetMaterialFloat("_Fill", 0.0f);
    }
    if (rt::Node* block = purchase.Get()) {
        block->SetLocalPosition(UIManager::Initial()->IsAdaptive() ? kPurchaseTall : kPurchaseShort);
    }
}

void UIVictoryView::Start() {
    // A button missing from the template is skipped, and the others still get their actions.
    auto bind = [this](const rt::Handle<rt::Button>& button, void (UIVictoryView::*action)()) {
        if (rt::Button* b = button.Get()) {
            b->onClick.AddListener(this, [this, action] { (this->*action)(); });
        }
    };
    bind(adButton, &UIVictoryView::OnClickGetRewardNormal);
    bind(continueButton, &UIVictoryView::GotoNextStage);
    bind(recharge, &UIVictoryView::OnClickShopping);
    SetText(rewardText, RewardLabel);
    SetText(restartText, AdDescription);
    SetText(continueText, ContinueLabel);

    MessageManage* bus = MessageManage::Initial();
    // Keeps the purse text right when money changes while the panel is up, for example through the
    // shop opened from here. The second message resumes a panel that is waiting for its notice.
    bus->Logon(MessageEnum::MoneyChange, this, &UIVictoryView::GetMoneyChanged);
    bus->Logon(MessageEnum::PlayerHasConfirmedTheFragment, this, &UIVictoryView::AfterShow);
}

void UIVictoryView::OnDestroy() {
    // Both subscriptions from Start must end with the panel, since the bus was given this object.
    MessageManage* bus = MessageManage::Initial();
    bus->Remove(MessageEnum::MoneyChange, this, &UIVictoryView::GetMoneyChanged);
    bus->Remove(MessageEnum::PlayerHasConfirmedTheFragment, this, &UIVictoryView::AfterShow);
}

// ---- every open -------------------------------------------------------------------------------

void UIVictoryView::Show() {
    UIBase::Show();
    PlayerDataManager* player = PlayerDataManager::Initial();
    // The round's kind is fixed for the whole visit. The two flags below have to be cleared on
    // each opening: a left still set from the last win would make both the continue and the ad
    // button do nothing.
    bonusRound = CombatManager::Initial()->GetIsActivity();
    left = false;
    waitingForNotice = false;
    if (WantsInterstitial(bonusRound, player->GetTextJust(), player->GetNumber())) {
        SDKManager::Initial()->ShowFullAd();
    }
    AudioManager::Initial()->PlaySound(victoryAudio.Get());
    if (!bonusRound && !player->GetGate().seeBoos) {
        GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::GameWin, player->GetNumber()));
    }
    PreparePanel();
}

void UIVictoryView::PreparePanel() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    GetMoneyChanged();
    // Read once per opening, so the continue payout and the ad payout work from the same
    // percentage.
    upgradeLevel = PropertyManager::LevelIn(player->GetProperty(), upgradeType);
    upgradeValue = PropertyManager::GetPropertyPercent(upgradeType, upgradeLevel);

    // Every opening starts from the full panel; the branches below hide what they do not use.
    SetActive(rewardBlock, true);
    SetActive(continueNode, true);
    SetActive(confetti, true);
    SetActive(purchase, true);
    SetActive(rewardLine, true);
    if (rt::Image* art = bonusArt.Get()) {
        art->GetNode()->SetActive(bonusRound);
    }

    // This branch returns before the gate fields are filled, so check, awardID and isBossGate may
    // still hold an earlier gate's values. The bonus way out does not read them.
    if (bonusRound) {
        SetActive(adButtonNode, false);
        SetActive(restartShow, false);
        SetActive(unlockBG, false);
        SetText(headline, BonusHeadline);
        rewardCount = CombatManager::Initial()->GetPickAward();
        const int interest = static_cast<int>(player->GetInterestEnum());
        currencyType = interest == static_cast<int>(InterestEnum::Strengthen) ? CurrencyType::strongFossil
                                                                                : CurrencyType::Money;
        SetSprite(moneyIcon, IconFolder,
                  currencyType == CurrencyType::strongFossil ? "icon_material_40" : "icon_coin_40");
        SetText(awardMoney, std::to_string(BonusShown(interest, rewardCount)));
        SetSprite(bonusArt, "UI/Shopping", currencyType == CurrencyType::strongFossil ? "gem_stack" : "coin_stack");
        return;
    }

    // The last row of that id wins, as the table is read top to bottom.
    check = CheckPoin{};
    const int gateNumber = player->GetGate().gateNumber;
    for (const CheckPoin& row : ConfigManager::Initial()->ConfigCheck.checkPoin) {
        if (row.id == gateNumber) {
            check = row;
        }
    }
    rewardCount = check.award;
    awardID = check.awardid;
    debris = check.debris;
    isBossGate = check.pointType == kBossPoint;
    // The table writes the text "null" for a gate without a name of its own; the opponent's name
    // then comes from the fight.
    enemyName = check.name == "null" ? CombatManager::Initial()->GetName() : check.name;

    if (debris != 0) {
        const AwardList* entry = FindAward(debris);
        // An award id without a table row counts as held, so the code below can rely on entry
        // being there. Fragments and whole cars are both checked against the cars owned, weapons
        // against the weapons owned.
        const bool held = entry == nullptr ||
                          ((entry->awardType == kCarFragment || entry->awardType == kWholeCar) &&
                           player->GetCarExist(entry->awardID)) ||
                          (entry->awardType == kWholeWeapon && player->GetWeaponExist(entry->awardID));
        // Three outcomes follow. Something already held is dropped, something not yet handed out
        // at this gate takes the notice path, and something handed out earlier at this gate goes
        // straight to the account panel.
        if (held) {
            debris = 0;
        } else if (!player->GetGate().getDebris) {
            GrantDebris(*entry);
            return;
        }
    }
    AccountPanel();
}

void UIVictoryView::GrantDebris(const AwardList& entry) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    MessageManage* bus = MessageManage::Initial();
    // Everything that could be pressed to leave, and the reward itself, stays hidden until
    // AfterShow. The purse block is not touched.
    SetActive(continueNode, false);
    SetActive(confetti, false);
    SetActive(rewardBlock, false);
    SetActive(restartShow, false);
    // PreparePanel comes here only while the gate's getDebris is unset, so the gate is marked
    // before anything is given.
    player->HasGetDebris();
    awardItemID = entry.awardID;
    const int id = entry.awardID;
    // The notice is shown by the tips screen; without it open nobody would ever confirm it.
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
    // Finding the screen after the open request is the test of whether a confirmation can come at
    // all.
    waitingForNotice = UIManager::Initial()->Find(UIPanel::UIMessageTips) != nullptr;
    // In each case the notice's data is stored with the player before the message is sent, because
    // the message itself carries none.
    switch (entry.awardType) {
    case kCarFragment:
        player->MessageSendFragMentData(std::to_string(id));
        bus->Send(MessageEnum::FragmentTipMessage);
        player->AddCarDebri(id, 1);
        player->SetCarShow(id);
        break;
    case kWholeCar: {
        player->MessageGetFragmentWeaponData(id, kWholeCar);
        bus->Send(MessageEnum::FragmentWeaponTipMessage);
        player->SetCarShow(id);
        const CarAll* car = ItemManager::Initial()->GetCarAll(id);
        // A car that comes with a weapon needs the weapon added first, then the car is added with
        // that weapon and its site. Only the first entry of the list is used, and the empty check
        // guards front().
        if (car != nullptr && car->bring && !car->bringWeapon.empty()) {
            const BringWeapon& bring = car->bringWeapon.front();
            player->AddWeapon(bring.bringWeaponID, bring.bringWeaponSite);
            player->AddCar(id, bring.bringWeaponSite, bring.bringWeaponID);
        } else {
            player->AddCar(id);
        }
        GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockCar, id));
        break;
    }
    case kWholeWeapon:
        player->MessageGetFragmentWeaponData(id, kWholeWeapon);
        bus->Send(MessageEnum::FragmentWeaponTipMessage);
        player->SetWeaponShow(id);
        // The weapon's type is taken from its show entry, so SetWeaponShow comes first; without an
        // entry no weapon is added.
        if (const WeaponShow* show = player->GetWeaponShow(id)) {
            player->AddWeapon(show->id, show->weaponType);
        }
        GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::UnlockWeapon, id));
        break;
    default:
        break;
    }
    // With no tips screen the panel continues at once. The flag is raised first because AfterShow
    // ignores calls made while it is down.
    if (!waitingForNotice) {
        waitingForNotice = true;
        AfterShow();
    }
}

void UIVictoryView::SetIcons(const char* small, const char* large, bool sizeLarge) {
    SetSprite(moneyIcon, IconFolder, small);
    SetSprite(adIcon, IconFolder, large);
    if (!sizeLarge) {
        return;
    }
    // Only the coin offer asks for this fixed 50 by 50 size; the other callers leave the icon's
    // size alone.
    if (rt::Image* icon = adIcon.Get()) {
        if (auto* rect = icon->GetNode()->GetComponent<rt::RectTransform>()) {
            rect->sizeDelta = rt::Vec2{50.0f, 50.0f};
        }
    }
}

void UIVictoryView::ShowGateReward(bool withBlank) {
    GetMoneyChanged();
    // A boss gate offers no ad, whatever its currency, so both the button and its caption are
    // hidden. withBlank matters only here; ordinary gates pass false to the headline.
    if (isBossGate) {
        SetIcons(awardID == kAwardMaterial ? "icon_material_40" : "icon_coin_40", "icon_coin_120", false);
        SetText(awardMoney, std::to_string(rewardCount));
        SetText(headline, GateHeadline(enemyName, withBlank));
        SetActive(adButtonNode, false);
        SetActive(restartShow, false);
        return;
    }
    SetActive(rewardLine, true);
    SetText(headline, GateHeadline(enemyName, false));
    // No ad is offered for material, as AdPay would return the same amount as the continue button.
    if (awardID == kAwardMaterial) {
        SetActive(adButtonNode, false);
        SetActive(restartShow, false);
        currencyType = CurrencyType::strongFossil;
        SetIcons("icon_material_40", "icon_material_120", false);
        SetText(awardMoney, std::to_string(rewardCount));
    } else if (awardID == kAwardCoins) {
        SetActive(adButtonNode, true);
        SetActive(restartShow, true);
        currencyType = CurrencyType::Money;
        SetIcons("icon_coin_40", "icon_coin_120", true);
        // This is the table's amount before the upgrade. With 200 coins and an upgrade value of
        // 150, the panel shows 200 and the continue button pays 300.
        SetText(awardMoney, std::to_string(rewardCount));
    } else {
        // A currency the game does not know: no amount, no offer.
        SetActive(adButtonNode, false);
        SetActive(restartShow, false);
        SetText(awardMoney, "");
    }
}

void UIVictoryView::AccountPanel() {
    UnlockCar();
    ShowGateReward(true);
}

void UIVictoryView::AfterShow() {
    // Other notices (a car found on reaching a gate) confirm too; only ours goes on here.
    if (!waitingForNotice) {
        return;
    }
    // Cleared before the rest, so a second confirmation changes nothing and the continue button
    // works again.
    waitingForNotice = false;
    UnlockCar();
    SetActive(continueNode, true);
    SetActive(confetti, true);
    SetActive(rewardBlock, true);
    SetActive(purchase, true);
    ShowGateReward(false);
}

void UIVictoryView::UnlockCar() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    const CarUnlock* unlock = player->GetCarUnlock();
    // A missing unlock entry leaves buy null too, so the single test below covers both. It also
    // rules out a price of zero, which would break the divisions at the end.
    const BuyCar* buy = unlock != nullptr ? ItemManager::Initial()->GetBuyCar(unlock->carId) : nullptr;
    // A finished track, or a car without a price, has no progress to show.
    if (player->GetCompletion() || buy == nullptr || buy->price <= 0) {
        SetActive(unlockBG, false);
        return;
    }
    SetActive(unlockBG, true);
    rt::Image* image = unlockImage.Get();
    if (image != nullptr) {
        // The fill goes back to its remembered start unless the picture is the one named "Unlock";
        // otherwise progress from the last opening would still be on it.
        if (!(image->sprite && image->sprite->name == "Unlock")) {
            image->SetMaterialFloat("_Fill", unlockFill);
        }
        SetSprite(unlockImage, CarIconFolder, "Unlock_" + std::to_string(unlock->carId));
        // Fits the frame to the new picture's own size, since cars can have pictures of different
        // sizes.
        if (image->sprite) {
            if (auto* rect = image->GetNode()->GetComponent<rt::RectTransform>()) {
                rect->sizeDelta = rt::Vec2{static_cast<float>(image->sprite->width),
                                           static_cast<float>(image->sprite->height)};
            }
        }
    }
    // The text runs from the stored count to one more. With a price of 8 and a count of 3 it goes
    // from 300 / 8 = 37 to 400 / 8 = 50; a count of 7 goes from 87 to 100. RefreshNext updates the
    // stored count only when the player leaves.
    const int n = player->GetUnlockCount();
    ButtonEvent::Initial()->TextNumUp(unlockText.Get(), image, n * 100 / buy->price, (n * 100 + 100) / buy->price,
                                      2.0f, unlock->carId);
}

void UIVictoryView::GetMoneyChanged() {
    SetText(moneyText, PlayerDataManager::Initial()->GetMoney(CurrencyType::Money));
}

// ---- leaving ----------------------------------------------------------------------------------

void UIVictoryView::OnClickShopping() {
    // Opening the shop does not set left, so the reward can still be taken afterwards.
    UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
}

void UIVictoryView::GotoNextStage() {
    // A second press would pay and advance again, and leaving during a pending notice would skip
    // the rest of the panel.
    if (left || waitingForNotice) {
        return;
    }
    left = true;
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (bonusRound) {
        // The interest is read before Refresh, which changes it for the next bonus round; the
        // other order would pay in the wrong currency.
        const int interest = static_cast<int>(player->GetInterestEnum());
        player->AddMoney(BonusPay(interest, rewardCount, upgradeValue),
                         interest == static_cast<int>(InterestEnum::Strengthen) ? CurrencyType::strongFossil
                                                                                 : CurrencyType::Money);
        Refresh();
        return;
    }
    // An unknown award id pays nothing, but the player still moves on to the next gate.
    if (awardID == kAwardMaterial) {
        player->AddMoney(ContinuePay(awardID, rewardCount, upgradeValue), CurrencyType::strongFossil);
    } else if (awardID == kAwardCoins) {
        player->AddMoney(ContinuePay(awardID, rewardCount, upgradeValue), CurrencyType::Money);
    }
    ClearMarkersIfRowEnds();
    RefreshNext();
}

void UIVictoryView::OnClickGetRewardNormal() {
    if (left || bonusRound || waitingForNotice) {
        return;
    }
    // left is not set yet: if the ad never pays, the continue button must still work.
    // GetRewardNormalCallBack sets it once the payout arrives.
    SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &UIVictoryView::GetRewardNormalCallBack));
}

void UIVictoryView::GetRewardNormalCallBack() {
    // A late payout after the player has already gone on pays nothing twice.
    if (left) {
        return;
    }
    left = true;
    // "all_video" is counted by SDKManager for every paid ad.
    SDKManager::Initial()->SDKTime();
    GAManager::Initial()->GADesignEvent(GADotID::GameWinVideo);
    // The tips screen is opened before its message is sent, so that it is there to receive it. The
    // amount is stored with the player in between.
    UIManager::Initial()->UIOpenPanel(UIPanel::UIMessageTips);
    PlayerDataManager* player = PlayerDataManager::Initial();
    const int paid = AdPay(awardID, rewardCount, upgradeValue);
    // The last argument matches the shop's icon numbers: 2 for material and 1 for coins.
    if (awardID == kAwardMaterial) {
        player->AddMoney(paid, CurrencyType::strongFossil);
        player->MessageSendDataGoldMat(paid, 2);
    } else if (awardID == kAwardCoins) {
        player->AddMoney(paid, CurrencyType::Money);
        player->MessageSendDataGoldMat(paid, 1);
    }
    MessageManage::Initial()->Send(MessageEnum::CoinOrMatTipMessage);
    ClearMarkersIfRowEnds();
    RefreshNext();
}

void UIVictoryView::ClearMarkersIfRowEnds() {
    // Either condition is enough: a boss gate clears the marks whatever its number, and other
    // gates do so when their id divides evenly.
    if (isBossGate || check.id % ClearMarkersEvery == 0) {
        PlayerDataManager::Initial()->Clear();
    }
}

void UIVictoryView::GameClear() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // The gate set below is worked out from the current stage: stage 3 gives 3 * 15 - 14 = 31, and
    // stage 1 gives 1.
    player->SeeBoos();
    // Back to the first gate of the current stage.
    player->NextGate(player->GetGate().stage * UIStageModel::GatesPerStage - (UIStageModel::GatesPerStage - 1));
    player->PlayerGameClear(true);
    player->Clear();
}

void UIVictoryView::RefreshNext() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    MessageManage* bus = MessageManage::Initial();
    UIManager* ui = UIManager::Initial();
    const Gate& gate = player->GetGate();
    // Copied as a number because the branches below move the player, while the tests must keep
    // referring to the gate just won.
    const int gateNumber = gate.gateNumber;

    // The win is recorded against the old gate before any of the moves below.
    player->SetGateShow(gateNumber, GateType::Victory);
    player->AddMissionCount();
    player->SetUnlockCount();
    AudioManager::Initial()->StopSound(victoryAudio.Get());
    AudioManager::Initial()->PlayBackground();
    UIStageModel::CheckIsFullChallenge();

    // Opens the upgrade guide only for a starter weapon that is still unimproved and a guide step
    // not yet done. The step is marked as it opens, so it does not come up again.
    if (gate.stage == 1 && gateNumber == StrengthenGuideGate && !gate.seeBoos) {
        const PlayerHoldWeapon* starter = player->GetSpecificHoldWeapon(StarterWeapon);
        if (starter != nullptr && starter->weaponLevel <= 0 && !player->GetGuideStage(1).hasDown) {
            player->SetGuideStage(1);
            ui->UIOpenPanel(UIPanel::UIGuide);
        }
    }

    const int rows = static_cast<int>(ConfigManager::Initial()->ConfigCheck.checkPoin.size());
    // The last gate is judged by the number of table rows, not by its kind.
    const bool final = gateNumber >= rows;
    // A boss gate starts the next stage and an ordinary one the next gate. Past the end of the
    // table the player is sent back by GameClear, with the next-version notice only while
    // gameClear is not yet set. The final test in the first branch keeps a last boss gate from
    // opening a stage that has no rows.
    if (isBossGate && !final) {
        player->NextStage(gate.stage + 1, gateNumber + 1);
    } else if (final && !gate.gameClear) {
        GameClear();
        player->MessageSendText(NextVersionTip);
        ui->UIOpenPanel(UIPanel::UIMessageTips);
        bus->Send(MessageEnum::NormalTipMessage);
    } else if (!final) {
        player->NextGate(gateNumber + 1);
    } else {
        GameClear();
    }

    // The row redraws from the new gate first; UIStageMoveBack then puts its blocks in place and
    // makes the boss button usable again.
    bus->Send(MessageEnum::gateOrStageChange);
    bus->Send(MessageEnum::UIStageMoveBack);
    player->Storage();

    UIManager::Initial()->ReturnHome(UIPanel::UIVictory);
    UIManager::RebuildFight();

    // Read anew after the move, so the gift and the rating prompt depend on the gate just reached,
    // not on the one just won.
    const Gate& now = player->GetGate();
    if (now.stage == 1 && now.gateNumber == GiftGate && !now.seeBoos) {
        player->AddWeapon(GiftWeapon, GiftWeaponType);
        player->SetWeaponShow(GiftWeapon);
        // The weapon is given either way; only the guide depends on its step not being done.
        if (!player->GetGuideStage(0).hasDown) {
            player->SetGuideStage(0);
            ui->UIOpenPanel(UIPanel::UIGuide);
        }
    }
    ui->UIOpenPanel(UIPanel::UIDisPlay);
    if (now.gateNumber == RatingGate) {
        ui->UIOpenPanel(UIPanel::UIEvaluate);
    }
}

void UIVictoryView::Refresh() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // A bonus round counts as a battle for the daily mission, but the gate, its marks and the
    // unlock count stay as they are.
    player->AddMissionCount();
    player->SetResidueTime(BonusRoundCoolDown);
    // Has to come after the payout in GotoNextStage, which chooses the currency by the present
    // interest.
    player->ChangeActivityInterest();
    AudioManager::Initial()->StopSound(victoryAudio.Get());
    AudioManager::Initial()->PlayBackground();
    UIManager::Initial()->LeaveResult(UIPanel::UIVictory, false);
}
