/*
 * Fills the popup from the current gate's row: its debris id leads to a reward entry, whose type
 * and ownership pick the weapon, car or revive layout. The two buttons then end the popup by
 * different routes. Restart goes through a rewarded ad and sends Revive, while Next moves to the
 * following gate, saves and leaves the result screen. The flag left, cleared by each Show, lets
 * just one of these exits take effect.
 */
#include "game/ui/UIBossFailView.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/CombatManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/ButtonEvent.h"
#include "game/ui/UIBossFailModel.h"
#include "game/ui/UIFailView.h"
#include "game/ui/UIManager.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <cmath>
#include <cstdio>

RT_REGISTER_COMPONENT(UIBossFailView);

namespace {

constexpr int kWholeCar = 6;
constexpr int kWholeWeapon = 7;
constexpr const char* kWeaponPath = "Panel/Background/Weapon/";

// A strength as the garage shows it: whole numbers without decimals.
std::string Number(float value) {
    // 12.0 gives "12" and 12.5 gives "12.5". Only an exact whole value loses its decimal: 2.96 is
    // rounded by the format and comes out as "3.0".
    if (std::floor(value) == value) {
        return std::to_string(static_cast<int>(value));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

} // namespace


void UIBossFailView::Awake() {
    model = ModelManager::Initial()->GetT<UIBossFailModel>();
    const std::string w = kWeaponPath;
    panel.Reset(Widget("Panel"));
    nextButton = ComponentAt<rt::Button>(Widget("Panel/Btn/NextBtn"));
    restartButton = ComponentAt<rt::Button>(Widget("Panel/Btn/RestartBtn"));
    title = ComponentAt<rt::Text>(Widget("Panel/Background/Text"));
    car.Reset(Widget("Panel/Background/Car"));
    carIcon = ComponentAt<rt::Image>(Widget("Panel/Background/Car/CarIcom"));
    weapon.Reset(Widget("Panel/Background/Weapon"));
    weaponItem = ComponentAt<rt::Image>(Widget(w + "WeaponItem"));
    weaponPos = ComponentAt<rt::Image>(Widget(w + "WeaponAttack/WeaponPos"));
    propertyIcon = ComponentAt<rt::Image>(Widget(w + "WeaponAttack/Bg/PropertyIcon"));
    propertyText = ComponentAt<rt::Text>(Widget(w + "WeaponAttack/Bg/PropertyText"));
    special = ComponentAt<rt::Text>(Widget(w + "PropsIntroduce/Special"));
    reborn.Reset(Widget("Panel/Background/Reborn"));
}

void UIBossFailView::Start() {
    if (rt::Button* b = nextButton.Get()) {
        b->onClick.AddListener(this, [this] { Next(); });
    }
    if (rt::Button* b = restartButton.Get()) {
        b->onClick.AddListener(this, [this] { Restart(); });
    }
}

void UIBossFailView::Show() {
    UIBase::Show();
    // Cleared on each showing, or both buttons would stay dead after the first exit.
    left = false;
    ButtonEvent::Initial()->ClickPopUpWindows(panel.Get());
    ShowPrize();
}

void UIBossFailView::ShowPrize() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // A missing model, gate or reward leaves prize null, which makes both flags below false and
    // ends in the revive layout.
    const CheckPoin* row = model != nullptr ? model->GetCheckPoin() : nullptr;
    const AwardList* prize = row != nullptr && model != nullptr ? model->GetAwardList(row->debris) : nullptr;
    const bool weaponPrize = prize != nullptr && prize->awardType == kWholeWeapon;
    const bool carPrize = prize != nullptr && prize->awardType == kWholeCar;
    if (weaponPrize && !player->GetWeaponExist(prize->awardID)) {
        SetText(title, PrizeTitle);
        // Each layout sets all three nodes, because the popup may still show the one chosen last
        // time.
        SetActive(car, false);
        SetActive(reborn, false);
        SetActive(weapon, true);
        ShowWeapon(prize->awardID);
        return;
    }
    if (carPrize && !player->GetCarExist(prize->awardID)) {
        SetText(title, PrizeTitle);
        SetActive(weapon, false);
        SetActive(reborn, false);
        SetActive(car, true);
        SetSprite(carIcon, "UI/icon/Car", "icon_car_" + std::to_string(prize->awardID));
        return;
    }
    // A prize already held, or none at all: the popup offers the revive alone.
    SetText(title, RebornTitle);
    SetActive(weapon, false);
    SetActive(car, false);
    SetActive(reborn, true);
}

void UIBossFailView::ShowWeapon(int weaponId) {
    SetSprite(weaponItem, "UI/icon/Weapon", std::to_string(weaponId));
    const WeaponShow* show = PlayerDataManager::Initial()->GetWeaponShow(weaponId);
    // A weapon without a WeaponShow row counts as type 0 and gets the front icon.
    const int weaponType = show != nullptr ? show->weaponType : 0;
    // The model needs no check here: ShowPrize comes this far only with a prize, and it finds a
    // prize only through the model.
    const WeaponUpgrade* attack = model->GetWeaponUpgrade(weaponId);
    const BuffWeaponUpgrade* buff = model->GetBuffWeaponUpgrade(weaponId);
    switch (weaponType) {
    case 0:
    case 1:
        SetSprite(weaponPos, "Divide/US", weaponType == 0 ? "icon_shopFront" : "icon_shopRoof");
        SetSprite(propertyIcon, "UI/Balance", "icon_Attack_mini");
        SetText(propertyText, attack != nullptr ? std::to_string(attack->upgradeAttack) : "");
        break;
    case 2:
        SetSprite(weaponPos, "Divide/US", "icon_shopRear");
        SetSprite(propertyIcon, "UI/Balance", "icon_buff_mini");
        // The same field is a percentage here and a plain number for type 3: 15 reads "15%" here
        // and "15" there.
        SetText(propertyText, buff != nullptr ? Number(buff->buffUpgradeAttack) + "%" : "");
        break;
    case 3:
        SetSprite(weaponPos, "Divide/US", "icon_shopRear");
        SetSprite(propertyIcon, "UI/Balance", "icon_Attack_mini");
        SetText(propertyText, buff != nullptr ? Number(buff->buffUpgradeAttack) : "");
        return;   // the special rear weapon keeps its special line as it was
    default:
        return;
    }
    if (const Weapon* row = ItemManager::Initial()->GetWeapon(weaponId)) {
        if (rt::Text* text = special.Get()) {
            // The table writes the word null for a weapon without an introduction, and that line
            // is hidden. Otherwise the node is switched on again, since an earlier weapon may have
            // hidden it.
            const bool none = row->introduce == "null";
            text->GetNode()->SetActive(!none);
            if (!none) {
                text->SetText(row->introduce);
            }
        }
    }
}

void UIBossFailView::Restart() {
    if (left) {
        return;
    }
    // The flag is not set yet, so an ad that does not pay leaves both buttons working.
    SDKManager::Initial()->ShowRewardAd(rt::CallWhileAlive(this, &UIBossFailView::ADSRestart));
}

void UIBossFailView::ADSRestart() {
    // Tested again because Next may have been taken between the ad request and this call.
    if (left) {
        return;
    }
    left = true;
    // "all_video" is counted by SDKManager for every paid ad.
    GAManager::Initial()->GADesignEvent(GADotID::Level10Video);
    PlayerDataManager::Initial()->AddMissionCount();
    // The combat screen's EnemyInit reads this flag to give the boss the health it had left, so it
    // is set before Revive starts the way back.
    CombatManager::Initial()->SetBossAgain(true);
    MessageManage::Initial()->Send(MessageEnum::Revive);
}

void UIBossFailView::Next() {
    if (left) {
        return;
    }
    left = true;
    PlayerDataManager* player = PlayerDataManager::Initial();
    UIManager* ui = UIManager::Initial();
    player->AddMissionCount();
    // Kept before NextStage is called, so the event names the lost gate: losing gate 10 reports 10
    // and asks for 11.
    const int gateNumber = player->GetNumber();
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::GameFail, gateNumber));
    // NextStage and Clear both come before Storage, so the save holds their result.
    player->NextStage(player->GetGate().stage + 1, gateNumber + 1);
    player->Clear();
    // Leaving a result screen saves, as the other result screens do.
    player->Storage();
    ui->LeaveResult(UIPanel::UIBossFail, true);
    // The number is asked for again, so the ad rule judges the player's state after NextStage and
    // not the kept gateNumber.
    if (UIFailView::WantsInterstitial(player->GetTextJust(), player->GetNumber())) {
        SDKManager::Initial()->ShowFullAd();
    }
}
