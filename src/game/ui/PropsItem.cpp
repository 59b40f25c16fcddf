/*
 * Shows one weapon on offer and sells it for coins or videos. Awake binds the widgets and Start
 * hooks the button; Init then has to supply the goods, since price starts at 0 and PurChase
 * refuses a price that is not positive. A coin purchase completes inside PurChase. A video
 * purchase completes in the ad's callback, where the static VideoWatched changes the player's data
 * and the item, if it still exists, just redraws. Both routes end in Grant.
 */
#include "game/ui/PropsItem.h"

#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/GADotID.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/WeaponItem.h"
#include "game/ui/WidgetHandles.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <cstdio>
#include <SDL_log.h>

RT_REGISTER_COMPONENT(PropsItem);

// ---- rules --------------------------------------------------------------------------------------

std::string PropsItem::VideoPriceText(int watched, int price) {
    return std::to_string(watched) + "/" + std::to_string(price);
}

// Checks nothing itself: the callers have already settled the payment. Once the weapon is added,
// GetWeaponExist is what stops later payouts and marks the item as bought in a later Init.
void PropsItem::Grant(int weaponId, int weaponType) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddWeapon(weaponId, weaponType);
    player->SetWeaponShow(weaponId);
    player->BuyDelete(weaponId);
}

// Static, with all values passed in, because the item that started the ad may be gone when the
// payout arrives.
bool PropsItem::VideoWatched(int weaponId, int weaponType, int price) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    // A second payout for a weapon already granted counts nothing.
    if (player->GetWeaponExist(weaponId)) {
        // False says that this video granted nothing, not that the player lacks the weapon.
        return false;
    }
    // Plays for each counted video, not just for the one that completes the price.
    AudioManager::Initial()->PlayBuy();
    // Counts this video before the comparison below: with a price of 5 and 4 already watched, the
    // count becomes 5 and the weapon is granted.
    player->SetDebri(weaponId);
    // "all_video" went out with the payout itself (SDKManager counts every rewarded ad once).
    if (player->GetWeaponDebri(weaponId) < price) {
        return false;
    }
    Grant(weaponId, weaponType);
    // Reported once per weapon, by the video that grants it.
    GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::WeaponShopVideo, weaponId));
    return true;
}

// ---- making the item ----------------------------------------------------------------------------

void PropsItem::Awake() {
    // The paths are relative to this node and must match its child names exactly; renaming a child
    // means changing its path here.
    rt::Node* root = GetNode();
    weaponItem = ComponentAt<rt::Image>(root->Find("PropsWeapon/WeaponItem"));
    critical = ComponentAt<rt::Image>(root->Find("PropsWeapon/Critical"));
    obtained = rt::Handle<rt::Node>(root->Find("PropsWeapon/Obtained"));
    obtainedImage = ComponentAt<rt::Image>(root->Find("PropsWeapon/Obtained/Image"));
    obtainedText = ComponentAt<rt::Text>(root->Find("PropsWeapon/Obtained/AwardMoney"));
    purchase__Btn = ComponentAt<rt::Button>(root->Find("PropsWeapon/Btn_Purchase"));
    moneyIcon = ComponentAt<rt::Image>(root->Find("PropsWeapon/Btn_Purchase/Hint_2/MoneyIcon"));
    awardMoney = ComponentAt<rt::Text>(root->Find("PropsWeapon/Btn_Purchase/Hint_2/AwardMoney"));
    special = ComponentAt<rt::Text>(root->Find("PropsIntroduce/Special"));
    weaponPos = ComponentAt<rt::Image>(root->Find("PropsIntroduce/WeaponAttack/WeaponPos"));
    propertyIcon = ComponentAt<rt::Image>(root->Find("PropsIntroduce/WeaponAttack/PropertyIcon"));
    propertyText = ComponentAt<rt::Text>(root->Find("PropsIntroduce/WeaponAttack/PropertyText"));
}

void PropsItem::Start() {
    if (rt::Button* b = purchase__Btn.Get()) {
        b->onClick.AddListener(this, [this] { PurChase(); });
    }
}

void PropsItem::Init(const MysteryShopGoods& goods) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    weaponId = goods.id;
    buyType = goods.buyType;
    // A weapon the player already holds (won or bought elsewhere) is not sold a second time.
    bought = goods.isBuy || player->GetWeaponExist(weaponId);
    // Set both ways, so an item initialised again for other goods loses an old mark.
    SetActive(obtained, bought);
    SetSprite(obtainedImage, "Divide/US", "icon_Obtained");
    SetText(obtainedText, ObtainedLabel);
    SetSprite(weaponItem, "UI/icon/Weapon", std::to_string(weaponId));

    const WeaponShow* show = player->GetWeaponShow(weaponId);
    // The type comes from the player's WeaponShow entry, with 0 as the fallback. It has to be set
    // before ShowProperty, which switches on it.
    weaponType = show != nullptr ? show->weaponType : 0;
    ShowProperty();

    const secretStoren* row = ItemManager::Initial()->GetSecretStoren(weaponId);
    // Picture and properties are already set by now, but price keeps its earlier value. On a fresh
    // item that is 0, so PurChase does nothing.
    if (row == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "PropsItem: weapon %d has no mystery-shop row", weaponId);
        return;
    }
    SetSprite(critical, "Divide/US", row->labelIcon);
    // Any other buyType counts as coins; PurChase makes the same split, and the two must agree.
    // Video goods show progress, such as "2/5", while coin goods show the plain price.
    if (buyType == VideoGoods) {
        price = row->videoPrice;
        SetSprite(moneyIcon, PriceFolder, "iocn_video");
        SetText(awardMoney, VideoPriceText(player->GetWeaponDebri(weaponId), price));
    } else {
        price = row->moneyPrice;
        SetSprite(moneyIcon, PriceFolder, "icon_coin_40");
        SetText(awardMoney, std::to_string(price));
    }
}

// Types 0 and 1 read the Weapon tables, 2 and 3 the BuffWeapon tables. A missing upgrade row
// leaves the value blank.
void PropsItem::ShowProperty() {
    const ItemManager* items = ItemManager::Initial();
    // Starting from NullText lets a missing row, an unknown type and a table entry of "null" all
    // end as an empty description through the one test at the end.
    std::string introduce = NullText;
    switch (weaponType) {
    case 0:
    case 1: {
        SetSprite(weaponPos, "Divide/US", weaponType == 0 ? "icon_shopFront" : "icon_shopRoof");
        SetSprite(propertyIcon, "UI/Balance", "icon_Attack_mini");
        const WeaponUpgrade* upgrade = items->GetWeaponUpgrade(weaponId, 0);
        SetText(propertyText, upgrade != nullptr ? std::to_string(upgrade->upgradeAttack) : "");
        if (const Weapon* weapon = items->GetWeapon(weaponId)) {
            introduce = weapon->introduce;
        }
        break;
    }
    case 2:
    case 3: {
        const bool isSpecial = weaponType == 3;
        SetSprite(weaponPos, "Divide/US", "icon_shopRear");
        SetSprite(propertyIcon, "UI/Balance", isSpecial ? "icon_Attack_mini" : "icon_buff_mini");
        const BuffWeaponUpgrade* upgrade = items->GetBuffWeaponUpgrade(weaponId, 0);
        const std::string value = upgrade != nullptr ? WeaponItem::GeneralNumber(upgrade->buffUpgradeAttack) : "";
        // Type 2 alone shows a percentage: a value of 15 reads "15%" there and "15" for type 3. An
        // empty value stays empty, so no lone percent sign appears.
        SetText(propertyText, isSpecial || value.empty() ? value : value + "%");
        if (const BuffWeapon* weapon = items->GetBuffWeapon(weaponId)) {
            introduce = weapon->introduce;
        }
        break;
    }
    // An unknown type leaves the mount and property widgets as they were and clears the
    // description.
    default:
        break;
    }
    SetText(special, introduce == NullText ? "" : introduce);
}

// ---- buying -------------------------------------------------------------------------------------

void PropsItem::MarkBought() {
    // This flag is what PurChase tests; the node shown below is display.
    bought = true;
    SetActive(obtained, true);
}

void PropsItem::PurChase() {
    // The bought mark lies over the button; a press that reaches it anyway buys nothing.
    if (bought || price <= 0) {
        return;
    }
    PlayerDataManager* player = PlayerDataManager::Initial();
    if (buyType != VideoGoods) {
        // A balance equal to the price is enough. A shorter one, such as 300 against 500, opens
        // the shopping panel and changes neither money nor weapons.
        if (player->GetRealMoney(CurrencyType::Money) < price) {
            UIManager::Initial()->UIOpenPanel(UIPanel::UIShopping);
            return;
        }
        // Payment, grant and mark all happen within this one press, so a second press stops at the
        // bought test.
        player->SubtractMoney(price, CurrencyType::Money);
        Grant(weaponId, weaponType);
        MarkBought();
        GAManager::Initial()->GADesignEvent(GADotID::Of(GADotID::WeaponShop, weaponId));
        AudioManager::Initial()->PlayBuy();
        return;
    }
    // The payout is applied even if this item is gone by then; the item only shows it.
    rt::Handle<PropsItem> self(this);
    // The callback works on copies taken at the press, because by the time the ad ends the item
    // may be destroyed or hold other goods.
    const int id = weaponId;
    const int type = weaponType;
    const int needed = price;
    SDKManager::Initial()->ShowRewardAd([self, id, type, needed] {
        // Must come before the handle is tested, or a video watched for a vanished item would not
        // count.
        const bool granted = VideoWatched(id, type, needed);
        PropsItem* item = self.Get();
        if (item == nullptr) {
            return;
        }
        if (granted) {
            item->MarkBought();
        }
        // Runs whether or not the weapon was granted, and after the payout, so the shown count
        // includes this video.
        SetText(item->awardMoney, VideoPriceText(PlayerDataManager::Initial()->GetWeaponDebri(id), needed));
    });
}
