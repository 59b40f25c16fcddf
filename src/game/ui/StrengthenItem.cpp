/*
 * Fills one weapon's row in the strengthen list and carries out its upgrade. Init sets what stays
 * fixed for the weapon and ends in Upgrades, which reads the held level from PlayerDataManager,
 * looks up that level and the one after it, and leaves hasNext, isBuy and strenMoney for the
 * button. StrengWeapon acts on those three: it shows a rewarded ad or takes material, and on
 * success both ways meet in Strengthen. That stores the new level and runs Upgrades again, so the
 * row and the next price follow.
 */
#include "game/ui/StrengthenItem.h"

#include "game/app/MessageManage.h"
#include "game/app/ModelManager.h"
#include "game/app/ResourcesManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRefitModel.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

RT_REGISTER_COMPONENT(StrengthenItem);

namespace {

// Kinds of an upgrade step.
constexpr int kPaidWithMaterial = 0;
constexpr int kFreeForVideo = 1;

constexpr const char* kNullText = "null";

// One level's numbers, whichever table the weapon's rows are in.
struct Step {
    float attack = 0.0f;
    int kind = 0;
    int price = 0;
};

// Copies the row into one common shape, turning the plain table's attack into a float. A buff
// weapon without a row does not fall through to the plain table. The empty result is how Upgrades
// learns that there is no further level.
std::optional<Step> StepOf(int weaponId, int level, bool isBuff) {
    const ItemManager* items = ItemManager::Initial();
    if (isBuff) {
        if (const BuffWeaponUpgrade* row = items->GetBuffWeaponUpgrade(weaponId, level)) {
            return Step{row->buffUpgradeAttack, row->buffUpgradeType, row->buffExpenditure};
        }
    } else if (const WeaponUpgrade* row = items->GetWeaponUpgrade(weaponId, level)) {
        return Step{static_cast<float>(row->upgradeAttack), row->upgradeType, row->expenditure};
    }
    return std::nullopt;
}

} // namespace

void StrengthenItem::Awake() {
    FindWidgets();
}

void StrengthenItem::FindWidgets() {
    // Both Awake and Init come here, so Init does not depend on Awake having run first. A second
    // pass would register the click listeners again.
    if (widgetsFound) {
        return;
    }
    widgetsFound = true;
    rt::Node* root = GetNode();
    attackImage = ComponentAt<rt::Image>(root->Find("Attack"));
    attackText = ComponentAt<rt::Text>(root->Find("Attack/AttackText"));
    weaponIcon = ComponentAt<rt::Image>(root->Find("WeaponIcon"));
    attackUp.Reset(root->Find("AttackUp"));
    upVaule = ComponentAt<rt::Text>(root->Find("AttackUp/UpPanel/UpVaule"));
    up_Text = ComponentAt<rt::Text>(root->Find("AttackUp/UpPanel/UpText"));
    weaponInfoHint.Reset(root->Find("Btn/WeaponInfoHint"));
    strengMAX.Reset(root->Find("Btn/StrengMAX"));
    btn_Streng.Reset(root->Find("Btn/Btn_Streng"));
    strengIcon = ComponentAt<rt::Image>(root->Find("Btn/Btn_Streng/StrengIcon"));
    strengPrice = ComponentAt<rt::Text>(root->Find("Btn/Btn_Streng/StrengPrice"));
    info_Obj.Reset(root->Find("Info_Obj"));

    if (rt::Button* button = ComponentAt<rt::Button>(btn_Streng.Get()).Get()) {
        button->onClick.AddListener(this, [this] { StrengWeapon(); });
    }
    info_Btn = ComponentAt<rt::Button>(info_Obj.Get());
    if (rt::Button* button = info_Btn.Get()) {
        button->onClick.AddListener(this, [this] { CheckInfo(); });
    }
}

void StrengthenItem::Init(int id, bool buff, int listIndex, bool special) {
    FindWidgets();
    weaponId = id;
    isBuff = buff;
    index = listIndex;
    isSpecial = special;
    strengAudio.Reset(AudioManager::Initial()->AddWaitSound(AudioSourcePanel::StrengthenSound, AudioPanel::Strengthen,
                                                            SoundVolume));

    WeaponItem::SetWeaponIcon(weaponIcon, weaponId);
    // The condition groups as (!isBuff || isSpecial): plain weapons and special buff weapons get
    // the attack icon, other buff weapons the buff icon. Value splits them the same way for the
    // percent sign.
    SetSprite(attackImage, AttackIconFolder, !isBuff || isSpecial ? "icon_Attack_mini" : "icon_buff_mini");
    // No info button where there is no description to show.
    const ItemManager* items = ItemManager::Initial();
    // The id is tried in the plain table first, then in the buff table. An id found in neither
    // leaves the info button as the template has it.
    if (const Weapon* weapon = items->GetWeapon(weaponId)) {
        SetActive(info_Obj, weapon->introduce != kNullText);
    } else if (const BuffWeapon* weapon = items->GetBuffWeapon(weaponId)) {
        SetActive(info_Obj, weapon->introduce != kNullText);
    }
    Upgrades();
}

std::string StrengthenItem::Value(float value) const {
    const std::string number = WeaponItem::GeneralNumber(value);
    return isBuff && !isSpecial ? number + "%" : number;
}

// Needs the weapon to be held; otherwise the row stays as it was. With attack 40 at the held level
// and 46 at the next, the row shows 40 and a rise of 6, each formatted by Value.
void StrengthenItem::Upgrades() {
    const PlayerHoldWeapon* held = PlayerDataManager::Initial()->GetSpecificHoldWeapon(weaponId);
    if (held == nullptr) {
        return;
    }
    const std::optional<Step> current = StepOf(weaponId, held->weaponLevel, isBuff);
    const std::optional<Step> next = StepOf(weaponId, held->weaponLevel + 1, isBuff);
    if (current) {
        SetText(attackText, Value(current->attack));
    }
    // Set before the early return below, so StrengWeapon also refuses at the last level.
    hasNext = next.has_value();
    if (!next) {
        SetActive(attackUp, false);
        SetActive(btn_Streng, false);
        SetActive(strengMAX, true);
        return;
    }
    SetActive(attackUp, true);
    SetActive(btn_Streng, true);
    SetActive(strengMAX, false);
    // The rise is a difference, so it needs both rows.
    if (current) {
        SetText(upVaule, Value(next->attack - current->attack));
    }
    if (next->kind == kFreeForVideo) {
        SetSprite(strengIcon, PriceIconFolder, "icon_Video");
        SetText(strengPrice, FreeText);
        // strenMoney can keep an old price here, because StrengWeapon reads it only when isBuy is
        // true.
        isBuy = false;
    } else if (next->kind == kPaidWithMaterial) {
        SetSprite(strengIcon, PriceIconFolder, "icon_Material");
        SetText(strengPrice, std::to_string(next->price));
        isBuy = true;
        strenMoney = next->price;
    }
}

void StrengthenItem::StrengWeapon() {
    if (!hasNext) {
        return;   // the last level: there is nothing to buy
    }
    if (!isBuy) {
        // The row may be destroyed before the ad pays out. The handle then gives null, where a
        // captured this would dangle.
        rt::Handle<StrengthenItem> self(this);
        SDKManager::Initial()->ShowRewardAd([self] {
            if (StrengthenItem* item = self.Get()) {
                // "all_video" went out with the payout itself (SDKManager counts every rewarded ad).
                SDKManager::Initial()->SDKTime();
                item->Strengthen();
            }
        });
        return;
    }
    // The material is taken here, before the level changes. When the player has too little, the
    // shop opens and the weapon keeps its level.
    if (!PlayerDataManager::Initial()->SubtractMoney(strenMoney, CurrencyType::strongFossil)) {
        UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
        return;
    }
    Strengthen();
}

// Checks no payment, so a caller must have settled it first. The level is stored before Upgrades
// and the event, since both read it back: the row shows the new level and the event carries it.
void StrengthenItem::Strengthen() {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->SetWeaponReinforce(weaponId);
    Upgrades();
    GAManager::Initial()->GADesignEvent(GADotID::OfWeaponLevel(weaponId, player->GetWeaponReinforce(weaponId)));
    if (rt::AudioSource* sound = strengAudio.Get()) {
        AudioManager::Initial()->PlaySound(sound, false);
    }
    // Only decoration: without the template the upgrade still stands. The effect hangs under this
    // row's node and is destroyed after EffectSeconds.
    if (auto effect = ResourcesManager::Initial()->LoadRes<rt::Template>("Effect", EffectName)) {
        if (rt::Node* instance = effect->Instantiate(*GetScene(), GetNode())) {
            GetScene()->Destroy(instance, EffectSeconds);
        }
    }
}

void StrengthenItem::CheckInfo() {
    // Where the asking button stands picks the popup's side.
    const rt::Node* button = info_Obj.Get() != nullptr ? info_Obj.Get() : GetNode();
    if (UIRefitModel* model = ModelManager::Initial()->GetT<UIRefitModel>()) {
        model->SelectIndex(weaponId, UIRefitModel::WorldPosition(*button), 1);
    }
    // Sent last, so that a receiver finds the weapon and the position already in the model.
    MessageManage::Initial()->Send(MessageEnum::PlayCheckInfo);
}
