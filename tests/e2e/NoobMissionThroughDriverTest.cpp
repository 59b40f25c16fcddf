#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

constexpr long long kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
constexpr const char* kHubTasks = "UIDisPlay/Dynamic/Left/Task/NoobMiss/Noob_btn";
constexpr const char* kFront =
    "UINoobMission/Dynamic/NoviceTask/Scroll View/Viewport/Content/getFrontWeapon/GetFrontWeapon_Button";

bool Shown(const nlohmann::json& screens, const char* name) {
    return screens.contains(name) && screens[name].value("shown", false);
}

bool HoldsCar(const nlohmann::json& save, int id) {
    for (const auto& car : save["PlayerData"]["holdCar"]) {
        if (car.value("id", 0) == id) return true;
    }
    return false;
}

// A first run opens the task screen from the hub: the front-weapon task cannot be taken yet, and
// the hub's button is back once the screen is closed. Eighteen hours on (the device clock moved)
// it can; taking it gives car 10004 and records the task, which the save keeps: after a restart
// the row is gone and a tap on it fails.
TEST(NoobMissionThroughDriver, FrontWeaponTaskOpensAfterEighteenHoursAndIsTakenOnce) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-tasks-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const std::string front = kFront;
    const std::string hub = kHubTasks;
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"},
                                         "frames 10\n"
                                         "wait 1\n"
                                         "tap " + hub + "\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "dump node " + front + "\n"
                                         "tap UINoobMission/Dynamic/Close_btn\n"
                                         "wait 1\n"
                                         "dump screens\n"
                                         "clock +64800\n"
                                         "tap " + hub + "\n"
                                         "wait 1\n"
                                         "dump node " + front + "\n"
                                         "tap " + front + "\n"
                                         "wait 0.5\n"
                                         "pause\n"
                                         "dump save\n"
                                         "resume\n"
                                         "dump node " + front + "\n"
                                         "restart\n"
                                         "frames 10\n"
                                         "wait 1\n"
                                         "tap " + hub + "\n"
                                         "wait 1\n"
                                         "dump node " + front + "\n"
                                         "pause\n"
                                         "dump save\n");
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 0) << run.err;

    const nlohmann::json open = run.Dump("screens", 0);
    ASSERT_TRUE(open.is_object()) << run.out;
    EXPECT_TRUE(Shown(open, "UINoobMission"));
    EXPECT_EQ(open["UINoobMission"]["layer"], "Topbar");
    const nlohmann::json closed = run.Dump("screens", 1);
    EXPECT_FALSE(closed.contains("UINoobMission"));
    EXPECT_TRUE(Shown(closed, "UIDisPlay"));

    const std::vector<nlohmann::json> nodes = run.Dumps("node");
    ASSERT_EQ(nodes.size(), 4u) << run.out;
    EXPECT_TRUE(nodes[0].value("active", false));
    EXPECT_NE(nodes[0].value("tap", ""), "");                    // grey: not yet
    EXPECT_EQ(nodes[1].value("tap", "?"), "");                   // green: goes through
    EXPECT_FALSE(nodes[2].value("active", true));                // collected: the row is gone
    EXPECT_FALSE(nodes[3].value("active", true));                // and stays gone after a restart

    const nlohmann::json taken = run.Dump("save", 0);
    const nlohmann::json restarted = run.Dump("save", 1);
    ASSERT_TRUE(taken.is_object()) << run.out;
    ASSERT_TRUE(restarted.is_object()) << run.out;
    EXPECT_TRUE(taken["PlayerData"]["obtainReward"][1]["hasGetReward"].get<bool>());
    // Opened from the hub, the ready task was marked seen.
    EXPECT_TRUE(taken["PlayerData"]["obtainReward"][1]["playerHasCheck"].get<bool>());
    EXPECT_FALSE(taken["PlayerData"]["obtainReward"][0]["hasGetReward"].get<bool>());
    EXPECT_TRUE(HoldsCar(taken, 10004));
    EXPECT_TRUE(restarted["PlayerData"]["obtainReward"][1]["hasGetReward"].get<bool>());
    EXPECT_EQ(restarted["PlayerData"]["holdCar"].size(), taken["PlayerData"]["holdCar"].size());
}

} // namespace
