#pragma once

#include "game/battle/bosses/BossDriver.h"
#include "runtime/core/Handle.h"

#include <vector>

namespace rt {
class Animator;
}

// The giant mech, at its gate and as the world boss. It stands and fights with its weapons on
// "one", "two" and "three" (from templates, turned to the player) and the built-in coil on
// "four", whose entry's attack is its damage, not a level. Its animation and weapons start over
// with every build; only the world boss's health carries over between attempts.
class EnemyBoss_30006 : public BossDriver {
public:
    rt::Node* four = nullptr;
    rt::Handle<rt::Animator> animator;

    EnemyBoss_30006() : BossDriver("Explosion_blast_30003") {}

    using BossDriver::Init;
    void Init(const CheckPoin& poin, rt::Node* shadowNode) override;
    void Init(const WorldBoss& poin, rt::Node* shadowNode) override;
    void Init(const std::vector<EW>& ew, rt::Node* shadowNode);
    void ChangeGame() override;
    void EndGame() override;

    void Awake() override;
    void FixedUpdate() override;
};
