#pragma once

// The numbers of the running fight. The combat screen owns one and hands it to CombatManager
// (through ICombatView); every hit, heal and modifier goes through CombatManager, which applies
// the formulas of DamageModel to it. Health and percentages are single-precision floats: the
// formulas truncate at fixed points, and the health texts show the integer part.
struct FightState {
    float hpPlayer = 0.0f;              // current health, points
    float hpEnemy = 0.0f;
    float playerInitHP = 0.0f;          // health at the start; the cap of heals, the bars' denominator
    float enemyInitHP = 0.0f;
    float defensePlayer = 0.0f;         // flat defence taken off ordinary hits, points
    float defenseEnemy = 0.0f;
    float gameTime = 0.0f;              // seconds left (unused in the world-boss fight)

    float playerAttackUp = 0.0f;        // percent added to the damage this side deals
    float enemyAttackUp = 0.0f;
    float playerDefenseUp = 0.0f;       // percent of this side's defence added to it
    float enemyDefenseUp = 0.0f;
    float playerDR = 0.0f;              // percent taken off every damage this side takes
    float enemyDR = 0.0f;
    float playerMeleeThrons = 0.0f;     // percent of melee damage taken sent back to the attacker
    float enemyMeleeThrons = 0.0f;
    float playerRemoteThrons = 0.0f;    // percent of ranged damage taken sent back
    float enemyRemoteThrons = 0.0f;

    bool isGame = false;                // running: from ChangeGame until the end-of-fight check ends it
    bool isExplode = false;             // the material enemy's hood has still to blow off
    int surplus = 0;                    // bonus-round damage not yet turned into drops, points
    bool isPlayer = false;              // the side's bar is catching up after a change
    bool isEnemy = false;

    // All ten modifiers back to 0 (each time the combat screen opens).
    void ResetModifiers() {
        playerAttackUp = enemyAttackUp = 0.0f;
        playerDefenseUp = enemyDefenseUp = 0.0f;
        playerDR = enemyDR = 0.0f;
        playerMeleeThrons = enemyMeleeThrons = 0.0f;
        playerRemoteThrons = enemyRemoteThrons = 0.0f;
    }

    float& Hp(bool player) { return player ? hpPlayer : hpEnemy; }
    float InitHp(bool player) const { return player ? playerInitHP : enemyInitHP; }
    float& AttackUp(bool player) { return player ? playerAttackUp : enemyAttackUp; }
    float& DefenseUp(bool player) { return player ? playerDefenseUp : enemyDefenseUp; }
    float& DR(bool player) { return player ? playerDR : enemyDR; }
    float& MeleeThrons(bool player) { return player ? playerMeleeThrons : enemyMeleeThrons; }
    float& RemoteThrons(bool player) { return player ? playerRemoteThrons : enemyRemoteThrons; }
    bool& CatchingUp(bool player) { return player ? isPlayer : isEnemy; }
};
