/*
 * Feeds a run of arenas through one MapManager and checks the rule type, attack and introduction
 * text it holds after each. The manager carries state from one call to the next, so the order of
 * the rows is part of the test.
 */
#include "game/data/MapManager.h"

#include <gtest/gtest.h>

TEST(MapManagerTest, ArenaNameSetsTheRule) {
    struct Case {
        const char* mapName;
        int attack;
        const char* mapIntroduce;
        MapType type;
        int storedAttack;        // after this arena
        const char* introduce;
    };
    // Run in order: each arena starts from the state the one before left.
    const Case cases[] = {
        {"BG_1", 7, "null", MapType::without, 0, ""},
        {"BG_5", 10, "Toxic gas: both cars lose health every second", MapType::toxicosis, 10,
         "Toxic gas: both cars lose health every second"},
        {"BG_3", 40, "Low gravity", MapType::weightlessness, 10, "Low gravity"},   // BG_3 keeps BG_5's attack
        {"BG_2", 55, "null", MapType::without, 10, ""},
        {"BG_6", 25, "Turret", MapType::weightlessness, 25, "Turret"},
        {"bg_5", 90, "", MapType::without, 25, ""},   // names match exactly
    };
    MapManager manager;
    for (const Case& c : cases) {
        // The attack is stored only for some arenas: BG_1 brings 7 but the value stays 0, while
        // BG_5 stores its 10. BG_2 brings 55 and still leaves that 10 in place.
        manager.SetMapType(Map{.id = 1, .mapName = c.mapName, .mapIntroduce = c.mapIntroduce, .attack = c.attack});
        EXPECT_EQ(manager.GetMapType(), c.type) << c.mapName;
        EXPECT_EQ(manager.GetAttack(), c.storedAttack) << c.mapName;
        EXPECT_EQ(manager.GetIntroduce(), c.introduce) << c.mapName;
    }
}
