/*
 * Load copies the gate, reward, weapon and upgrade tables out of ConfigManager, and the lookups
 * then scan those copies from the front, giving null when no row matches. The pointers they return
 * lead into the model's own vectors, so they are good only until Load runs again.
 */
#include "game/ui/UIBossFailModel.h"

#include "game/data/ConfigManager.h"
#include "game/save/PlayerDataManager.h"

void UIBossFailModel::Load() {
    const ConfigManager* config = ConfigManager::Initial();
    checkPoin = config->ConfigCheck.checkPoin;
    awardList = config->ConfigReward.awardList;
    weapon = config->ConfigWeapon;
    upgrade = config->ConfigUpgrade;
}

const CheckPoin* UIBossFailModel::GetCheckPoin() const {
    const int gateNumber = PlayerDataManager::Initial()->GetNumber();
    for (const CheckPoin& row : checkPoin) {
        if (row.id == gateNumber) {
            return &row;
        }
    }
    return nullptr;
}

const AwardList* UIBossFailModel::GetAwardList(int awardId) const {
    for (const AwardList& entry : awardList) {
        if (entry.id == awardId) {
            return &entry;
        }
    }
    return nullptr;
}

const WeaponUpgrade* UIBossFailModel::GetWeaponUpgrade(int weaponId) const {
    for (const WeaponUpgrade& row : upgrade.weaponUpgrade) {
        // Rows of the same weapon at other levels are passed over, so a weapon without a level-0
        // row gives null.
        if (row.weaponID == weaponId && row.level == 0) {
            return &row;
        }
    }
    return nullptr;
}

const BuffWeaponUpgrade* UIBossFailModel::GetBuffWeaponUpgrade(int weaponId) const {
    for (const BuffWeaponUpgrade& row : upgrade.buffWeaponUpgrade) {
        if (row.buffWeaponID == weaponId && row.level == 0) {
            return &row;
        }
    }
    return nullptr;
}
