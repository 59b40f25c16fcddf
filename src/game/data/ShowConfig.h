#pragma once

#include <vector>

// A weapon with its mount type and whether the player has seen it.
struct WeaponShow {
    int id = 0;
    bool reveal = false;
    int weaponType = 0;   // 0 Front, 1 Roof, 2 Rear (percent), 3 special Rear (plain number)
};

// A car and whether the player has seen it.
struct carShow {
    int id = 0;
    bool reveal = false;
};

// Root of "ShowConfig"; also the saved reveal flags ("ShowData").
struct ShowConfig {
    std::vector<WeaponShow> weaponShow{};
    std::vector<::carShow> carShow{};
};
