#pragma once

// What the tutorial tasks ask for (made on request, never stored).
struct NoobMissionUnlockCondition {
    int getMatWeaponNumRequire = 5;     // weapons owned
    int getCoinsWeaponNumRequire = 6;   // cars owned
    int getHealNumRequire = 5;
};
