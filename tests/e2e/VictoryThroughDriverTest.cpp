/*
 * Plays the first gate from an empty data folder to the reward, and checks the stored coins, gate
 * progress and counters. The script is a fixed sequence that cannot react to the game, so its
 * waits must be long enough for the fight to end.
 */
#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr long long kStart = 1767225600;  // 2026-01-01 00:00:00 UTC

// Gate 1 from a first run: start, drive into the enemy until the fight is won, take the reward.
TEST(VictoryThroughDriver, WinningGateOnePaysAndMovesToGateTwo) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-victory-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // The steering stays held for the whole 45 s, and the Continue tap needs the victory screen to
    // be up by then.
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"},
                                         "frames 10\n"
                                         "tap UIHome/Dynamic/StartGame\n"
                                         "drive right\n"
                                         "wait 45\n"
                                         "tap UIVictory/VictoryPanel/Dynamic/ContinueBtn\n"
                                         "frames 10\n"
                                         "pause\n"
                                         "dump save\n");
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json save = run.Dump("save");
    ASSERT_TRUE(save.is_object()) << run.out;
    const nlohmann::json& player = save["PlayerData"];
    // Gate 1 pays its 86 coins at the starting Earnings of 100 %.
    EXPECT_EQ(player["money"], 86);
    EXPECT_EQ(player["strongFossil"], 0);
    EXPECT_EQ(player["gate"]["stage"], 1);
    // The win moves the gate number from 1 to 2 while the stage stays at 1.
    EXPECT_EQ(player["gate"]["gateNumber"], 2);
    // The size is asserted before the first two entries are read: the won gate holds 1, the next
    // one still 0.
    ASSERT_EQ(player["gate"]["show"].size(), 5u);
    EXPECT_EQ(player["gate"]["show"][0]["gate"], 1);   // won
    EXPECT_EQ(player["gate"]["show"][1]["gate"], 0);
    EXPECT_EQ(save["DailyQuestMission"]["count"], 1);
    EXPECT_EQ(save["UnlockData"]["unlockCount"], 1);
}

} // namespace
