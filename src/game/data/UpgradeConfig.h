#pragma once

#include <vector>

// One rung of a player-property ladder.
struct Property {
    int propertyType = 0;   // PropertyType: 1 Life, 2 Defend, 3 Weight, 4 Earnings
    int level = 0;          // from 0
    int upgradeType = 0;    // UpgradeType of the step to this level: 0 Money, 1 Video
    int upgradeValue = 0;   // percent applied at this level
    int expenditure = 0;    // money price of the step to this level
};

// One rung of a weapon's strengthening ladder.
struct WeaponUpgrade {
    int weaponID = 0;
    int level = 0;           // from 0
    int upgradeType = 0;     // 0 paid with material, 1 free after a video
    int upgradeAttack = 0;   // damage per hit at this level
    int expenditure = 0;     // material price of the step to this level
};

// One rung of a support weapon's strengthening ladder.
struct BuffWeaponUpgrade {
    int buffWeaponID = 0;
    int level = 0;
    int buffUpgradeType = 0;          // 0 paid with material, 1 free after a video
    float buffUpgradeAttack = 0.0f;   // percent (type 2) or damage (type 3) at this level
    int buffExpenditure = 0;          // material price of the step to this level
};

// Root of "UpgradeConfig".
struct UpgradeConfig {
    std::vector<Property> property{};
    std::vector<BuffWeaponUpgrade> buffWeaponUpgrade{};
    std::vector<WeaponUpgrade> weaponUpgrade{};
};
