#pragma once

#include "game/battle/FightState.h"
#include "game/battle/TheInjuryType.h"

// The damage formulas, as pure functions over the fight numbers. The victim is the side hit
// (victimIsPlayer), the attacker the other. All arithmetic is single-precision float, truncated
// toward zero exactly where the comments say; "in integers" steps use int.
//
// dropStep is the bonus-round drop hook's divisor: 20 (money round), 40 (material round), or 0
// when the hook does not run (any other fight). The hook only ever runs for an enemy victim.
class DamageModel {
public:
    struct HitResult {
        float damage = 0.0f;   // what the victim lost
        int reflected = 0;     // what the attacker lost to reflection
        int stolen = 0;        // what the attacker healed by life steal
        int drops = -1;        // pick-ups the bonus target spits out; -1: the hook did not run
    };

    // Ordinary hit: attack modifier, defence, damage reduction, minimum 1, reflection, optional
    // life steal; the victim's health floors at 0.
    static HitResult ReduceHP(FightState& s, bool victimIsPlayer, int attack, TheInjuryType theInjury,
                              bool isBloodsucking, float bloodsuckingValue, int dropStep);
    // Armour-piercing hit: only (100 - value) percent of the victim's raised defence counts.
    static HitResult BreakDef(FightState& s, bool victimIsPlayer, int attack, int value,
                              TheInjuryType theInjury, int dropStep);
    // True damage, in integers: no defence, minimum 1, reflection; the health is not floored.
    static HitResult TrueDamage(FightState& s, bool victimIsPlayer, int attack, TheInjuryType theInjury,
                                int dropStep);
    // Damage over time: only damage reduction; no minimum, no reflection, no floor.
    static HitResult HarmHpValue(FightState& s, bool victimIsPlayer, int attack, int dropStep);

    // Heal by value percent of the side's starting health, capped at it. Returns the health.
    static float AddHP(FightState& s, bool isPlayer, float value);

    // The attacker's raised attack, in integers.
    static int Raised(const FightState& s, bool attackerIsPlayer, int attack);
    // Sends a trunc(percent x damage / 100) back to the attacker; 0 when it truncates to 0.
    static int Reflect(FightState& s, bool victimIsPlayer, float damage, TheInjuryType theInjury);
    // Heals the attacker by trunc(damage x percent / 100), capped at its starting health.
    static int LifeSteal(FightState& s, bool attackerIsPlayer, float damage, float bloodsuckingValue);
    // Bonus-round drop hook: adds damage to the surplus and returns the whole pick-ups in it
    // (also 0); -1 when dropStep is not a divisor.
    static int DropHook(FightState& s, int damage, int dropStep);

    // Truncation toward zero, saturating at the int range.
    static int Trunc(float x);
};
