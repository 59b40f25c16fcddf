/*
 * Turns an attack value into health changes on a FightState that the caller owns. The direct hits
 * raise the attack, take off defence where it applies, then apply damage reduction, and pass the
 * result to the drop hook and to reflection. Apart from the health, the only thing carried from
 * hit to hit here is the surplus of the drop hook. Percentages are whole numbers out of 100, and
 * where a step truncates decides the exact result, so reordering the arithmetic changes the
 * damage.
 */
#include "game/battle/DamageModel.h"

#include <algorithm>
#include <climits>
#include <cmath>

int DamageModel::Trunc(float x) {
    if (std::isnan(x)) return 0;
    // INT_MAX as a float rounds up to 2147483648, which no longer fits an int, so the comparison
    // includes equality. NaN is caught first because it would fail both range tests and reach the
    // cast.
    if (x >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (x <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(x);
}

int DamageModel::Raised(const FightState& s, bool attackerIsPlayer, int attack) {
    const float up = attackerIsPlayer ? s.playerAttackUp : s.enemyAttackUp;
    // Only the bonus is truncated: attack 50 with 15 percent gives 7.5, so 7 is added and the
    // result is 57.
    return attack + Trunc(up * static_cast<float>(attack) / 100.0f);
}

int DamageModel::Reflect(FightState& s, bool victimIsPlayer, float damage, TheInjuryType theInjury) {
    float percent = 0.0f;
    if (theInjury == TheInjuryType::Remote) {
        percent = s.RemoteThrons(victimIsPlayer);
    } else if (theInjury == TheInjuryType::Infighting) {
        percent = s.MeleeThrons(victimIsPlayer);
    }
    // An injury type other than the two above leaves percent at 0 and reflects nothing. Small hits
    // can also vanish: 10 percent of 9 is 0.9, which truncates to 0.
    const int back = Trunc(percent * damage / 100.0f);
    if (back == 0) {
        return 0;
    }
    float& attackerHp = s.Hp(!victimIsPlayer);
    attackerHp -= static_cast<float>(back);
    if (attackerHp < 0.0f) {
        attackerHp = 0.0f;
    }
    return back;
}

int DamageModel::LifeSteal(FightState& s, bool attackerIsPlayer, float damage, float bloodsuckingValue) {
    const int heal = Trunc(damage * bloodsuckingValue / 100.0f);
    if (heal == 0) {
        return 0;
    }
    float& hp = s.Hp(attackerIsPlayer);
    hp = std::min(s.InitHp(attackerIsPlayer), hp + static_cast<float>(heal));
    return heal;
}

int DamageModel::DropHook(FightState& s, int damage, int dropStep) {
    if (dropStep <= 0) {
        return -1;
    }
    const int total = damage + s.surplus;
    // The remainder waits for the next hit. With surplus 15, damage 30 and step 20 the total is
    // 45, which returns 2 and keeps 5.
    s.surplus = total % dropStep;
    return total / dropStep;
}

DamageModel::HitResult DamageModel::ReduceHP(FightState& s, bool victimIsPlayer, int attack,
                                             TheInjuryType theInjury, bool isBloodsucking,
                                             float bloodsuckingValue, int dropStep) {
    HitResult result;
    const int raised = Raised(s, !victimIsPlayer, attack);
    const float defense = victimIsPlayer ? s.defensePlayer : s.defenseEnemy;
    // Example: defence 30 raised by 15 percent adds 4 (4.5 truncated), giving 34. Attack 100
    // leaves 66, and 10 percent reduction takes off 6 (6.6 truncated), so the hit is 60.
    const float def = defense + static_cast<float>(Trunc(defense * s.DefenseUp(victimIsPlayer) / 100.0f));
    float d = static_cast<float>(raised) - def;
    d = d - static_cast<float>(Trunc(s.DR(victimIsPlayer) * d / 100.0f));
    // Written as a negated comparison so that NaN also becomes 1.
    if (!(d > 0.0f)) {
        d = 1.0f;
    }
    if (!victimIsPlayer) {
        result.drops = DropHook(s, Trunc(d), dropStep);
    }
    s.Hp(victimIsPlayer) -= d;
    result.damage = d;
    // Reflection comes before life steal, and the order matters at the floor: an attacker with 5
    // health that takes 10 back and heals 8 ends at 8, not 3.
    result.reflected = Reflect(s, victimIsPlayer, d, theInjury);
    if (isBloodsucking) {
        result.stolen = LifeSteal(s, !victimIsPlayer, d, bloodsuckingValue);
    }
    if (s.Hp(victimIsPlayer) < 0.0f) {
        s.Hp(victimIsPlayer) = 0.0f;
    }
    return result;
}

DamageModel::HitResult DamageModel::BreakDef(FightState& s, bool victimIsPlayer, int attack, int value,
                                             TheInjuryType theInjury, int dropStep) {
    HitResult result;
    const int raised = Raised(s, !victimIsPlayer, attack);
    // The player's raised defence is truncated, the enemy's is not; this hit only.
    const float D = victimIsPlayer
        ? s.defensePlayer + static_cast<float>(Trunc(s.defensePlayer * s.playerDefenseUp / 100.0f))
        : s.defenseEnemy + s.defenseEnemy * s.enemyDefenseUp / 100.0f;
    // With D 55 and value 40, 22 points are ignored and 33 count, so a raised attack of 100 leaves
    // 67 before reduction.
    float d = static_cast<float>(raised) - (D - D * static_cast<float>(value) / 100.0f);
    d = d - static_cast<float>(Trunc(s.DR(victimIsPlayer) * d / 100.0f));
    if (!(d > 0.0f)) {
        d = 1.0f;
    }
    result.damage = d;
    float& hp = s.Hp(victimIsPlayer);
    if (!victimIsPlayer) {
        result.drops = DropHook(s, Trunc(d), dropStep);
        result.reflected = Reflect(s, victimIsPlayer, d, theInjury);
        hp -= d;
    } else {
        hp -= d;
        result.reflected = Reflect(s, victimIsPlayer, d, theInjury);
    }
    if (hp < 0.0f) {
        hp = 0.0f;
    }
    return result;
}

DamageModel::HitResult DamageModel::TrueDamage(FightState& s, bool victimIsPlayer, int attack,
                                               TheInjuryType theInjury, int dropStep) {
    HitResult result;
    int n = Raised(s, !victimIsPlayer, attack);
    // The reduction is cut to an int before subtracting: 15 percent of 90 is 13.5, so 13 comes off
    // and 77 remains.
    n = n - Trunc(s.DR(victimIsPlayer) * static_cast<float>(n) / 100.0f);
    if (n <= 1) {
        n = 1;
    }
    if (!victimIsPlayer) {
        result.drops = DropHook(s, n, dropStep);
    }
    result.reflected = Reflect(s, victimIsPlayer, static_cast<float>(n), theInjury);
    s.Hp(victimIsPlayer) -= static_cast<float>(n);
    result.damage = static_cast<float>(n);
    return result;
}

DamageModel::HitResult DamageModel::HarmHpValue(FightState& s, bool victimIsPlayer, int attack, int dropStep) {
    HitResult result;
    if (!victimIsPlayer) {
        // The hook gets the full attack, while the health loses the reduced value, which may be
        // fractional: 25 with 10 percent reduction costs 22.5.
        result.drops = DropHook(s, attack, dropStep);
    }
    const float a = static_cast<float>(attack);
    result.damage = a - s.DR(victimIsPlayer) * a / 100.0f;
    s.Hp(victimIsPlayer) -= result.damage;
    return result;
}

float DamageModel::AddHP(FightState& s, bool isPlayer, float value) {
    const float init = s.InitHp(isPlayer);
    float& hp = s.Hp(isPlayer);
    // The percentage is taken from the truncated starting health, but the cap uses the exact one:
    // 10 percent of 250.5 heals 25.
    hp = std::min(init, hp + static_cast<float>(Trunc(init)) * value / 100.0f);
    return hp;
}
