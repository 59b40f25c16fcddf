/*
 * Turns a weapon id into a component on this manager's own node. Two tables map ids to mount
 * functions, one for weapons whose attack is a whole number and one for support weapons whose
 * attack is a float. Each Init overload searches its own table and calls the function it finds,
 * which adds the component and starts it at once. The type of the attack argument therefore
 * decides which table is searched.
 */
#include "game/battle/weapons/WeaponManager.h"

#include "game/battle/weapons/BarrelGuns.h"
#include "game/battle/weapons/BuffWeapons.h"
#include "game/battle/weapons/GearPusherWeapons.h"
#include "game/battle/weapons/JetWeapons.h"
#include "game/battle/weapons/LightningWeapons.h"
#include "game/battle/weapons/PoisonLauncher.h"
#include "game/battle/weapons/RamWeapons.h"
#include "game/battle/weapons/SawWeapons.h"
#include "game/battle/weapons/ShockCannon.h"
#include "game/battle/weapons/SpinnerWeapons.h"
#include "game/battle/weapons/TubeLaunchers.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

#include <map>

RT_REGISTER_COMPONENT(WeaponManager);

namespace {

using IntMount = void (*)(rt::Node*, bool, int);
using FloatMount = void (*)(rt::Node*, bool, float);

// Each instantiation is a plain function of one signature, so a single table can hold pointers to
// unrelated weapon classes. T must be a component with an Init that accepts a bool and an int.
template <typename T>
void Mount(rt::Node* node, bool isPlayer, int attack) {
    node->AddComponent<T>()->Init(isPlayer, attack);
}

template <typename T>
void MountSupport(rt::Node* node, bool isPlayer, float attack) {
    node->AddComponent<T>()->Init(isPlayer, attack);
}

// Every weapon class by id: one line per weapon. The boss gear arms (30002, 30005) are added by
// their bosses and are not mounted from here.
const std::map<int, IntMount>& Weapons() {
    // Built on the first call and kept from then on. Ids must be unique: of two entries with the
    // same id the map silently keeps one.
    static const std::map<int, IntMount> table = {
        // contact, Front
        {10004, &Mount<Weapon_10004>},
        {30004, &Mount<Weapon_30004>},
        {50001, &Mount<Weapon_50001>},
        {50002, &Mount<Weapon_50002>},
        {50003, &Mount<Weapon_50003>},
        {50004, &Mount<Weapon_50004>},
        {50005, &Mount<Weapon_50005>},
        {50006, &Mount<Weapon_50006>},
        {50007, &Mount<Weapon_50007>},
        {50008, &Mount<Weapon_50008>},
        {50009, &Mount<Weapon_50009>},
        // ranged, Roof
        {10009, &Mount<Weapon_10009>},
        {11001, &Mount<Weapon_11001>},
        {30006, &Mount<Weapon_30006>},
        {60001, &Mount<Weapon_60001>},
        {60002, &Mount<Weapon_60002>},
        {60003, &Mount<Weapon_60003>},
        {60004, &Mount<Weapon_60004>},
        {60005, &Mount<Weapon_60005>},
        {60006, &Mount<Weapon_60006>},
        {60007, &Mount<Weapon_60007>},
    };
    return table;
}

const std::map<int, FloatMount>& SupportWeapons() {
    static const std::map<int, FloatMount> table = {
        // support, Rear
        {10008, &MountSupport<Weapon_10008>},
        {70001, &MountSupport<Weapon_70001>},
        {70002, &MountSupport<Weapon_70002>},
        {70003, &MountSupport<Weapon_70003>},
        {70004, &MountSupport<Weapon_70004>},
        {70005, &MountSupport<Weapon_70005>},
    };
    return table;
}

} // namespace

// The argument's type matters: Init(true, 70001, 5) searches this table, finds nothing and mounts
// nothing, while 5.0f reaches the support table.
void WeaponManager::Init(bool isPlayer, int weapon, int attack) {
    const auto found = Weapons().find(weapon);
    if (found != Weapons().end()) {
        found->second(GetNode(), isPlayer, attack);
    }
}

void WeaponManager::Init(bool isPlayer, int weapon, float attack) {
    const auto found = SupportWeapons().find(weapon);
    if (found != SupportWeapons().end()) {
        found->second(GetNode(), isPlayer, attack);
    }
}

// Asks the same table as the int Init, so true here means that Init will mount something.
bool WeaponManager::Knows(int weapon) {
    return Weapons().count(weapon) > 0;
}

bool WeaponManager::KnowsSupport(int weapon) {
    return SupportWeapons().count(weapon) > 0;
}
