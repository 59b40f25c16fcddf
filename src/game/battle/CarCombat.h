#pragma once

#include "game/data/CarConfig.h"

namespace rt {
class Node;
}

// The one place the car drivers reach the combat manager: the rival's car and the car bonuses
// applied when a fight starts.
class CarCombat {
public:
    static constexpr int BonusDamageReduction = 17;
    static constexpr int BonusMeleeThrons = 18;
    static constexpr int BonusRemoteThrons = 19;

    static rt::Node* GetPlayer();
    static rt::Node* GetEnemy();
    static void DamageReduction(bool isPlayer, int value);
    // A car's bonus values (ids 17, 18, 19; others ignored) when its specialAttributes is set.
    static void ApplyBonuses(bool isPlayer, const CarAll* car);
};
