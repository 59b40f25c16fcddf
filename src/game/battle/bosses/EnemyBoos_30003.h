#pragma once

#include "game/battle/bosses/BossDriver.h"
#include "runtime/core/Handle.h"

namespace rt {
class Animator;
}

// The fortress on legs: it stands where it is built and fights only with the weapons on its
// animated part "30003", whose animation moves the mount points while the fight runs.
class EnemyBoos_30003 : public BossDriver {
public:
    rt::Handle<rt::Animator> animator;   // on "30003"

    EnemyBoos_30003() : BossDriver("Explosion_blast_30003") {}

    void Init(const CheckPoin& poin, rt::Node* shadowNode) override;
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
};
