#include "DriverRun.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A first run: start the gate from the home screen, hold right, and let the fight end by its rule.
TEST(GateFightThroughDriver, AFirstGateRunsFromStartToItsEnd) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-fight-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", "1767225600", "--seed", "7"},
                                         "frames 30\n"
                                         "dump fight\n"                 // home: no fight
                                         "tap UIHome/Dynamic/StartGame\n"
                                         "frames 20\n"
                                         "dump fight\n"                 // the camera still gliding in
                                         "drive right\n"
                                         "wait 3\n"
                                         "dump fight\n"                 // fighting
                                         "wait 70\n"
                                         "dump fight\n"                 // over, by time at the latest
                                         "dump screens\n");
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto fights = run.Dumps("fight");
    ASSERT_EQ(fights.size(), 3u) << run.out;  // the home dump is null and is not collected
    const nlohmann::json& approach = fights[0];
    const nlohmann::json& fighting = fights[1];
    const nlohmann::json& over = fights[2];

    EXPECT_EQ(approach["kind"], "gate");
    EXPECT_EQ(approach["isGame"], false);
    EXPECT_EQ(fighting["isGame"], true);
    EXPECT_GT(fighting["playerInitHP"].get<double>(), 0.0);
    EXPECT_LT(fighting["gameTime"].get<double>(), approach["gameTime"].get<double>() + 0.001);

    // Each car's body: the player was driven right on level ground, facing its rival.
    for (const char* side : {"player", "enemy"}) {
        const nlohmann::json& car = fighting[side];
        ASSERT_TRUE(car.is_object()) << side << ": " << fighting.dump();
        for (const char* field : {"x", "y", "angle", "vx", "vy"}) {
            EXPECT_TRUE(car[field].is_number()) << side << "." << field;
        }
        EXPECT_GE(car["angle"].get<double>(), -180.0);
        EXPECT_LE(car["angle"].get<double>(), 180.0);
        EXPECT_TRUE(car["grounded"].is_boolean());
    }
    EXPECT_LT(approach["player"]["x"].get<double>(), approach["enemy"]["x"].get<double>());
    EXPECT_GT(fighting["player"]["x"].get<double>(), approach["player"]["x"].get<double>());

    EXPECT_EQ(over["isGame"], false);
    const bool someoneDown = over["hpEnemy"].get<double>() <= 0.0 || over["hpPlayer"].get<double>() <= 0.0;
    const bool timeUp = over["gameTime"].get<double>() <= 0.0;
    EXPECT_TRUE(someoneDown || timeUp) << over.dump();
    // Damage really flowed between the cars.
    EXPECT_LT(over["hpEnemy"].get<double>() + over["hpPlayer"].get<double>(),
              fighting["enemyInitHP"].get<double>() + fighting["playerInitHP"].get<double>());
}

} // namespace
