#pragma once

#include <string>
#include <vector>

// Which mount points a car has.
struct PointType {
    bool one = false;     // Front, "MountPoint/One"
    bool two = false;     // Roof, "MountPoint/Two"
    bool three = false;   // Rear, "MountPoint/Three"
};

// How a car is obtained, one row per car in garage order.
struct BuyCar {
    int _id = 0;            // car id
    int purchase = 0;       // 0 owned from the start, 1 money, 2 videos (as fragments), 3 fragments, 4 unlock task
    int price = 0;          // money (1), fragments (2, 3) or won fights (4)
    PointType pointType{};
};

// A weapon a car comes with.
struct BringWeapon {
    int bringWeaponSite = 0;   // mount point as a weapon type 0..3
    int bringWeaponID = 0;     // weapon id
};

// A car's bonus value, applied when a fight begins.
struct BonusValue {
    int id = 0;      // 17 damage reduction, 18 melee thorns, 19 ranged thorns
    int value = 0;   // percent
};

// A car's base values.
struct CarAll {
    int id = 0;
    int life = 0;       // health points, scaled by the Life percent
    int weight = 0;     // mass in world mass units, scaled by the Weight percent
    int defense = 0;    // defence points, scaled by the Defend percent
    int speed = 0;      // drive speed; the player's car drives with speed - 10 as its offset
    bool bring = false;
    std::vector<BringWeapon> bringWeapon{};
    int specialAttributes = 0;   // 1: bonusValue applies
    std::string introduce{};       // garage description
    std::vector<BonusValue> bonusValue{};
};

// One task of the car-unlock chain.
struct CarUnlock {
    int taskId = 0;
    bool openTask = false;   // this is the task currently open
    int carId = 0;           // the car it unlocks
    int nextTaskId = 0;      // -1 ends the chain
};

// Root of "CarConfig".
struct CarConfig {
    std::vector<BuyCar> buyCar{};
    std::vector<CarAll> carAll{};
    std::vector<CarUnlock> carUnlock{};
};
