#pragma once

#include "game/data/CheckConfig.h"

#include <string>
#include <vector>

// A world boss; the event fights the row with bossId 30006.
struct WorldBoss {
    int bossId = 0;
    int life = 0;         // full health, shared over every attempt
    int defense = 0;
    std::string name{};     // "null": a random enemy name
    int pointCount = 0;
    std::vector<EW> ew{};
    float time = 0.0f;
    int map = 0;          // Map.id
    int awardType = 0;    // 1: award is money (scaled by Earnings); otherwise material
    int award = 0;
    int rewardType = 0;   // weapon type of the reward weapon; 4 and 5: none
    int rewardID = 0;     // reward weapon id
};

// Root of "WorldBossConfig".
struct WorldBossConfig {
    std::vector<WorldBoss> worldBoss{};
};
