#pragma once

#include "game/data/CheckConfig.h"

#include <string>

namespace rt {
class Node;
}

// Weapon mounting as the bosses do it: their mount points have their own paths, some entries
// take their attack from another weapon's ladder, and most weapons are turned to face the player
// while the boss itself stays as drawn.
struct BossMountDef {
    const char* one = "MountPoint/One";      // paths below the boss
    const char* two = "MountPoint/Two";
    const char* three = "MountPoint/Three";
};

struct BossWeapon {
    rt::Node* weapon = nullptr;     // null when the entry placed nothing
    bool fromTemplate = false;      // a copy of "Model/Weapon"/id, not the boss's own child
};

class BossWeapons {
public:
    // 0 for "one", 1 for "two", 2 for "three"; -1 for any other text.
    static int Slot(const std::string& weaponPoint);
    static rt::Node* MountPoint(rt::Node* boss, const BossMountDef& def, int slot);

    // Places the entry's weapon at its mount point and arms it on the enemy side. Its attack is
    // the upgradeAttack of ladderId at the entry's level for "one" and "two", the
    // buffUpgradeAttack for "three". An unknown mount point, or a weapon with neither a template
    // nor a child of that name, places nothing.
    static BossWeapon Mount(rt::Node* boss, const BossMountDef& def, const EW& entry, int ladderId);
    static BossWeapon Mount(rt::Node* boss, const BossMountDef& def, const EW& entry) {
        return Mount(boss, def, entry, entry.weaponID);
    }

    // A half turn about the vertical axis: the weapon faces the other way.
    static void TurnRound(rt::Node* node);
};
