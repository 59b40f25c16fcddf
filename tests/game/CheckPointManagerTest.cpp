#include "data/CheckPointManager.h"

#include "data/ConfigManager.h"

#include <gtest/gtest.h>

TEST(CheckPointManagerTest, FindsGateRowsAndTheirArenas) {
    CheckPointManager gates;
    gates.config.checkPoin = {{.id = 1, .map = 1}, {.id = 2, .life = 500, .map = 9}, {.id = 2, .life = 1, .map = 1},
                              {.id = 3, .map = 2}};
    gates.config.map = {{.id = 1, .mapName = "BG_1"}, {.id = 2, .mapName = "BG_2"}};

    ASSERT_NE(gates.GetCheckPoin(2), nullptr);
    EXPECT_EQ(gates.GetCheckPoin(2)->life, 500);   // first row of the number
    EXPECT_EQ(gates.GetCheckPoin(4), nullptr);     // past the last row
    EXPECT_EQ(gates.GetCheckPoin(0), nullptr);

    EXPECT_EQ(gates.GetMapOfGate(3)->mapName, "BG_2");
    EXPECT_EQ(gates.GetMapOfGate(2), nullptr);   // its arena does not exist
    EXPECT_EQ(gates.GetMapOfGate(7), nullptr);   // no such gate
    EXPECT_EQ(gates.GetMap(1)->mapName, "BG_1");
    EXPECT_EQ(gates.GetMap(3), nullptr);
}

TEST(CheckPointManagerTest, InitCopiesTheLoadedGateTable) {
    ConfigManager* config = ConfigManager::Initial();
    const CheckConfig saved = config->ConfigCheck;
    config->ConfigCheck.checkPoin = {{.id = 1, .life = 321}};
    CheckPointManager gates;
    gates.Init();
    config->ConfigCheck.checkPoin[0].life = 1;   // a reload later does not reach it
    EXPECT_EQ(gates.GetCheckPoin(1)->life, 321);
    config->ConfigCheck = saved;
}
