#include "battle/PlayerMoreWheel.h"

#include "battle/CarCombat.h"
#include "core/ComponentRegistry.h"
#include "core/Node.h"
#include "data/ConfigManager.h"

RT_REGISTER_COMPONENT(PlayerMoreWheel);

namespace {
constexpr int kLifeProperty = 1;
}

void PlayerMoreWheel::FindWheels() {
    Player::FindWheels();
    if (rt::Node* tyre = GetNode()->Find("TyreZ")) middletWhell.Reset(tyre->GetComponent<rt::WheelJoint2D>());
}

std::vector<std::pair<rt::JointMotor2D*, rt::WheelJoint2D*>> PlayerMoreWheel::Motors() {
    return {{&jmLeft, leftWhell.Get()}, {&jmRight, rightWhell.Get()}, {&jmMiddlet, middletWhell.Get()}};
}

// The first Life row of the player's level scales the speed stat.
void PlayerMoreWheel::ScaleSpeed() {
    for (const PlayerProperty& p : playerProperty) {
        if (p.propertyType != kLifeProperty) continue;
        for (const Property& row : ConfigManager::Initial()->ConfigUpgrade.property) {
            if (row.propertyType == kLifeProperty && row.level == p.propertylevel) {
                speed = speed * static_cast<float>(row.upgradeValue) / 100.0f;
                return;
            }
        }
        return;
    }
}

void PlayerMoreWheel::ApplyCarBonuses() {
    CarCombat::DamageReduction(true, OwnDamageReduction);
}
