#include "battle/EnemyMoreWheel.h"

#include "battle/CarCombat.h"
#include "core/ComponentRegistry.h"
#include "core/Node.h"

RT_REGISTER_COMPONENT(EnemyMoreWheel);

void EnemyMoreWheel::FindWheels() {
    Enemy::FindWheels();
    if (rt::Node* tyre = GetNode()->Find("TyreZ")) middletWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
}

std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> EnemyMoreWheel::Motors() {
    return {{&jmLeft, leftWhell.Get()}, {&jmRight, rightWhell.Get()}, {&jmMiddlet, middletWhell.Get()}};
}

void EnemyMoreWheel::StartDriving() {
    form = EnemyForm::move;
    SetPlayer();
    isGame = true;
    CarCombat::DamageReduction(false, OwnDamageReduction);
}
