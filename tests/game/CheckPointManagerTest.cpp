/*
 * Checks how gate rows are found by number, how arenas are found by id, and how the player's
 * current gate leads through its row to an arena. The second test shows that the manager works on
 * its own copy of the loaded table, taken by Init.
 */
#include "game/data/CheckPointManager.h"

#include "game/data/ConfigManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/ProcessReset.h"

#include <gtest/gtest.h>

TEST(CheckPointManagerTest, FindsGateRowsAndTheirArenas) {
    CheckPointManager gates;
    // Number 2 occurs twice, so the first match has to win, and that row points to map 9, which
    // has no arena row.
    gates.config.checkPoin = {{.id = 1, .map = 1}, {.id = 2, .life = 500, .map = 9}, {.id = 2, .life = 1, .map = 1},
                              {.id = 3, .map = 2}};
    gates.config.map = {{.id = 1, .mapName = "BG_1"}, {.id = 2, .mapName = "BG_2"}};

    ASSERT_NE(gates.GetCheckPoin(2), nullptr);
    EXPECT_EQ(gates.GetCheckPoin(2)->life, 500);   // first row of the number
    EXPECT_EQ(gates.GetCheckPoin(4), nullptr);     // past the last row
    EXPECT_EQ(gates.GetCheckPoin(0), nullptr);

    EXPECT_EQ(gates.GetMap(1)->mapName, "BG_1");
    EXPECT_EQ(gates.GetMap(3), nullptr);

    // The current gate is read from the player's progress at each call.
    PlayerDataManager* player = PlayerDataManager::Initial();
    struct Case {
        int gateNumber;
        int life;              // -1: no row
        const char* mapName;   // nullptr: no arena
    };
    // Gate 2 has a row without an arena; gates 4 and 0 have no row at all, so both lookups give
    // nullptr.
    const Case cases[] = {{3, 0, "BG_2"}, {2, 500, nullptr}, {1, 0, "BG_1"}, {4, -1, nullptr}, {0, -1, nullptr}};
    for (const Case& c : cases) {
        player->NextGate(c.gateNumber);
        const CheckPoin* row = gates.GetCheckPoin();
        EXPECT_EQ(row != nullptr ? row->life : -1, c.life) << "gate " << c.gateNumber;
        const Map* map = gates.GetMap();
        EXPECT_EQ(map != nullptr ? map->mapName : std::string("none"), c.mapName != nullptr ? c.mapName : "none")
            << "gate " << c.gateNumber;
    }
    rt::ProcessReset::RunAll();
}

TEST(CheckPointManagerTest, InitCopiesTheLoadedGateTable) {
    ConfigManager* config = ConfigManager::Initial();
    // The config manager is shared between tests, so its table is kept here and put back at the
    // end.
    const CheckConfig saved = config->ConfigCheck;
    config->ConfigCheck.checkPoin = {{.id = 1, .life = 321}};
    CheckPointManager gates;
    gates.Init();
    config->ConfigCheck.checkPoin[0].life = 1;   // a reload later does not reach it
    EXPECT_EQ(gates.GetCheckPoin(1)->life, 321);
    config->ConfigCheck = saved;
}
