/*
 * Freezes the animator in Start, before joining the fight, and lets it run from ChangeGame on; it
 * is not frozen again here.
 */
#include "game/battle/bosses/EnemyBoos_40001.h"

#include "runtime/anim/Animator.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

RT_REGISTER_COMPONENT(EnemyBoos_40001);

void EnemyBoos_40001::Start() {
    animator.Reset(GetNode()->GetComponentInChildren<rt::Animator>());
    if (animator) animator->speed = 0.0f;
    JoinFight();
}

void EnemyBoos_40001::ChangeGame() {
    if (animator) animator->speed = 1.0f;
}
