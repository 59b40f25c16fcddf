// The damage formulas: every kind, its truncation points and the edge cases that matter.

#include "game/battle/DamageModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fight with both cars at 1000 of 1000 and nothing else set.
FightState Fresh() {
    FightState s;
    s.hpPlayer = s.hpEnemy = 1000.0f;
    s.playerInitHP = s.enemyInitHP = 1000.0f;
    return s;
}

// One side's numbers, as the victim (or attacker) of a case.
struct Side {
    float attackUp = 0.0f;
    float defense = 0.0f;
    float defenseUp = 0.0f;
    float dr = 0.0f;
    float melee = 0.0f;
    float remote = 0.0f;
    float hp = 1000.0f;
};

void Put(FightState& s, bool player, const Side& side) {
    s.AttackUp(player) = side.attackUp;
    (player ? s.defensePlayer : s.defenseEnemy) = side.defense;
    s.DefenseUp(player) = side.defenseUp;
    s.DR(player) = side.dr;
    s.MeleeThrons(player) = side.melee;
    s.RemoteThrons(player) = side.remote;
    s.Hp(player) = side.hp;
}

enum class Kind { Reduce, BreakDef, True, Harm };

struct Case {
    std::string name;
    Kind kind;
    bool victimIsPlayer;
    Side victim;
    Side attacker;
    int attack;
    int value = 0;   // piercing percent (BreakDef)
    TheInjuryType injury = TheInjuryType::None;
    bool bloodsucking = false;
    float bloodsuckingValue = 0.0f;
    // expected
    float damage;
    float victimHp;
    float attackerHp = 1000.0f;
};

DamageModel::HitResult Hit(FightState& s, const Case& c) {
    switch (c.kind) {
    case Kind::Reduce:
        return DamageModel::ReduceHP(s, c.victimIsPlayer, c.attack, c.injury, c.bloodsucking, c.bloodsuckingValue, 0);
    case Kind::BreakDef:
        return DamageModel::BreakDef(s, c.victimIsPlayer, c.attack, c.value, c.injury, 0);
    case Kind::True:
        return DamageModel::TrueDamage(s, c.victimIsPlayer, c.attack, c.injury, 0);
    case Kind::Harm:
        return DamageModel::HarmHpValue(s, c.victimIsPlayer, c.attack, 0);
    }
    return {};
}

class DamageTable : public ::testing::TestWithParam<Case> {};

TEST_P(DamageTable, DealsTheExpectedDamage) {
    const Case& c = GetParam();
    FightState s = Fresh();
    Put(s, c.victimIsPlayer, c.victim);
    Put(s, !c.victimIsPlayer, c.attacker);
    const DamageModel::HitResult hit = Hit(s, c);
    EXPECT_FLOAT_EQ(hit.damage, c.damage);
    EXPECT_FLOAT_EQ(s.Hp(c.victimIsPlayer), c.victimHp);
    EXPECT_FLOAT_EQ(s.Hp(!c.victimIsPlayer), c.attackerHp);
}

const TheInjuryType Melee = TheInjuryType::Infighting;
const TheInjuryType Ranged = TheInjuryType::Remote;

// Enemy victims unless the name says otherwise; the attacker is the other side.
INSTANTIATE_TEST_SUITE_P(Combat, DamageTable, ::testing::Values(
    // ---- ordinary hits
    Case{"Plain", Kind::Reduce, false, {.defense = 30}, {}, 100, 0, {}, false, 0, 70, 930},
    // 33 x 15 / 100 = 4.95 is truncated: raised 37
    Case{"AttackUpTruncated", Kind::Reduce, false, {}, {.attackUp = 15}, 33, 0, {}, false, 0, 37, 963},
    // 25 x 10 / 100 = 2.5 is truncated: defence 27
    Case{"DefenseUpTruncated", Kind::Reduce, false, {.defense = 25, .defenseUp = 10}, {}, 100, 0, {}, false, 0, 73, 927},
    // a defence-down lowers the defence: 40 - 30% = 28
    Case{"DefenseDown", Kind::Reduce, false, {.defense = 40, .defenseUp = -30}, {}, 100, 0, {}, false, 0, 72, 928},
    Case{"DefenceAboveAttackDealsOne", Kind::Reduce, false, {.defense = 50}, {}, 20, 0, {}, false, 0, 1, 999},
    // 90 x 33 / 100 = 29.7 is truncated: 61
    Case{"ReductionTruncated", Kind::Reduce, false, {.defense = 10, .dr = 33}, {}, 100, 0, {}, false, 0, 61, 939},
    Case{"FullReductionDealsOne", Kind::Reduce, false, {.dr = 100}, {}, 100, 0, {}, false, 0, 1, 999},
    // two attack-downs of 50: raised is 0 before the defence, the minimum gives 1
    Case{"AttackModifierMinus100", Kind::Reduce, false, {}, {.attackUp = -100}, 50, 0, {}, false, 0, 1, 999},
    Case{"PlayerVictimFlooredAtZero", Kind::Reduce, true, {.hp = 10}, {}, 100, 0, {}, false, 0, 100, 0},
    // ---- reflection: 5% of 19 is 0.95 (nothing), of 20 is 1
    Case{"MeleeReflection095", Kind::Reduce, false, {.melee = 5}, {}, 19, 0, Melee, false, 0, 19, 981, 1000},
    Case{"MeleeReflectionOne", Kind::Reduce, false, {.melee = 5}, {}, 20, 0, Melee, false, 0, 20, 980, 999},
    Case{"RangedReflectionTruncated", Kind::Reduce, true, {.remote = 10}, {}, 55, 0, Ranged, false, 0, 55, 945, 995},
    Case{"MeleeReflectionIgnoresRanged", Kind::Reduce, false, {.melee = 50}, {}, 40, 0, Ranged, false, 0, 40, 960, 1000},
    Case{"NoReflectionForNone", Kind::Reduce, false, {.melee = 50, .remote = 50}, {}, 40, 0, TheInjuryType::None, false, 0, 40, 960, 1000},
    // reflected damage ignores the attacker's own defence and reduction, and floors it at 0
    Case{"ReflectionFloorsAttacker", Kind::Reduce, false, {.melee = 50}, {.defense = 100, .dr = 90, .hp = 3}, 20, 0, Melee, false, 0, 20, 980, 0},
    // ---- life steal: 10% of 9 heals nothing, of 10 heals 1, never above the start
    Case{"LifeStealNine", Kind::Reduce, false, {}, {.hp = 500}, 9, 0, {}, true, 10, 9, 991, 500},
    Case{"LifeStealTen", Kind::Reduce, false, {}, {.hp = 500}, 10, 0, {}, true, 10, 10, 990, 501},
    Case{"LifeStealCapped", Kind::Reduce, false, {}, {.hp = 999.5f}, 30, 0, {}, true, 10, 30, 970, 1000},
    // ---- armour-piercing
    // the player's raised defence is truncated (40 + 10), piercing 100 ignores it, reduction still applies
    Case{"Pierce100PlayerWithReduction", Kind::BreakDef, true, {.defense = 40, .defenseUp = 25, .dr = 50}, {}, 30, 100, {}, false, 0, 15, 985},
    // the enemy's raised defence is not truncated: 30 + 4.5
    Case{"PierceNoneEnemyUntruncated", Kind::BreakDef, false, {.defense = 30, .defenseUp = 15}, {}, 100, 0, {}, false, 0, 65.5f, 934.5f},
    Case{"PierceNonePlayerTruncated", Kind::BreakDef, true, {.defense = 30, .defenseUp = 15}, {}, 100, 0, {}, false, 0, 66, 934},
    // 100 - (34.5 - 17.25) = 82.75; 10% of it truncated: 8
    Case{"PierceHalfWithReduction", Kind::BreakDef, false, {.defense = 30, .defenseUp = 15, .dr = 10}, {}, 100, 50, {}, false, 0, 74.75f, 925.25f},
    Case{"PierceMinimumOne", Kind::BreakDef, false, {.defense = 100}, {}, 10, 0, {}, false, 0, 1, 999},
    Case{"PierceReflects", Kind::BreakDef, true, {.melee = 10}, {}, 50, 100, Melee, false, 0, 50, 950, 995},
    Case{"PierceFlooredAtZero", Kind::BreakDef, false, {.hp = 5}, {}, 50, 0, {}, false, 0, 50, 0},
    // ---- true damage, in integers
    Case{"TrueIgnoresDefence", Kind::True, false, {.defense = 1000, .defenseUp = 50}, {}, 100, 0, {}, false, 0, 100, 900},
    // 33 + 4 = 37; 37 x 50 / 100 = 18.5 truncated: 19
    Case{"TrueModifierAndReduction", Kind::True, false, {.dr = 50}, {.attackUp = 15}, 33, 0, {}, false, 0, 19, 981},
    Case{"TrueFullReductionDealsOne", Kind::True, true, {.dr = 100}, {}, 100, 0, {}, false, 0, 1, 999},
    Case{"TrueZeroDealsOne", Kind::True, false, {}, {}, 0, 0, {}, false, 0, 1, 999},
    Case{"TrueNotFloored", Kind::True, false, {.hp = 10}, {}, 50, 0, {}, false, 0, 50, -40},
    Case{"TrueReflects", Kind::True, false, {.remote = 20}, {}, 24, 0, Ranged, false, 0, 24, 976, 996},
    // ---- damage over time: reduction only, no minimum, no truncation, no floor
    Case{"HarmPlain", Kind::Harm, true, {.defense = 500}, {}, 10, 0, {}, false, 0, 10, 990},
    Case{"HarmFullReductionDealsZero", Kind::Harm, false, {.dr = 100}, {}, 10, 0, {}, false, 0, 0, 1000},
    Case{"HarmReductionUntruncated", Kind::Harm, false, {.dr = 33}, {}, 10, 0, {}, false, 0, 6.7f, 993.3f},
    Case{"HarmNotFloored", Kind::Harm, false, {.hp = 5}, {}, 10, 0, {}, false, 0, 10, -5},
    Case{"HarmNeverReflects", Kind::Harm, false, {.melee = 100, .remote = 100}, {}, 10, 0, {}, false, 0, 10, 990, 1000}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(CombatDamage, RaisedIsTruncatedTowardZero) {
    FightState s = Fresh();
    s.playerAttackUp = -15;   // -4.95 -> -4
    EXPECT_EQ(DamageModel::Raised(s, true, 33), 29);
    s.playerAttackUp = -100;
    EXPECT_EQ(DamageModel::Raised(s, true, 50), 0);
    s.enemyAttackUp = 200;
    EXPECT_EQ(DamageModel::Raised(s, false, 50), 150);
}

TEST(CombatDamage, HealIsAShareOfTheStartCappedAtIt) {
    FightState s = Fresh();
    s.hpPlayer = 500;
    EXPECT_FLOAT_EQ(DamageModel::AddHP(s, true, 15), 650);
    EXPECT_FLOAT_EQ(DamageModel::AddHP(s, true, 50), 1000);
    s.enemyInitHP = 999;
    s.hpEnemy = 0.5f;
    EXPECT_FLOAT_EQ(DamageModel::AddHP(s, false, 10), 100.4f);
}

// The bonus-round drop hook turns enemy damage into whole pick-ups and keeps the rest.
TEST(CombatDamage, DropHookCarriesTheSurplus) {
    FightState s = Fresh();
    auto hit = DamageModel::ReduceHP(s, false, 45, TheInjuryType::None, false, 0, 20);
    EXPECT_EQ(hit.drops, 2);
    EXPECT_EQ(s.surplus, 5);
    hit = DamageModel::ReduceHP(s, false, 15, TheInjuryType::None, false, 0, 20);
    EXPECT_EQ(hit.drops, 1);
    EXPECT_EQ(s.surplus, 0);
    hit = DamageModel::TrueDamage(s, false, 7, TheInjuryType::None, 20);
    EXPECT_EQ(hit.drops, 0);   // still reported: the target is told 0
    EXPECT_EQ(s.surplus, 7);
    // damage over time feeds the hook with the raw value, before the reduction
    s.enemyDR = 50;
    hit = DamageModel::HarmHpValue(s, false, 33, 40);
    EXPECT_EQ(hit.drops, 1);
    EXPECT_EQ(s.surplus, 0);
    // armour-piercing feeds trunc(d)
    s.enemyDR = 0;
    s.defenseEnemy = 10;
    s.enemyDefenseUp = 15;   // 11.5
    hit = DamageModel::BreakDef(s, false, 30, 0, TheInjuryType::None, 20);
    EXPECT_EQ(hit.drops, 0);
    EXPECT_EQ(s.surplus, 18);
}

TEST(CombatDamage, DropHookDoesNotRunOutsideBonusRoundsNorForThePlayer) {
    FightState s = Fresh();
    s.surplus = 3;
    EXPECT_EQ(DamageModel::ReduceHP(s, false, 45, TheInjuryType::None, false, 0, 0).drops, -1);
    EXPECT_EQ(DamageModel::ReduceHP(s, true, 45, TheInjuryType::None, false, 0, 20).drops, -1);
    EXPECT_EQ(DamageModel::TrueDamage(s, true, 45, TheInjuryType::None, 20).drops, -1);
    EXPECT_EQ(s.surplus, 3);
}

// Reflected damage is not hit again: the attacker's own reflection and life steal stay out of it.
TEST(CombatDamage, ReflectionDoesNotBounceBack) {
    FightState s = Fresh();
    s.enemyMeleeThrons = 50;
    s.playerMeleeThrons = 50;
    DamageModel::ReduceHP(s, false, 100, TheInjuryType::Infighting, true, 10, 0);
    EXPECT_FLOAT_EQ(s.hpEnemy, 900);
    EXPECT_FLOAT_EQ(s.hpPlayer, 1000 - 50 + 10);
}

TEST(CombatDamage, ResetModifiersClearsAllTenButNothingElse) {
    FightState s = Fresh();
    s.playerAttackUp = s.enemyAttackUp = 1;
    s.playerDefenseUp = s.enemyDefenseUp = 2;
    s.playerDR = s.enemyDR = 3;
    s.playerMeleeThrons = s.enemyMeleeThrons = 4;
    s.playerRemoteThrons = s.enemyRemoteThrons = 5;
    s.defensePlayer = 7;
    s.ResetModifiers();
    for (bool side : {true, false}) {
        EXPECT_EQ(s.AttackUp(side), 0);
        EXPECT_EQ(s.DefenseUp(side), 0);
        EXPECT_EQ(s.DR(side), 0);
        EXPECT_EQ(s.MeleeThrons(side), 0);
        EXPECT_EQ(s.RemoteThrons(side), 0);
    }
    EXPECT_EQ(s.defensePlayer, 7);
    EXPECT_EQ(s.hpPlayer, 1000);
}

} // namespace
