#pragma once

// What CombatManager asks of the bonus enemies. The enemy car's driver component implements the
// one that fits it; CombatManager finds it on the enemy car and skips the call when none does.

// The material-gate enemy (MaterialsEnemy): its hood blows off.
class IHoodExplode {
public:
    virtual ~IHoodExplode() = default;
    virtual void HoodExplode() = 0;
};

// The bonus-round target (EnemyActivity): spits out num pick-ups.
class IDisgorge {
public:
    virtual ~IDisgorge() = default;
    virtual void Disgorge(int num) = 0;
};
