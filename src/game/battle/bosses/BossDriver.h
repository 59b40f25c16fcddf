#pragma once

#include "game/battle/EnemyDriver.h"
#include "game/battle/FightMember.h"
#include "runtime/core/Handle.h"

#include <string>

namespace rt {
class Node;
}

// What every boss driver shares: its mount points, the ground shadow, the player's car taken
// when the fight starts, and the fight's three messages. Registered at start, removed when the
// boss goes.
class BossDriver : public FightMember, public IEnemyDriver {
public:
    rt::Node* one = nullptr;
    rt::Node* two = nullptr;
    rt::Node* three = nullptr;
    rt::Handle<rt::Node> shadow;
    rt::Handle<rt::Node> player;

    void ChangeGame() override = 0;
    void EndGame() override = 0;
    // The halo at the shadow and the boss's own explosion, then the shadow is hidden.
    virtual void Die();

    void Start() override;
    void OnDestroy() override;

protected:
    explicit BossDriver(std::string deathEffect) : deathEffect(std::move(deathEffect)) {}

    void TakePlayer();
    // The shadow's x on the boss's; y kept.
    void FollowShadow();
    // Keeps the shadow and sets it where the boss stands, shown or hidden.
    void PlaceShadow(rt::Node* shadowNode, bool shown);

private:
    const std::string deathEffect;
    bool registered = false;
};
