#pragma once

#include "game/app/Singleton.h"
#include "game/data/CarConfig.h"
#include "game/data/RewardConfig.h"
#include "game/data/SecretStoreConfig.h"
#include "game/data/UpgradeConfig.h"
#include "game/data/WeaponConfig.h"
#include "game/data/WorldBossConfig.h"
#include "runtime/core/Handle.h"

#include <vector>

// Garage list items (their components live with the garage screens).
class WeaponItem;
class CarItem;
class CarNewItem;
class SelectCar;

// Finds car, weapon, buff, upgrade, mystery-shop and world-boss rows by id, and keeps the garage's
// cross-item registries. Init() copies the lists from the tables loaded at start-up; a later
// reload of the tables (the purchase line) is seen here only after the next start.
class ItemManager : public Singleton<ItemManager> {
public:
    ItemManager() = default;

    void Init();

    // Lookups: the first row in table order with that id, or null (0 for GetWeight).
    const Weapon* GetWeapon(int weaponId) const;
    const BuffWeapon* GetBuffWeapon(int weaponId) const;
    const Buff* GetBuff(int buffId) const;
    const PointType* GetBuyCarPoint(int carId) const;
    int GetWeight(int carId) const;
    const WeaponUpgrade* GetWeaponUpgrade(int weaponId, int level) const;
    // The row an enemy's weapon fights with: its enemy ladder (id + EnemyLadderOffset) where the
    // tables give one, else the player's. Lets the enemies that carry a weapon keep their own
    // curve when the player's is tuned.
    const WeaponUpgrade* GetEnemyWeaponUpgrade(int weaponId, int level) const;
    static constexpr int EnemyLadderOffset = 1000;
    const BuffWeaponUpgrade* GetBuffWeaponUpgrade(int weaponId, int level) const;
    const CarAll* GetCarAll(int carid) const;
    const secretStoren* GetSecretStoren(int weaponid) const;
    const WorldBoss* GetWorldBoss(int id) const;
    const BuyCar* GetBuyCar(int carid) const;

    // Registries. The item types are the garage's components; these members are templates so
    // that they compile where the item's class is complete. They hold checked handles, since the
    // items die with their screens.

    // One selected weapon item per mount group (weapon types 2 and 3 share the Rear group): the
    // item it replaces is told to show itself unselected.
    template <class Item = WeaponItem>
    void AddWeapon(Item* item);
    void ClearWeapon() { objs.clear(); }

    template <class Item = CarItem>
    void AddCarItem(Item* item);
    // The registered car item's index, or -1 when none is registered.
    template <class Item = CarItem>
    int GetIndex() const;

    template <class Item = CarNewItem>
    void AddCarNewItem(Item* item);
    template <class Item = CarNewItem>
    void RefreshCar(int weaponId, int weaponType);

    template <class Item = SelectCar>
    void AddSelectCar(Item* car) { selectCar.Reset(car); }
    template <class Item = SelectCar>
    void CloseAffirm();

    void SetIsNewUnlock(bool value) { isNewUnlock = value; }
    bool GetIsNewUnlock() const { return isNewUnlock; }
    void SetSelerCarIndex(int value) { index = value; }
    int GetSelerCarIndex() const { return index; }

    CarConfig car;
    std::vector<WeaponUpgrade> upgrades;
    std::vector<BuffWeaponUpgrade> buffUpgrades;
    std::vector<BuffWeapon> buffWeapons;
    std::vector<Weapon> weaponList;
    std::vector<Buff> buffs;
    std::vector<secretStoren> secrets;
    std::vector<WorldBoss> worldBoss;

    // The registered items (WeaponItem, CarItem, CarNewItem, SelectCar components).
    std::vector<rt::Handle<rt::Object>> objs;
    rt::Handle<rt::Object> carItem;
    rt::Handle<rt::Object> carNewItem;
    rt::Handle<rt::Object> selectCar;
    bool isNewUnlock = false;
    int index = 0;

    // Weapon types 2 and 3 both sit at the Rear mount point.
    static int MountGroup(int weaponType) { return weaponType == 3 ? 2 : weaponType; }
};

template <class Item>
void ItemManager::AddWeapon(Item* item) {
    const int group = MountGroup(item->GetWeaponType());
    for (auto it = objs.begin(); it != objs.end(); ++it) {
        Item* registered = dynamic_cast<Item*>(it->Get());
        if (registered == nullptr) {
            continue;
        }
        if (MountGroup(registered->GetWeaponType()) == group) {
            registered->SelectOtherWeapon();
            objs.erase(it);
            break;
        }
    }
    // Items destroyed with their screen leave dead handles; drop them on the way.
    std::erase_if(objs, [](const rt::Handle<rt::Object>& handle) { return !handle; });
    objs.emplace_back(item);
}

template <class Item>
void ItemManager::AddCarItem(Item* item) {
    Item* previous = dynamic_cast<Item*>(carItem.Get());
    if (previous != nullptr && previous != item) {
        previous->SelectOtherCar();
    }
    carItem.Reset(item);
}

template <class Item>
int ItemManager::GetIndex() const {
    const Item* registered = dynamic_cast<const Item*>(carItem.Get());
    return registered != nullptr ? registered->index : -1;
}

template <class Item>
void ItemManager::AddCarNewItem(Item* item) {
    carNewItem.Reset(item);
}

template <class Item>
void ItemManager::RefreshCar(int weaponId, int weaponType) {
    Item* registered = dynamic_cast<Item*>(carNewItem.Get());
    if (registered != nullptr) {
        registered->ChangeWeapons(weaponId, weaponType);
    }
}

template <class Item>
void ItemManager::CloseAffirm() {
    Item* registered = dynamic_cast<Item*>(selectCar.Get());
    if (registered != nullptr) {
        registered->CloseAffirm();
    }
}
