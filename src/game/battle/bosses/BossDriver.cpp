/*
 * Enters a boss into the fight and subscribes its Die to EnemyDie, then undoes the subscription on
 * destruction if Start got that far. The shadow and player are kept as handles; derived drivers
 * fill them through PlaceShadow in Init and TakePlayer in ChangeGame.
 */
#include "game/battle/bosses/BossDriver.h"

#include "game/app/MessageManage.h"
#include "game/battle/CarCombat.h"
#include "game/battle/CarEffects.h"
#include "runtime/core/Node.h"

void BossDriver::Start() {
    MessageManage& bus = *MessageManage::Initial();
    JoinFight();
    bus.Logon(MessageEnum::EnemyDie, this, &BossDriver::Die);
    registered = true;
}

void BossDriver::OnDestroy() {
    if (!registered) {
        return;
    }
    MessageManage& bus = *MessageManage::Initial();
    FightMember::OnDestroy();
    bus.Remove(MessageEnum::EnemyDie, this, &BossDriver::Die);
    registered = false;
}

void BossDriver::Die() {
    CarEffects::Die(GetNode(), shadow.Get(), deathEffect);
}

void BossDriver::TakePlayer() {
    player.Reset(CarCombat::GetPlayer());
}

void BossDriver::FollowShadow() {
    if (!shadow) {
        return;
    }
    rt::Vec2 world = shadow->Position();
    // Boss at x 5 and shadow at (2, -1) put the shadow at (5, -1).
    world.x = GetNode()->Position().x;
    shadow->SetPosition(world);
}

void BossDriver::PlaceShadow(rt::Node* shadowNode, bool shown) {
    shadow.Reset(shadowNode);
    if (shadowNode == nullptr) {
        return;
    }
    FollowShadow();
    shadowNode->SetActive(shown);
}
