/*
 * Runs one script through the settings screen, the rating window and the mystery shop, then
 * compares the save from before with the save from after. The switches and the shop's day are read
 * from the two saves, the windows from three screens dumps, and the opened store page from the
 * error output. The order of the script fixes the dump indices used in the checks.
 */
#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr long long kStart = 1767225600;  // 2026-01-01 00:00:00 UTC

// The settings switches reach the save, five stars open the store page, and the mystery shop's
// offer moves to a new day while it is open; everything is checked in what the app stores.
TEST(SettingsAndMysteryShopThroughDriver, SwitchesAreStoredRatingOpensTheStoreAndTheShopDayMoves) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-settings-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // The store address is passed in as a setting, so the test can look for that exact text later.
    // The clock jumps a day while the shop is open; sent after the close tap, it would no longer
    // exercise an open shop.
    const DriverRun run = DriverRun::Run(dataDir,
                                         {"--clock", std::to_string(kStart), "--utc-offset", "0", "--setting",
                                          "store_url=https://store.example/zorvik"},
                                         "frames 30\n"
                                         "pause\n"
                                         "dump save\n"
                                         "resume\n"
                                         "open UISetting\n"
                                         "wait 1\n"
                                         "tap UISetting/Reality/Dynamic/Vocality/Btn_Music\n"
                                         "tap UISetting/Reality/Dynamic/Vocality/Btn_Shake\n"
                                         "wait 0.5\n"
                                         "tap UISetting/Reality/Dynamic/Skip/Btn_RateUs\n"
                                         "wait 1\n"
                                         "tap UIEvaluate/Reality/Dynamic/AllScore/Score5\n"
                                         "tap UIEvaluate/Reality/Dynamic/Accomplish/Btn_Accomplish\n"
                                         "wait 1\n"
                                         "tap UISetting/Reality/Dynamic/Skip/Btn_Close\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "open UIMysteryShop\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "clock +86400\n"
                                         "wait 1\n"
                                         "tap UIMysteryShop/Black_bg/Btn_Close\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "pause\n"
                                         "dump save\n");
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json before = run.Dump("save", 0);
    const nlohmann::json after = run.Dump("save", 1);
    ASSERT_TRUE(before.is_object()) << run.out;
    ASSERT_TRUE(after.is_object()) << run.out;

    const nlohmann::json& audioBefore = before["PlayerData"]["audio"];
    const nlohmann::json& audioAfter = after["PlayerData"]["audio"];
    // Compared with the earlier value and not with a fixed one, so the check holds whichever way
    // the switch starts.
    EXPECT_NE(audioAfter["isMusic"], audioBefore["isMusic"]);
    // Sound was not tapped, so it must stay as it was; this catches a music tap that flips both.
    EXPECT_EQ(audioAfter["isSound"], audioBefore["isSound"]);
    // The shake switch is stored under UnlockData, apart from the audio switches.
    EXPECT_NE(after["UnlockData"]["isShake"], before["UnlockData"]["isShake"]);

    EXPECT_NE(run.err.find("open url: https://store.example/zorvik"), std::string::npos) << run.err;

    // Index 0 is taken after the settings screen is closed, 1 with the shop open, 2 after the shop
    // is closed.
    const nlohmann::json settled = run.Dump("screens", 0);
    const nlohmann::json shop = run.Dump("screens", 1);
    const nlohmann::json closed = run.Dump("screens", 2);
    ASSERT_TRUE(settled.is_object() && shop.is_object() && closed.is_object()) << run.out;
    // The closed settings screen keeps its entry and is marked frozen, whereas the rating window
    // and the shop lose theirs.
    EXPECT_TRUE(settled["UISetting"].value("frozen", false));
    EXPECT_FALSE(settled.contains("UIEvaluate"));
    EXPECT_TRUE(shop["UIMysteryShop"].value("shown", false));
    EXPECT_EQ(shop["UIMysteryShop"]["layer"], "Topbar");
    EXPECT_FALSE(closed.contains("UIMysteryShop"));

    const nlohmann::json& dayBefore = before["Mystery"];
    const nlohmann::json& dayAfter = after["Mystery"];
    // The stored moment moves by exactly 86400 s, although the waits between the two saves add
    // several seconds more, so it is not simply the current time.
    EXPECT_EQ(dayAfter["data"].get<long long>(), dayBefore["data"].get<long long>() + 86400);
    EXPECT_EQ(dayAfter["goods"].size(), 3u);
    EXPECT_EQ(dayAfter["all"], dayBefore["all"]);   // looking buys nothing
}

} // namespace
