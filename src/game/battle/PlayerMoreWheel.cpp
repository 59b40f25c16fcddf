/*
 * Extends the two-wheeled driver with a middle wheel purely through its hooks: since the base
 * class loops over Motors(), the third wheel is driven, stopped and sprung along with the others.
 */
#include "game/battle/PlayerMoreWheel.h"

#include "game/battle/CarCombat.h"
#include "game/data/UpgradeConfig.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"

RT_REGISTER_COMPONENT(PlayerMoreWheel);

void PlayerMoreWheel::FindWheels() {
    Player::FindWheels();
    if (rt::Node* tyre = GetNode()->Find("TyreZ")) middletWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
}

std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> PlayerMoreWheel::Motors() {
    return {{&jmLeft, leftWhell.Get()}, {&jmRight, rightWhell.Get()}, {&jmMiddlet, middletWhell.Get()}};
}

// The Life rung of the player's level scales the speed stat.
void PlayerMoreWheel::ScaleSpeed() {
    // An upgradeValue of 120 turns speed 50 into 60; without a row the table speed stands.
    if (const Property* row = OwnPropertyRow(PropertyType::Life)) {
        speed = speed * static_cast<float>(row->upgradeValue) / 100.0f;
    }
}

void PlayerMoreWheel::ApplyCarBonuses() {
    CarCombat::DamageReduction(true, OwnDamageReduction);
}
