/*
 * Picks the fight's rule from the arena's name and keeps it, with attack and description, until
 * the next call.
 */
#include "game/data/MapManager.h"

void MapManager::SetMapType(const Map& map) {
    if (map.mapName == "BG_3") {
        mapType = MapType::weightlessness;
    } else if (map.mapName == "BG_5") {
        mapType = MapType::toxicosis;
        attack = map.attack;
    } else if (map.mapName == "BG_6") {
        mapType = MapType::weightlessness;
        attack = map.attack;
    } else {
        mapType = MapType::without;
    }
    // The table's text "null" becomes an empty description.
    introduce = map.mapIntroduce == "null" ? std::string() : map.mapIntroduce;
}
