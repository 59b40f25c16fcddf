/*
 * Puts weapon models on a car and connects them to the fight. MountPlayer and MountEnemy walk
 * their weapon lists and share MountAt, which places the model under its mount point, reads the
 * attack value for the weapon's id and level from ItemManager, and arms the node with a dispatcher
 * component. The player's levels come from the save data, the enemy's from the entry itself. A
 * step that finds nothing ends the work for that weapon only, so the rest of the list is still
 * mounted.
 */
#include "game/battle/CarWeapons.h"

#include "game/app/ResourcesManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/io/Template.h"

#include <string>

namespace {

constexpr const char* kDispatcher = "WeaponManager";

IWeaponManager* AddDispatcher(rt::Node* weapon) {
    if (weapon == nullptr || !rt::ComponentRegistry::Has(kDispatcher)) {
        return nullptr;
    }
    // The cast gives null when the registered component does not implement IWeaponManager, and Arm
    // then returns false.
    return dynamic_cast<IWeaponManager*>(weapon->AddComponent(kDispatcher));
}

// Front and roof weapons take the integer ladder, rear ones the percent ladder; a missing row
// leaves the model on the car without behaviour.
void MountAt(rt::Node* car, rt::Node* mount, int weaponType, int weaponId, int level, bool isPlayer,
             std::vector<rt::Node*>& placed) {
    if (car == nullptr || mount == nullptr) {
        return;
    }
    rt::Node* weapon = CarWeapons::Place(mount, weaponId);
    if (weapon == nullptr) {
        return;
    }
    // Recorded before the table lookup, so the caller also gets weapons that stay unarmed for want
    // of a row.
    placed.push_back(weapon);
    if (weaponType == 2) {
        const BuffWeaponUpgrade* row = ItemManager::Initial()->GetBuffWeaponUpgrade(weaponId, level);
        if (row != nullptr) {
            CarWeapons::Arm(weapon, isPlayer, weaponId, row->buffUpgradeAttack);
        }
        return;
    }
    const ItemManager* items = ItemManager::Initial();
    const WeaponUpgrade* row =
        isPlayer ? items->GetWeaponUpgrade(weaponId, level) : items->GetEnemyWeaponUpgrade(weaponId, level);
    if (row != nullptr) {
        CarWeapons::Arm(weapon, isPlayer, weaponId, row->upgradeAttack);
    }
}

// The result serves as both slot and weapon type: "three" gives 2, so MountAt reads the buff
// weapon table. An unknown name gives -1, for which MountPoint returns null and MountAt skips the
// entry.
int SlotOf(const std::string& weaponPoint) {
    if (weaponPoint == "one") return 0;
    if (weaponPoint == "two") return 1;
    if (weaponPoint == "three") return 2;
    return -1;
}

} // namespace

rt::Node* CarWeapons::MountPoint(rt::Node* car, int weaponType) {
    if (car == nullptr) {
        return nullptr;
    }
    switch (weaponType) {
    case 0: return car->Find("MountPoint/One");
    case 1: return car->Find("MountPoint/Two");
    case 2: return car->Find("MountPoint/Three");
    default: return nullptr;
    }
}

rt::Node* CarWeapons::MountPoint(rt::Node* car, const std::string& weaponPoint) {
    return MountPoint(car, SlotOf(weaponPoint));
}

rt::Node* CarWeapons::Place(rt::Node* mount, int weaponId) {
    if (mount == nullptr) {
        return nullptr;
    }
    const std::string name = std::to_string(weaponId);
    const auto model = ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", name);
    if (model != nullptr && mount->GetScene() != nullptr) {
        return model->Instantiate(*mount->GetScene(), mount);
    }
    // Also reached when a model exists but the mount is in no scene.
    return mount->Find(name);
}

bool CarWeapons::Arm(rt::Node* weapon, bool isPlayer, int weaponId, int attack) {
    IWeaponManager* dispatcher = AddDispatcher(weapon);
    if (dispatcher == nullptr) {
        return false;
    }
    dispatcher->Init(isPlayer, weaponId, attack);
    return true;
}

bool CarWeapons::Arm(rt::Node* weapon, bool isPlayer, int weaponId, float attack) {
    IWeaponManager* dispatcher = AddDispatcher(weapon);
    if (dispatcher == nullptr) {
        return false;
    }
    dispatcher->Init(isPlayer, weaponId, attack);
    return true;
}

std::vector<rt::Node*> CarWeapons::MountPlayer(rt::Node* car, const std::vector<EquipWeapon>& weapons) {
    std::vector<rt::Node*> placed;
    for (const EquipWeapon& w : weapons) {
        rt::Node* mount = MountPoint(car, w.weaponType);
        const int level = PlayerDataManager::Initial()->GetWeaponReinforce(w.weaponId);
        MountAt(car, mount, w.weaponType, w.weaponId, level, true, placed);
    }
    // May be shorter than `weapons`, since skipped entries leave no gap; the two can't be matched
    // by index.
    return placed;
}

std::vector<rt::Node*> CarWeapons::MountEnemy(rt::Node* car, const std::vector<EW>& ew) {
    std::vector<rt::Node*> placed;
    for (const EW& entry : ew) {
        const int slot = SlotOf(entry.weaponPoint);
        MountAt(car, MountPoint(car, slot), slot, entry.weaponID, entry.attack, false, placed);
    }
    return placed;
}
