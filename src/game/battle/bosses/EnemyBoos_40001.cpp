#include "battle/bosses/EnemyBoos_40001.h"

#include "anim/Animator.h"
#include "app/MessageManage.h"
#include "core/ComponentRegistry.h"
#include "core/Node.h"

RT_REGISTER_COMPONENT(EnemyBoos_40001);

void EnemyBoos_40001::Start() {
    animator.Reset(GetNode()->GetComponentInChildren<rt::Animator>());
    if (animator) animator->speed = 0.0f;
    MessageManage::Initial()->Logon(MessageEnum::ChangeGame, this, &EnemyBoos_40001::ChangeGame);
    registered = true;
}

void EnemyBoos_40001::OnDestroy() {
    if (registered) {
        MessageManage::Initial()->Remove(MessageEnum::ChangeGame, this, &EnemyBoos_40001::ChangeGame);
        registered = false;
    }
}

void EnemyBoos_40001::ChangeGame() {
    if (animator) animator->speed = 1.0f;
}
