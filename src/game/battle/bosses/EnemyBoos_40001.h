#pragma once

#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
}

// Put on a boss template's animated part (never added by code): holds its animation still
// until the fight starts. The animator is the one on its own node, else the first below it.
class EnemyBoos_40001 : public FightMember {
public:
    rt::Handle<rt::Animator> animator;

    void ChangeGame() override;

    void Start() override;
};
