// The world-boss event played through the real binary over several runs on one data folder:
// it opens a day after the first run, keeps the boss's damage from attempt to attempt, cools
// down in real time (also while the app is closed), is skipped by a video, ends after 66 hours,
// and, when the boss falls, pays once and is over for good.
#include "DriverSession.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using nlohmann::json;

constexpr long long kStart = 1767225600;   // 2026-01-01 00:00:00 UTC
constexpr long long kHour = 3600;

const char* const kHubButton = "UIDisPlay/Dynamic/Left/BossWorld/BossWorld_Btn";
const char* const kBegin = "UIWorldBoss/Reality/Dynamic/Begin_Btn";
const char* const kVideo = "UIWorldBoss/Reality/Dynamic/Refresh_Btn";
const char* const kFailContinue = "UIWorldFail/FailPanel/Dynamic/First/ContinueBtn";
const char* const kAwardOk = "UIWorldBossAward/GetFragment/Btn_OK";
const char* const kVictoryContinue = "UIWorldVictory/VictoryPanel/Dynamic/ContinueBtn";
const char* const kTipWindows[] = {"GetNormalTips",  "GetCoinOrMat",      "GetTwoTypeOfMoney", "GetFragmentCar",
                                   "GetFragmentWeapon", "FoundNewCar", "GetWeaponCarBuff"};

class WorldBossDriver : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("zorvik-e2e-worldboss-" + std::to_string(::getpid()) + "-" + name)).string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    std::unique_ptr<DriverSession> Launch(long long clock) const {
        auto game = std::make_unique<DriverSession>(
            dataDir, std::vector<std::string>{"--clock", std::to_string(clock), "--utc-offset", "0"});
        EXPECT_TRUE(game->Do("frames 5")) << game->ErrorText();
        return game;
    }
    // Advances a second at a time until the screen shows; false when it never does.
    static bool WaitFor(DriverSession& game, const std::string& screen, int seconds) {
        for (int i = 0; i < seconds; ++i) {
            if (game.IsShown(screen)) return true;
            if (!game.Do("wait 1")) return false;
        }
        return game.IsShown(screen);
    }
    static bool Tappable(DriverSession& game, const std::string& path) {
        const json node = game.Dump("node " + path);
        return node.is_object() && node.value("tap", "?").empty();
    }
    // Taps as a player would: first closing any notice that is in the way (a task reminder may
    // come up at any time), then waiting for an ad or an animation to get out of the way.
    static bool Tap(DriverSession& game, const std::string& path) {
        for (int i = 0; i < 40; ++i) {
            for (const char* window : kTipWindows) {
                const std::string ok = std::string("UIMessageTips/") + window + "/Btn_OK";
                if (Tappable(game, ok) && !(game.Do("tap " + ok) && game.Do("wait 0.6"))) return false;
            }
            if (Tappable(game, path)) return game.Do("tap " + path);
            if (!game.Do("wait 0.5")) return false;
        }
        ADD_FAILURE() << path << ": " << game.Dump("node " + path).dump();
        return false;
    }
    // One text replace in a stored record, as an earlier session would have left it.
    void Seed(const std::string& key, const std::string& from, const std::string& to) const {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir + "/prefs.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* write = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE prefs SET value=replace(value, ?, ?) WHERE key=?", -1, &write, nullptr),
                  SQLITE_OK);
        sqlite3_bind_text(write, 1, from.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(write, 2, to.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(write, 3, key.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
        ASSERT_EQ(sqlite3_changes(db), 1) << key;
        sqlite3_finalize(write);
        sqlite3_close(db);
    }
    // From the hub's button to the fight's first seconds, driving at the boss.
    static void StartFight(DriverSession& game, const std::string& button) {
        ASSERT_TRUE(Tap(game, kHubButton)) << game.ErrorText();
        ASSERT_TRUE(game.Do("wait 0.5"));
        ASSERT_TRUE(Tap(game, button)) << game.ErrorText();
        ASSERT_TRUE(WaitFor(game, "UICombat", 20)) << game.ErrorText();
        ASSERT_TRUE(game.Do("wait 2"));
        ASSERT_TRUE(game.Do("drive right"));
    }

    std::string dataDir;
};

TEST_F(WorldBossDriver, TheEventOpensADayLaterKeepsTheDamageCoolsDownAndRunsOut) {
    {
        auto game = Launch(kStart);
        const json boss = game->Save()["WorldBoss"];
        EXPECT_FALSE(boss["isOpenBoss"].get<bool>());
        EXPECT_EQ(boss["hp"], 60000) << "the world-boss row's life";
        EXPECT_FALSE(game->Active(kHubButton)) << "closed on the first day";
        EXPECT_EQ(game->Close(), 0) << game->ErrorText();
    }

    int hpAfterLoss = 0;
    long long lossRecorded = 0;
    {
        // A restart 25 hours later: open at load, and the hub offers it.
        auto game = Launch(kStart + 25 * kHour);
        EXPECT_TRUE(game->Save()["WorldBoss"]["isOpenBoss"].get<bool>());
        ASSERT_TRUE(game->Active(kHubButton)) << game->ErrorText();
        StartFight(*game, kBegin);
        const json fight = game->Dump("fight");
        EXPECT_EQ(fight["kind"], "world");
        EXPECT_FLOAT_EQ(fight["enemyInitHP"].get<float>(), 60000.0f);
        ASSERT_TRUE(WaitFor(*game, "UIWorldFail", 180)) << "the first-run car cannot beat the boss";

        const json boss = game->Save()["WorldBoss"];
        hpAfterLoss = boss["hp"].get<int>();
        EXPECT_LT(hpAfterLoss, 60000) << "the player's weapons hit the boss";
        EXPECT_GT(hpAfterLoss, 0);
        EXPECT_GE(boss["cd"].get<int>(), 295) << boss.dump();
        EXPECT_LE(boss["cd"].get<int>(), 300) << boss.dump();
        const json events = game->Dump("analytics")["events"];
        EXPECT_NE(events.dump().find("\"worldboss\""), std::string::npos) << events.dump();

        ASSERT_TRUE(Tap(*game, kFailContinue)) << game->ErrorText();
        ASSERT_TRUE(WaitFor(*game, "UIHome", 3));
        ASSERT_TRUE(Tap(*game, kHubButton)) << game->ErrorText();
        ASSERT_TRUE(game->Do("wait 0.5"));
        EXPECT_FALSE(game->Active(kBegin)) << "cooling down";
        EXPECT_TRUE(game->Active(kVideo));
        lossRecorded = game->Save()["WorldBoss"]["recordTime"].get<long long>();
        EXPECT_EQ(game->Close(), 0) << game->ErrorText();
    }

    {
        // Closed for two minutes: the wait ran on meanwhile; the video skips the rest.
        auto game = Launch(lossRecorded + 120);
        const int cd = game->Save()["WorldBoss"]["cd"].get<int>();
        EXPECT_GE(cd, 170);
        EXPECT_LE(cd, 180);
        ASSERT_TRUE(game->Do("ad next ok"));
        StartFight(*game, kVideo);
        const json fight = game->Dump("fight");
        EXPECT_EQ(fight["kind"], "world");
        EXPECT_FLOAT_EQ(fight["hpEnemy"].get<float>(), static_cast<float>(hpAfterLoss)) << "the damage is kept";
        EXPECT_EQ(game->Save()["WorldBoss"]["cd"], 0);
        EXPECT_EQ(game->Close(), 0) << game->ErrorText();
    }

    {
        // 70 hours after the first run the event is over at load, and stays so.
        auto game = Launch(kStart + 70 * kHour);
        const json boss = game->Save()["WorldBoss"];
        EXPECT_TRUE(boss["isEndBoss"].get<bool>());
        EXPECT_TRUE(boss["isOpenBoss"].get<bool>());
        EXPECT_FALSE(game->Active(kHubButton));
        ASSERT_TRUE(game->Do("restart"));
        ASSERT_TRUE(game->Do("frames 5"));
        EXPECT_TRUE(game->Save()["WorldBoss"]["isEndBoss"].get<bool>());
        EXPECT_EQ(game->Close(), 0) << game->ErrorText();
    }
}

TEST_F(WorldBossDriver, TheEventOpensAndRunsOutWhileTheGameRuns) {
    struct Case {
        long long advance;   // s the device clock jumps
        bool open, over;
    };
    // Seconds after the first run: 86300 closed, 86420 open, 237420 still open, 237620 over.
    const Case cases[] = {{86300, false, false}, {120, true, false}, {151000, true, false}, {200, true, true}};
    auto game = Launch(kStart);
    for (const Case& c : cases) {
        ASSERT_TRUE(game->Do("clock +" + std::to_string(c.advance)));
        ASSERT_TRUE(game->Do("frames 2"));
        const json boss = game->Save()["WorldBoss"];
        EXPECT_EQ(boss["isOpenBoss"].get<bool>(), c.open) << c.advance << " " << boss.dump();
        EXPECT_EQ(boss["isEndBoss"].get<bool>(), c.over) << c.advance << " " << boss.dump();
        ASSERT_TRUE(game->Do("open UIWorldBoss"));
        ASSERT_TRUE(game->Do("wait 0.5"));
        EXPECT_EQ(game->Active(kBegin), c.open && !c.over) << c.advance;
        EXPECT_FALSE(game->Active(kVideo)) << c.advance;
    }
    EXPECT_EQ(game->Close(), 0) << game->ErrorText();
}

TEST_F(WorldBossDriver, TheBossFallingPaysOnceAndEndsTheEvent) {
    {
        auto game = Launch(kStart);
        EXPECT_EQ(game->Close(), 0) << game->ErrorText();
    }
    // Earlier attempts have left the boss one hit from the end.
    Seed("WorldBoss", "\"hp\":60000,", "\"hp\":1,");

    auto game = Launch(kStart + 25 * kHour);
    const json before = game->Save();
    const long long money = before["PlayerData"]["money"].get<long long>();
    ASSERT_TRUE(game->Active(kHubButton)) << game->ErrorText();
    StartFight(*game, kBegin);
    ASSERT_TRUE(WaitFor(*game, "UIWorldBossAward", 60)) << game->ErrorText();
    ASSERT_TRUE(game->Do("wait 0.5"));
    ASSERT_TRUE(Tap(*game, kAwardOk)) << game->ErrorText();
    ASSERT_TRUE(WaitFor(*game, "UIWorldVictory", 3));
    // The interstitial of the victory screen may come up between press and release.
    for (int i = 0; i < 3 && game->IsShown("UIWorldVictory"); ++i) {
        ASSERT_TRUE(Tap(*game, kVictoryContinue)) << game->ErrorText();
        ASSERT_TRUE(game->Do("wait 0.5"));
    }
    ASSERT_FALSE(game->IsShown("UIWorldVictory"));

    // 20000 coins at the first Earnings level (100 percent), and the table's weapon.
    const json after = game->Save();
    EXPECT_EQ(after["PlayerData"]["money"].get<long long>(), money + 20000);
    EXPECT_NE(after["PlayerData"]["holdWeapon"].dump().find("\"weaponId\":60007"), std::string::npos)
        << after["PlayerData"]["holdWeapon"].dump();
    EXPECT_TRUE(after["WorldBoss"]["isEndBoss"].get<bool>());
    EXPECT_FALSE(game->Active(kHubButton)) << "the event is over";

    ASSERT_TRUE(game->Do("open UIWorldBoss"));
    ASSERT_TRUE(game->Do("wait 0.5"));
    EXPECT_FALSE(game->Active(kBegin)) << "a beaten boss is not fought again";
    EXPECT_FALSE(game->Active(kVideo));
    ASSERT_TRUE(game->Do("restart"));
    ASSERT_TRUE(game->Do("frames 5"));
    EXPECT_EQ(game->Save()["PlayerData"]["money"].get<long long>(), money + 20000) << "paid once";
    EXPECT_EQ(game->Close(), 0) << game->ErrorText();
}

} // namespace
