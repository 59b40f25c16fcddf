/*
 * Lets the animation of the child "30003" run only between ChangeGame and EndGame, and mounts the
 * weapons on points below that same child. No per-frame code is needed here, since the mounts move
 * with their animated parent.
 */
#include "game/battle/bosses/EnemyBoos_30003.h"

#include "game/battle/bosses/BossWeapons.h"
#include "runtime/anim/Animator.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

RT_REGISTER_COMPONENT(EnemyBoos_30003);

namespace {
// Used by both Awake and Init, so the stored mount points and the weapons' parents come from the
// same paths.
const BossMountDef kMounts{"30003/MountPoint/One", "30003/MountPoint/Two", "30003/MountPoint/Three"};
}

void EnemyBoos_30003::Awake() {
    rt::Node* boss = GetNode();
    one = boss->Find(kMounts.one);
    two = boss->Find(kMounts.two);
    three = boss->Find(kMounts.three);
    if (rt::Node* body = boss->Find("30003")) {
        animator.Reset(body->GetComponent<rt::Animator>());
    }
    if (animator) animator->speed = 0.0f;
}

void EnemyBoos_30003::Init(const CheckPoin& poin, rt::Node* shadowNode) {
    for (const EW& entry : poin.ew) {
        BossWeapons::TurnRound(BossWeapons::Mount(GetNode(), kMounts, entry).weapon);
    }
    GetNode()->tag = "Enemy";
    PlaceShadow(shadowNode, false);
}

void EnemyBoos_30003::ChangeGame() {
    if (animator) animator->speed = 1.0f;
    isGame = true;
    TakePlayer();
}

void EnemyBoos_30003::EndGame() {
    if (animator) animator->speed = 0.0f;
    isGame = false;
}
