// A material gate and a bonus round played through the driver on the real binary: the save is
// seeded with the sqlite3 command-line tool between runs, as a player's progress would leave it.

#include "DriverRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long long kStart = 1767225600;   // 2026-01-01 00:00:00 UTC
constexpr int kMaterialGate = 10;          // the first pointType 3 row of CheckConfig

class BonusRoundDriver : public ::testing::Test {
protected:
    void SetUp() override {
        // Seed needs the command-line tool, so without it the test stops here with a clear reason.
        ASSERT_EQ(std::system("command -v sqlite3 > /dev/null"), 0) << "sqlite3 is missing (scripts/setup.sh installs it)";
        dataDir = (std::filesystem::temp_directory_path() /
                   ("zorvik-e2e-bonus-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // This first run creates prefs.db with a new player's records, which Seed then edits.
        const DriverRun first = Run("frames 5\n");
        ASSERT_EQ(first.status, 0) << first.err;
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // Each run starts at the same clock time, so no calendar time passes between two runs of a
    // test.
    DriverRun Run(const std::string& script) const {
        return DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"}, script);
    }
    // One replace() in a stored record; the texts are this file's own constants.
    void Seed(const std::string& key, const std::string& from, const std::string& to) const {
        // replace() changes every match, and `from` must match the stored JSON to the letter. The
        // comma at the end of a text such as "gateNumber":1, keeps it from matching 10 or 12. With
        // no match the record stays as it was and sqlite3 still reports success, so a test has to
        // see the effect for itself.
        const std::string sql = "update prefs set value = replace(value, '" + from + "', '" + to + "') where key = '" +
                                key + "'";
        const std::string command = "sqlite3 '" + dataDir + "/prefs.db' \"" + Escape(sql) + "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static std::string Escape(const std::string& text) {
        std::string out;
        for (char c : text) {
            // The SQL stands in double quotes on the command line, where these four characters
            // keep their meaning for the shell. "gateNumber" therefore goes out as \"gateNumber\".
            if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
            out += c;
        }
        return out;
    }
    // "screenshot" lines when ZORVIK_BONUS_SHOTS names a folder (for a look by eye).
    static std::string Shot(const std::string& name) {
        // Without the variable the result is empty and adds nothing to a script; otherwise it is a
        // whole line with its newline, so it can be joined between other commands.
        const char* folder = std::getenv("ZORVIK_BONUS_SHOTS");
        return folder == nullptr ? std::string{} : "screenshot " + std::string(folder) + "/" + name + ".png\n";
    }

    std::string dataDir;
};

TEST_F(BonusRoundDriver, AMaterialGateLosesItsHoodAt70PercentAndIsWonByForce) {
    const std::string gate = "\"gateNumber\":" + std::to_string(kMaterialGate) + ",";
    Seed("PlayerData", "\"gateNumber\":1,", gate);
    Seed("PlayerData", "\"beyondGateNumber\":1,", "\"beyondGateNumber\":" + std::to_string(kMaterialGate) + ",");

    // The save is dumped before the fight to prove that the seeding took. The first fight dump
    // shows the state before the car is driven.
    std::string script = "frames 10\npause\ndump save\nresume\ntap UIHome/Dynamic/StartGame\nwait 2\ndump fight\n"
                         "drive right\n";
    // Ten dumps half a second apart follow the first five seconds of driving, to catch the hood
    // coming off; the dump after 30 more seconds shows the end.
    for (int i = 0; i < 10; ++i) script += "wait 0.5\ndump fight\n" + Shot("material_gate_" + std::to_string(i));
    script += "wait 30\ndump fight\n";
    const DriverRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.Dump("save")["PlayerData"]["gate"]["gateNumber"], kMaterialGate) << "seeded";

    const nlohmann::json start = run.Dump("fight", 0);
    ASSERT_TRUE(start.is_object()) << run.out;
    EXPECT_EQ(start["kind"], "gate");
    EXPECT_EQ(start["enemyName"], "Ore Hauler");
    EXPECT_FLOAT_EQ(start["enemyInitHP"].get<float>(), 1720.0f);
    EXPECT_TRUE(start["isExplode"].get<bool>()) << "the hood still on";

    // The hood trigger fires in the step after the hit that crosses 70 %; from then on it is off.
    bool blown = false;
    for (const nlohmann::json& f : run.Dumps("fight")) {
        // A dump that is not an object has no fields to check and is passed over.
        if (!f.is_object()) continue;
        const float hp = f["hpEnemy"].get<float>();
        if (hp > 1043.0f) {
            EXPECT_TRUE(f["isExplode"].get<bool>()) << "hood gone above 70 %: " << f.dump();
        }
        // Once a dump has shown the hood off, `blown` stays true and each later dump must show it
        // off as well.
        if (blown) {
            EXPECT_FALSE(f["isExplode"].get<bool>()) << "the hood trigger armed again";
        }
        blown = blown || !f["isExplode"].get<bool>();
    }
    // Without this the loop would also pass if the hood never came off.
    EXPECT_TRUE(blown) << run.out;
    const nlohmann::json end = run.Dumps("fight").back();
    EXPECT_FALSE(end["isGame"].get<bool>()) << end.dump();
    EXPECT_FLOAT_EQ(end["hpEnemy"].get<float>(), 0.0f) << "a material gate is won by force";
}

TEST_F(BonusRoundDriver, ABonusRoundWaitsForItsCoolDownThenPaysPickUpsUntilTheTimerEnds) {
    // The script is valid, but the activity command is refused while it runs, hence status 3. It
    // also shows that a new player starts with the cool-down still running.
    const DriverRun cooling = Run("frames 5\nactivity\n");
    EXPECT_EQ(cooling.status, 3) << "refused while cooling down";
    EXPECT_NE(cooling.err.find("cooling down"), std::string::npos) << cooling.err;

    // Works only while the record still reads 200 after the two short runs; otherwise nothing is
    // replaced and the next activity command is refused too.
    Seed("Interest", "\"residueTime\":200,", "\"residueTime\":0,");
    // The first dump comes before the car is driven, so its award must be 0. From there to the
    // last dump 30.5 seconds pass, in which the round has to end by itself.
    const std::string script = "frames 10\nactivity\nwait 2.5\ndump fight\ndrive right\nwait 2.5\n" +
                               Shot("bonus_round_0") + "wait 3\n" + Shot("bonus_round_1") +
                               "wait 25\ndump fight\ndump screens\n";
    const DriverRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json start = run.Dump("fight", 0);
    ASSERT_TRUE(start.is_object()) << run.out;
    EXPECT_EQ(start["kind"], "activity");
    EXPECT_FLOAT_EQ(start["enemyInitHP"].get<float>(), 10000.0f) << "stage 1";
    EXPECT_TRUE(start["isGame"].get<bool>());
    EXPECT_EQ(start["pickAward"], 0);

    const nlohmann::json end = run.Dump("fight", 1);
    ASSERT_TRUE(end.is_object()) << run.out;
    EXPECT_FALSE(end["isGame"].get<bool>()) << "the timer ended it";
    EXPECT_LT(end["hpEnemy"].get<float>(), 10000.0f) << "the player's weapon hit the target";
    // Hit points left above 0 show that the round did not end by destroying the target.
    EXPECT_GT(end["hpEnemy"].get<float>(), 0.0f);
    EXPECT_GT(end["pickAward"].get<int>(), 0) << "pick-ups fell on the player's car";
    EXPECT_EQ(run.Dump("screens")["UIVictory"]["shown"], true) << "always a win";
}

} // namespace
