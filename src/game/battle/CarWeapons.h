#pragma once

#include "game/data/CheckConfig.h"
#include "game/save/PlayerData.h"

#include <vector>

namespace rt {
class Node;
}

// What the weapon dispatcher offers the cars that mount weapons. `WeaponManager` (added to the
// weapon's node by type name) implements it; until it is registered, mounted weapons are models
// without behaviour.
class IWeaponManager {
public:
    virtual ~IWeaponManager() = default;
    // Front and roof weapons: attack is the weapon's upgradeAttack at its level.
    virtual void Init(bool isPlayer, int weapon, int attack) = 0;
    // Support weapons: attack is the buffUpgradeAttack at its level.
    virtual void Init(bool isPlayer, int weapon, float attack) = 0;
};

// Weapon mounting shared by every car driver: the model under its mount point, its attack
// value from the upgrade tables, and the dispatcher.
class CarWeapons {
public:
    // "MountPoint/One" for type 0 / "one", "MountPoint/Two" for 1 / "two", "MountPoint/Three" for
    // 2 / "three"; null for any other slot or when the car lacks that node.
    static rt::Node* MountPoint(rt::Node* car, int weaponType);
    static rt::Node* MountPoint(rt::Node* car, const std::string& weaponPoint);
    // A copy of "Model/Weapon"/id under the mount point, or else the mount point's own child named
    // by the id (a weapon built into the car model); null when neither exists.
    static rt::Node* Place(rt::Node* mount, int weaponId);
    // Adds the dispatcher to the weapon node and starts it; false when no dispatcher is available.
    static bool Arm(rt::Node* weapon, bool isPlayer, int weaponId, int attack);
    static bool Arm(rt::Node* weapon, bool isPlayer, int weaponId, float attack);

    // The player's fitted weapons at their strengthen levels. Returns the weapon nodes placed.
    static std::vector<rt::Node*> MountPlayer(rt::Node* car, const std::vector<EquipWeapon>& weapons);
    // A gate enemy's weapons; an entry's attack is the weapon's level.
    static std::vector<rt::Node*> MountEnemy(rt::Node* car, const std::vector<EW>& ew);
};
