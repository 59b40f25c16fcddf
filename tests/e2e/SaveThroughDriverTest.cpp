/*
 * Checks which saved values survive a restart and how stored timers follow the clock. Each test
 * gets an empty folder from the fixture, runs its script from a fixed start time and reads the
 * save dumps afterwards. Time passes in two ways: inside one process through clock commands, and
 * between two processes that share the folder but start with different clock values.
 */
#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr long long kStart = 1767225600;  // 2026-01-01 00:00:00 UTC

class SaveThroughDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the path because tests of this fixture can share one process,
        // and so one id.
        dataDir = (std::filesystem::temp_directory_path() /
                   ("zorvik-e2e-save-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    std::string dataDir;
};

TEST_F(SaveThroughDriver, FirstRunRecordsSurviveARestart) {
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"},
                                         "frames 5\ndump save\nrestart\nframes 5\ndump save\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json first = run.Dump("save", 0);
    const nlohmann::json second = run.Dump("save", 1);
    ASSERT_TRUE(first.is_object()) << run.out;
    const nlohmann::json& player = first["PlayerData"];
    EXPECT_EQ(player["money"], 0);
    EXPECT_EQ(player["strongFossil"], 0);
    EXPECT_EQ(player["selectCar"], 10001);
    EXPECT_EQ(player["gate"]["gateNumber"], 1);
    EXPECT_EQ(player["gate"]["stage"], 1);
    ASSERT_EQ(player["holdCar"].size(), 1u);
    EXPECT_EQ(player["holdCar"][0]["id"], 10001);
    EXPECT_EQ(first["Interest"]["number"], 30);
    EXPECT_EQ(first["Interest"]["residueTime"], 200);
    // The day is stored as a plain number, year then month then day: 1 January 2026 gives
    // 20260101.
    EXPECT_EQ(first["Interest"]["day"], 20260101);
    EXPECT_EQ(first["WorldBoss"]["openBossRemainingTimeOn"], 86362);
    EXPECT_EQ(first["WorldBoss"]["logonTime"], kStart);
    for (const char* key : {"ShowData", "PlayerData", "TimeData", "ModifiedLine", "Interest", "TestToSdjust", "Mystery",
                            "WorldBoss", "DailyQuestMission", "UnlockData"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    // Records with running timers, such as Interest, are left out of this comparison.
    EXPECT_EQ(first["PlayerData"], second["PlayerData"]);
    EXPECT_EQ(first["TestToSdjust"], second["TestToSdjust"]);
}

TEST_F(SaveThroughDriver, TimersMoveWithTheDeviceClockAcrossARestart) {
    // Each clock jump is followed by frames and a restart before the dump, so the checks cover the
    // value after a reload and not just the one in memory.
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"},
                                         "frames 5\nclock +150\nframes 5\nrestart\nframes 5\ndump save\n"
                                         "clock +86400\nframes 5\nrestart\nframes 5\ndump save\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json later = run.Dump("save", 0);
    const nlohmann::json nextDay = run.Dump("save", 1);
    ASSERT_TRUE(later.is_object() && nextDay.is_object()) << run.out;
    // 150 s of the 200 s bonus-round wait have passed (the frames add a fraction of a second).
    EXPECT_EQ(later["Interest"]["residueTime"], 50);
    // The jump of a day far exceeds the 50 s left, and the wait stops at 0 instead of going
    // negative.
    EXPECT_EQ(nextDay["Interest"]["residueTime"], 0);
    // A day later the world-boss event has opened.
    EXPECT_EQ(later["WorldBoss"]["isOpenBoss"], false);
    EXPECT_EQ(nextDay["WorldBoss"]["isOpenBoss"], true);
}

TEST_F(SaveThroughDriver, TheBonusRoundWaitRunsOnWhileTheAppIsClosed) {
    DriverRun run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"}, "frames 5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Assigning to run drops the first result, so the dump below comes from the second process.
    run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart + 120), "--utc-offset", "0"},
                         "frames 5\npause\ndump save\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // 200 s at the first start minus the 120 s between the two start times leaves 80 s.
    EXPECT_EQ(run.Dump("save")["Interest"]["residueTime"], 80);
}

} // namespace
