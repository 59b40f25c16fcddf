/*
 * Checks the JSON tables that ship in the source tree, not generated ones. One test decodes each
 * document on its own through nlohmann/json, bypassing ConfigManager, so a failure points at a
 * single document; the other runs whole folders through ConfigManager::Init. Both point the shared
 * resource root at the shipped assets and must put it back afterwards, since other tests read
 * through the same root.
 */
#include "game/data/ConfigManager.h"

#include "game/data/ConfigJson.h"
#include "runtime/io/Resources.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace {

// Decodes one shipped document straight from the source tree; "" when it decodes.
template <class Root>
std::string DecodeShipped(const char* folder, const char* name) {
    const std::string previousRoot = rt::Resources::Root();
    rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/assets");
    const std::shared_ptr<rt::TextAsset> asset = rt::Resources::Load<rt::TextAsset>(folder, name);
    // Restored before the first return, so neither a missing asset nor a decode error leaves the
    // root changed.
    rt::Resources::SetRoot(previousRoot);
    if (asset == nullptr) {
        return "missing";
    }
    // Bad syntax throws from parse and a wrong type from get; both errors derive from
    // json::exception, so either comes back as its message text.
    try {
        (void)nlohmann::json::parse(asset->text).get<Root>();
    } catch (const nlohmann::json::exception& error) {
        return error.what();
    }
    return "";
}

} // namespace

// Every document of both sets, including the second set's world boss, which the game never reads
// but which must not rot.
TEST(ConfigDocumentsTest, EveryShippedDocumentDecodes) {
    for (const char* folder : {ConfigManager::standardFolder, ConfigManager::modifiedLineFolder}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(DecodeShipped<CarConfig>(folder, "CarConfig"), "");
        EXPECT_EQ(DecodeShipped<CheckConfig>(folder, "CheckConfig"), "");
        EXPECT_EQ(DecodeShipped<RewardConfig>(folder, "RewardConfig"), "");
        EXPECT_EQ(DecodeShipped<ShowConfig>(folder, "ShowConfig"), "");
        EXPECT_EQ(DecodeShipped<WeaponConfig>(folder, "WeaponConfig"), "");
        EXPECT_EQ(DecodeShipped<UpgradeConfig>(folder, "UpgradeConfig"), "");
        EXPECT_EQ(DecodeShipped<SecretStoreConfig>(folder, "SecretStoreConfig"), "");
        EXPECT_EQ(DecodeShipped<WorldBossConfig>(folder, "WorldBossConfig"), "");
    }
}

TEST(ConfigDocumentsTest, BothShippedSetsLoadThroughTheManager) {
    const std::string previousRoot = rt::Resources::Root();
    rt::Resources::SetRoot(ZORVIK_SOURCE_DIR "/assets");
    for (const char* folder : {ConfigManager::standardFolder, ConfigManager::modifiedLineFolder}) {
        SCOPED_TRACE(folder);
        // A new manager per folder, so rows left from the first set cannot satisfy the checks on
        // the second.
        ConfigManager config;
        // EXPECT rather than ASSERT: a fatal failure would return here and skip restoring the
        // root.
        EXPECT_TRUE(config.Init(folder)) << config.GetLastError();
        EXPECT_FALSE(config.ConfigCar.carAll.empty());
        EXPECT_FALSE(config.ConfigCheck.checkPoin.empty());
        EXPECT_FALSE(config.ConfigWorldBoss.worldBoss.empty());
    }
    rt::Resources::SetRoot(previousRoot);
}
