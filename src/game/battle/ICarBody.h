#pragma once

// The knock-back primitives of a car's root component (PlayerParent, EnemyParent). Each applies
// one instantaneous impulse to the car body; the car decides the arena's extra lift and whether
// it can be pushed at all (some bosses cannot). Weapons reach the rival's through
// CombatManager::GetPlayerBody() / GetEnemyBody().
class ICarBody {
public:
    virtual ~ICarBody() = default;

    virtual void AddForce(float x, float y) = 0;
    virtual void AddForce(float x) = 0;
    virtual void DrillAddForce(float x, float y) = 0;
    virtual void NoAddForce(float x, float y) = 0;
};
