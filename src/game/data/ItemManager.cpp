/*
 * Looks up rows by id in lists copied from the loaded config tables. Init takes the copies, so the
 * config must have been loaded before it runs. The lookups share one linear search and differ in
 * the list and key they use. The pointers they return lead into the copies and must not be kept
 * across another Init.
 */
#include "game/data/ItemManager.h"

#include "game/data/ConfigManager.h"

namespace {

// The first row in table order for which `matches` holds, or null.
template <class Row, class Match>
const Row* FirstRow(const std::vector<Row>& rows, Match matches) {
    // When two rows match, the earlier one wins and the later is never seen through these lookups.
    for (const Row& row : rows) {
        if (matches(row)) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

void ItemManager::Init() {
    const ConfigManager& config = *ConfigManager::Initial();
    car = config.ConfigCar;
    upgrades = config.ConfigUpgrade.weaponUpgrade;
    buffUpgrades = config.ConfigUpgrade.buffWeaponUpgrade;
    buffWeapons = config.ConfigWeapon.buffWeapon;
    weaponList = config.ConfigWeapon.weapon;
    buffs = config.ConfigReward.buff;
    secrets = config.ConfigSecretStore.SecretStoren;
    worldBoss = config.ConfigWorldBoss.worldBoss;
}

const Weapon* ItemManager::GetWeapon(int weaponId) const {
    return FirstRow(weaponList, [weaponId](const Weapon& row) { return row._id == weaponId; });
}

const BuffWeapon* ItemManager::GetBuffWeapon(int weaponId) const {
    return FirstRow(buffWeapons, [weaponId](const BuffWeapon& row) { return row._id == weaponId; });
}

const Buff* ItemManager::GetBuff(int buffId) const {
    return FirstRow(buffs, [buffId](const Buff& row) { return row.id == buffId; });
}

const PointType* ItemManager::GetBuyCarPoint(int carId) const {
    const BuyCar* row = GetBuyCar(carId);
    return row != nullptr ? &row->pointType : nullptr;
}

// An unknown car gives 0, the same answer as a row whose weight is 0.
int ItemManager::GetWeight(int carId) const {
    const CarAll* row = GetCarAll(carId);
    return row != nullptr ? row->weight : 0;
}

const WeaponUpgrade* ItemManager::GetWeaponUpgrade(int weaponId, int level) const {
    return FirstRow(upgrades, [weaponId, level](const WeaponUpgrade& row) {
        return row.weaponID == weaponId && row.level == level;
    });
}

// Weapon 50001 at level 3 tries id 51001 at level 3, then 50001 at level 3. The fallback is
// decided per level, so an enemy ladder with a gap takes the player's row there. An ordinary
// weapon's id must not lie 1000 above another's, or its rows would be taken for that weapon's
// enemy ladder.
const WeaponUpgrade* ItemManager::GetEnemyWeaponUpgrade(int weaponId, int level) const {
    const WeaponUpgrade* own = GetWeaponUpgrade(weaponId + EnemyLadderOffset, level);
    return own != nullptr ? own : GetWeaponUpgrade(weaponId, level);
}

const BuffWeaponUpgrade* ItemManager::GetBuffWeaponUpgrade(int weaponId, int level) const {
    return FirstRow(buffUpgrades, [weaponId, level](const BuffWeaponUpgrade& row) {
        return row.buffWeaponID == weaponId && row.level == level;
    });
}

const CarAll* ItemManager::GetCarAll(int carid) const {
    return FirstRow(car.carAll, [carid](const CarAll& row) { return row.id == carid; });
}

const secretStoren* ItemManager::GetSecretStoren(int weaponid) const {
    return FirstRow(secrets, [weaponid](const secretStoren& row) { return row.id == weaponid; });
}

const WorldBoss* ItemManager::GetWorldBoss(int id) const {
    return FirstRow(worldBoss, [id](const WorldBoss& row) { return row.bossId == id; });
}

// Searches a different list from GetCarAll, so a car can have a row in one and null in the other.
const BuyCar* ItemManager::GetBuyCar(int carid) const {
    return FirstRow(car.buyCar, [carid](const BuyCar& row) { return row._id == carid; });
}
