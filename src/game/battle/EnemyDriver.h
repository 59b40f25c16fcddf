#pragma once

#include "game/data/CheckConfig.h"
#include "game/data/WorldBossConfig.h"

namespace rt {
class Node;
}

// What EnemyParent calls on the driver it adds to an enemy car. Each driver takes the builds it
// serves; the others are not sent to it.
class IEnemyDriver {
public:
    virtual ~IEnemyDriver() = default;
    // A gate enemy, a material-gate car or a boss.
    virtual void Init(const CheckPoin& /*poin*/, rt::Node* /*shadow*/) {}
    // The world boss.
    virtual void Init(const WorldBoss& /*poin*/, rt::Node* /*shadow*/) {}
    // The bonus-round target.
    virtual void Init(rt::Node* /*shadow*/) {}
};
