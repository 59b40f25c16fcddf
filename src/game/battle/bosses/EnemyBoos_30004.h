#pragma once

#include "game/battle/Enemy.h"

// The two-wheeled boss: drives at the player like a gate enemy, but it is drawn facing the
// player and so is not turned, starts the moment the fight does and has no car bonuses. Its
// front weapon, whatever its id, strikes with the ladder of weapon 10004 and is not turned;
// weapons placed from templates on "two" and "three" are turned to face the player.
class EnemyBoos_30004 : public Enemy {
public:
    static constexpr int FrontLadder = 10004;

    void Init(const CheckPoin& poin, rt::Node* shadowNode) override;

protected:
    void StartDriving() override;
};
