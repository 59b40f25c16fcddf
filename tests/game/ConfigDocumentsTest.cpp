#include "data/ConfigManager.h"

#include "io/Resources.h"

#include <gtest/gtest.h>

// The shipped documents, straight from the source tree.
TEST(ConfigDocumentsTest, BothShippedSetsDecode) {
    const std::string previousRoot = rt::Resources::Root();
    rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/assets");
    for (const char* folder : {ConfigManager::standardFolder, ConfigManager::modifiedLineFolder}) {
        SCOPED_TRACE(folder);
        ConfigManager config;
        EXPECT_TRUE(config.Init(folder)) << config.GetLastError();
        EXPECT_FALSE(config.ConfigCar.carAll.empty());
        EXPECT_FALSE(config.ConfigCheck.checkPoin.empty());
        EXPECT_FALSE(config.ConfigWorldBoss.worldBoss.empty());
    }
    rt::Resources::SetRoot(previousRoot);
}
