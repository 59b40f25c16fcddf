#pragma once

#include "game/battle/CarWeapons.h"
#include "runtime/core/Component.h"

// Added to a mounted weapon's node: adds the weapon class of the id and starts it. Keeps no state.
// Ids outside both tables leave the model on the car without behaviour.
class WeaponManager : public rt::Component, public IWeaponManager {
public:
    // Front and roof weapons, with their upgradeAttack.
    void Init(bool isPlayer, int weapon, int attack) override;
    // Support weapons, with their buffUpgradeAttack (percent).
    void Init(bool isPlayer, int weapon, float attack) override;

    // The id has a weapon class taking that kind of attack value.
    static bool Knows(int weapon);
    static bool KnowsSupport(int weapon);
};
