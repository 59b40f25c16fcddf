#pragma once

#include "game/app/Singleton.h"
#include "game/data/CheckConfig.h"
#include "game/data/MapType.h"

#include <string>

// The rule of the arena being fought in, set each time an arena is built.
class MapManager : public Singleton<MapManager> {
public:
    MapManager() = default;

    // "BG_3": weightless; "BG_5": toxic with the arena's attack; "BG_6": weightless with the
    // arena's attack (its turret); any other arena has no rule. BG_3 and rule-less arenas keep
    // the attack of the arena before them, which nothing reads without a rule that uses it.
    void SetMapType(const Map& map);

    MapType GetMapType() const { return mapType; }
    int GetAttack() const { return attack; }
    const std::string& GetIntroduce() const { return introduce; }

    MapType mapType = MapType::without;
    int attack = 0;          // BG_5: poison damage per second; BG_6: turret damage per shot
    std::string introduce;   // rule description, empty when none
};
