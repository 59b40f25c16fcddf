/*
 * Passes the cars' requests on to the CombatManager singleton and turns a car's bonus list into
 * fight modifiers for its side.
 */
#include "game/battle/CarCombat.h"

#include "game/battle/CombatManager.h"

rt::Node* CarCombat::GetPlayer() {
    return CombatManager::Initial()->GetPlayer();
}

rt::Node* CarCombat::GetEnemy() {
    return CombatManager::Initial()->GetEnemy();
}

void CarCombat::DamageReduction(bool isPlayer, int value) {
    CombatManager::Initial()->DamageReduction(isPlayer, static_cast<float>(value));
}

void CarCombat::ApplyBonuses(bool isPlayer, const CarAll* car) {
    if (car == nullptr || car->specialAttributes == 0) {
        return;
    }
    CombatManager& combat = *CombatManager::Initial();
    // CombatManager overwrites the modifier rather than adding to it, so of two entries with one
    // id the last counts; without a registered combat screen none has an effect.
    for (const BonusValue& bonus : car->bonusValue) {
        const float value = static_cast<float>(bonus.value);
        switch (bonus.id) {
        case BonusDamageReduction: combat.DamageReduction(isPlayer, value); break;
        case BonusMeleeThrons: combat.MeleeThrons(isPlayer, value); break;
        case BonusRemoteThrons: combat.RemoteThrons(isPlayer, value, BonusRemoteThrons); break;
        default: break;
        }
    }
}
