#pragma once

#include <string>
#include <vector>

// One enemy weapon.
struct EW {
    std::string weaponPoint{};   // "one", "two" or "three" ("four" on boss 30006)
    int weaponID = 0;
    int attack = 0;            // strengthening level of the weapon (boss 30006's "four": damage itself)
};

// One gate.
struct CheckPoin {
    int id = 0;          // gate number over all stages, from 1
    int carID = 0;       // enemy car model, or the boss id on a boss gate
    int life = 0;        // enemy health points
    int defense = 0;     // enemy defence points
    int attack = 0;      // the rolling bosses' gear damage per hit
    int weight = 0;      // enemy mass in world mass units
    int pointType = 0;   // 0 ordinary, 1 boss, 2 coin gate, 3 material gate
    std::string name{};    // "null": a random enemy name
    int pointCount = 0;
    std::vector<EW> ew{};
    int time = 0;        // fight time limit, seconds
    int map = 0;         // Map.id
    int awardid = 0;     // reward currency: 0 money (scaled by Earnings), 1 material
    int award = 0;       // reward amount
    int debris = 0;      // AwardList.id granted once at this gate; 0 none
    int buy = 0;
    int buyMoney = 0;
};

// One arena.
struct Map {
    int id = 0;
    std::string mapName{};        // "Background" template; "BG_3", "BG_5", "BG_6" also set the arena rule
    bool existMapBuff = false;
    std::string mapIntroduce{};   // rule description; "null": none
    int attack = 0;             // rule strength: BG_5 poison damage per second, BG_6 turret damage per shot
};

// Root of "CheckConfig".
struct CheckConfig {
    std::vector<CheckPoin> checkPoin{};
    std::vector<Map> map{};
};
