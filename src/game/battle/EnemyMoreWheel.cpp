/*
 * Extends the two-wheeled enemy with a third wheel and its own start of the fight. FindWheels
 * fills the joint that Motors then pairs with its motor.
 */
#include "game/battle/EnemyMoreWheel.h"

#include "game/battle/CarCombat.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

RT_REGISTER_COMPONENT(EnemyMoreWheel);

void EnemyMoreWheel::FindWheels() {
    Enemy::FindWheels();
    // Without a "TyreZ" node the handle stays empty and Motors lists a null joint.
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
