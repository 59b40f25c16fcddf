/*
 * Turns one weapon entry into a placed and armed weapon on a boss. Mount maps the entry's text to
 * a slot, the slot to a path in the boss's definition, and then uses the slot again to choose the
 * ladder for the attack. A failed step before arming returns an empty BossWeapon, so callers can
 * hand its weapon straight to TurnRound, which accepts null.
 */
#include "game/battle/bosses/BossWeapons.h"

#include "game/app/ResourcesManager.h"
#include "game/battle/CarWeapons.h"
#include "game/data/ItemManager.h"
#include "runtime/core/Node.h"
#include "runtime/io/Template.h"

#include <cmath>

int BossWeapons::Slot(const std::string& weaponPoint) {
    if (weaponPoint == "one") return 0;
    if (weaponPoint == "two") return 1;
    if (weaponPoint == "three") return 2;
    return -1;
}

rt::Node* BossWeapons::MountPoint(rt::Node* boss, const BossMountDef& def, int slot) {
    if (boss == nullptr) {
        return nullptr;
    }
    switch (slot) {
    case 0: return boss->Find(def.one);
    case 1: return boss->Find(def.two);
    case 2: return boss->Find(def.three);
    default: return nullptr;
    }
}

BossWeapon BossWeapons::Mount(rt::Node* boss, const BossMountDef& def, const EW& entry, int ladderId) {
    const int slot = Slot(entry.weaponPoint);
    rt::Node* mount = MountPoint(boss, def, slot);
    if (mount == nullptr) {
        return {};
    }
    BossWeapon placed;
    // Asked separately because Place returns only the node, while EnemyBoos_30004 turns a weapon
    // only if it came from a template.
    placed.fromTemplate =
        ResourcesManager::Initial()->LoadRes<rt::Template>("Model/Weapon", std::to_string(entry.weaponID)) != nullptr;
    placed.weapon = CarWeapons::Place(mount, entry.weaponID);
    if (placed.weapon == nullptr) {
        return {};
    }
    // A missing ladder row leaves the model standing without behaviour, as on any enemy.
    if (slot == 2) {
        if (const BuffWeaponUpgrade* row = ItemManager::Initial()->GetBuffWeaponUpgrade(ladderId, entry.attack)) {
            CarWeapons::Arm(placed.weapon, false, entry.weaponID, row->buffUpgradeAttack);
        }
    } else if (const WeaponUpgrade* row = ItemManager::Initial()->GetEnemyWeaponUpgrade(ladderId, entry.attack)) {
        CarWeapons::Arm(placed.weapon, false, entry.weaponID, row->upgradeAttack);
    }
    return placed;
}

void BossWeapons::TurnRound(rt::Node* node) {
    if (node == nullptr) {
        return;
    }
    rt::Vec3 e = node->LocalEuler();
    // Wraps at a full turn: 0 becomes 180, and 270 becomes 450 and then 90.
    e.y = std::fmod(e.y + 180.0f, 360.0f);
    node->SetLocalEuler(e);
}
