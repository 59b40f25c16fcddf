/*
 * Exercises ConfigManager against small generated table sets: folder choice, the switch after a
 * purchase, missing tables and malformed documents. The fixture writes two folders whose rows
 * differ only in their number, 10001 or 20001, and points the shared resource root at them. A test
 * then loads and reads the numbers back, which shows the folder that supplied each table. Failure
 * tests spoil one file before loading, then check the reported message or the tables that remain.
 */
#include "game/data/ConfigManager.h"

#include "game/save/PlayerDataManager.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/io/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// EveryTableIsRequired removes these files one at a time, so a table left out here would go
// untested for absence.
const char* const tableNames[] = {"CarConfig",    "CheckConfig",   "RewardConfig",     "ShowConfig",
                                  "WeaponConfig", "UpgradeConfig", "SecretStoreConfig", "WorldBossConfig"};

// A throw-away asset folder holding both table sets, each table tagged with its folder so a test
// can see where a table came from.
class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so different tests running at the same time do not
        // delete each other's files.
        root = fs::temp_directory_path() /
               ("zorvik-config-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that stopped before TearDown may have left files behind.
        fs::remove_all(root);
        WriteSet("Config", 10001);
        WriteSet("ModifiedLine", 20001);
        previousRoot = rt::Resources::Root();
        rt::Resources::SetRoot(root.string());
    }

    void TearDown() override {
        rt::Resources::SetRoot(previousRoot);
        fs::remove_all(root);
    }

    void Write(const std::string& folder, const std::string& name, const std::string& text) {
        fs::create_directories(root / folder);
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a load follows. An existing file is truncated, which lets a test replace one
        // table of a finished set.
        std::ofstream(root / folder / (name + ".json")) << text;
    }

    // Every table holds one row whose id is `tag`.
    void WriteSet(const std::string& folder, int tag) {
        // With tag 10001 the first file becomes {"carAll":[{"id":10001}]}. The key holding the tag
        // varies: _id for weapons, level for upgrades, bossId for the world boss.
        const std::string id = std::to_string(tag);
        Write(folder, "CarConfig", R"({"carAll":[{"id":)" + id + "}]}");
        Write(folder, "CheckConfig", R"({"checkPoin":[{"id":)" + id + "}]}");
        Write(folder, "RewardConfig", R"({"buff":[{"id":)" + id + "}]}");
        Write(folder, "ShowConfig", R"({"carShow":[{"id":)" + id + "}]}");
        Write(folder, "WeaponConfig", R"({"weapon":[{"_id":)" + id + "}]}");
        Write(folder, "UpgradeConfig", R"({"property":[{"level":)" + id + "}]}");
        Write(folder, "SecretStoreConfig", R"({"SecretStoren":[{"id":)" + id + "}]}");
        Write(folder, "WorldBossConfig", R"({"worldBoss":[{"bossId":)" + id + "}]}");
    }

    // The tag of each table, in load order.
    static std::vector<int> Tags(const ConfigManager& config) {
        // The world boss must stay last, because the folder test appends its expected value at the
        // end. at(0) throws on an empty table, where [0] would be undefined behaviour.
        return {config.ConfigCar.carAll.at(0).id,          config.ConfigCheck.checkPoin.at(0).id,
                config.ConfigReward.buff.at(0).id,         config.ConfigShow.carShow.at(0).id,
                config.ConfigWeapon.weapon.at(0)._id,      config.ConfigUpgrade.property.at(0).level,
                config.ConfigSecretStore.SecretStoren.at(0).id, config.ConfigWorldBoss.worldBoss.at(0).bossId};
    }

    // Init's result and the line it printed.
    static std::pair<bool, std::string> InitCapturing(ConfigManager& config, const std::string& folder) {
        ::testing::internal::CaptureStderr();
        const bool loaded = config.Init(folder);
        return {loaded, ::testing::internal::GetCapturedStderr()};
    }

    fs::path root;
    std::string previousRoot;
};

TEST_F(ConfigManagerTest, FolderChoosesTheSetButTheWorldBossIsAlwaysStandard) {
    ConfigManager config;
    ASSERT_TRUE(config.Init("Config"));
    EXPECT_EQ(Tags(config), std::vector<int>(8, 10001));
    EXPECT_EQ(config.GetFolder(), "Config");

    // After the first purchase the tables are read again from the second set.
    ASSERT_TRUE(config.Init("ModifiedLine"));
    // Seven tables carry 20001; the eighth, the world boss, must still be 10001 although
    // ModifiedLine holds one tagged 20001.
    std::vector<int> expected(7, 20001);
    expected.push_back(10001);
    EXPECT_EQ(Tags(config), expected);
    EXPECT_EQ(config.GetFolder(), "ModifiedLine");
    EXPECT_EQ(config.GetLastError(), "");
}

TEST_F(ConfigManagerTest, PurchaseLineFlagChoosesTheFolder) {
    // Init without an argument has to pick Config below, so the test relies on no purchase state
    // surviving from an earlier one.
    rt::ProcessReset::RunAll();
    ConfigManager* config = ConfigManager::Initial();
    ASSERT_TRUE(config->Init());
    EXPECT_EQ(config->GetFolder(), "Config");
    EXPECT_EQ(config->ConfigCar.carAll.at(0).id, 10001);

    // The first purchase reloads the tables from the second set, once.
    PlayerDataManager::Initial()->SetModifiedLine();
    // No Init call stands between the purchase and this check: SetModifiedLine itself must trigger
    // the reload, on the instance config already points to.
    EXPECT_EQ(config->GetFolder(), "ModifiedLine");
    EXPECT_EQ(config->ConfigCar.carAll.at(0).id, 20001);
    EXPECT_EQ(config->ConfigWorldBoss.worldBoss.at(0).bossId, 10001);
    ASSERT_TRUE(config->Init());
    EXPECT_EQ(config->GetFolder(), "ModifiedLine");
    rt::ProcessReset::RunAll();
}

TEST_F(ConfigManagerTest, EveryTableIsRequired) {
    for (const char* name : tableNames) {
        SCOPED_TRACE(name);
        // Puts back the file removed in the previous pass, so exactly one table is absent each
        // time and the message can only name that one.
        WriteSet("Config", 10001);
        fs::remove(root / "Config" / (std::string(name) + ".json"));
        ConfigManager config;
        const auto [loaded, printed] = InitCapturing(config, "Config");
        EXPECT_FALSE(loaded);
        EXPECT_NE(printed.find(std::string("Config/") + name + ".json is missing"), std::string::npos) << printed;
        EXPECT_EQ(config.GetLastError(), std::string("config table Config/") + name + ".json is missing");
    }
}

TEST_F(ConfigManagerTest, BadDocumentsAreReportedWithFileAndPosition) {
    struct Case {
        const char* table;
        std::string text;
        std::string expected;   // part of the printed line after the file name
    };
    // Columns count from 1. In the first case the brace after the trailing comma is character 23.
    // In the nesting case the outer object is level 1 and the brackets start at column 6, so
    // column 132 reaches level 128 and column 133 is the first one too deep. 1e300 fits a double
    // but not a float, so it passes the parser and fails only when the field is decoded.
    const Case cases[] = {
        {"CheckConfig", R"({"checkPoin":[{"id":1,}]})",
         "CheckConfig.json: line 1, column 23: syntax error while parsing object key"},
        {"RewardConfig", "", "RewardConfig.json: line 1, column 1: syntax error"},
        // Bounds: a number past a double, nesting past the limit, a float field past a float.
        {"CheckConfig", "{\n \"checkPoin\": [{\"id\": 1e400}]}", "CheckConfig.json: line 2, column 23: number overflow"},
        {"RewardConfig", "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "RewardConfig.json: line 1, column 133: nesting deeper than 128 levels"},
        {"UpgradeConfig", R"({"buffWeaponUpgrade":[{"buffUpgradeAttack":1e300}]})",
         "buffWeaponUpgrade[0].buffUpgradeAttack: expected a number within float range, found number"},
        {"UpgradeConfig", R"({"weaponUpgrade":[{"level":0},{"level":"1"}]})",
         "UpgradeConfig.json: weaponUpgrade[1].level: expected an integer, found string"},
        {"CarConfig", R"({"buyCar":[{"pointType":[]}]})", "CarConfig.json: buyCar[0].pointType: expected an object, found array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Repairs the table spoiled by the previous case; otherwise a broken CheckConfig could be
        // reported in place of the RewardConfig under test.
        WriteSet("ModifiedLine", 20001);
        Write("ModifiedLine", c.table, c.text);
        ConfigManager config;
        // Loads the good set first, so there are known tables and a known folder to compare with
        // after the failure.
        ASSERT_TRUE(config.Init("Config"));
        const auto [loaded, printed] = InitCapturing(config, "ModifiedLine");
        EXPECT_FALSE(loaded);
        EXPECT_NE(printed.find((root / "ModifiedLine").string()), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.expected), std::string::npos) << printed;
        // Exactly one line break means one failure prints one line, even when the document itself
        // spans several.
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        // A bad document replaces nothing, not even the tables read before it.
        EXPECT_EQ(config.GetFolder(), "Config");
        EXPECT_EQ(Tags(config), std::vector<int>(8, 10001));
    }
}

TEST_F(ConfigManagerTest, BadDocumentKeepsThePreviousTable) {
    ConfigManager config;
    ASSERT_TRUE(config.Init("Config"));
    Write("ModifiedLine", "CarConfig", R"({"carAll":[{"id":20001},{"id":true}]})");
    ::testing::internal::CaptureStderr();
    // Resolves a single table without Init. The first row is valid and only the second is wrong,
    // so a decoder that filled the live table row by row would leave 20001 behind.
    EXPECT_FALSE(config.CarConfigResolve("ModifiedLine"));
    ::testing::internal::GetCapturedStderr();
    // ASSERT stops the test here if the table is empty, before [0] is read.
    ASSERT_EQ(config.ConfigCar.carAll.size(), 1u);
    EXPECT_EQ(config.ConfigCar.carAll[0].id, 10001);
}

} // namespace
