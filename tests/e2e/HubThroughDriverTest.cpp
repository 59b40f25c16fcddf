// The hub bar on a first run, through the driver on the real binary: the money and its video draw,
// the bonus-round button refused while cooling down, then a round played from it, after which its
// cool-down refuses the next one.

#include "DriverRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long long kStart = 1767225600;   // 2026-01-01 00:00:00 UTC
constexpr int kCoinsPerFold = 1000;
constexpr int kCoolDownAfterRound = 300;   // s, set when the round's victory is left
// These three paths are spliced into the script's lines. The money text is only dumped, while the
// other two are also tapped, so a renamed node in the hub bar has to be followed here.
constexpr const char* kMoneyText = "UIDisPlay/Dynamic/Right/Money/MoneyInterface/MoneyText";
constexpr const char* kRecharge = "UIDisPlay/Dynamic/Right/Money/Btn_Recharge";
constexpr const char* kInterest = "UIDisPlay/Dynamic/Left/Interest/Interest_btn";

// A linear search that compares each JSON element with the name. It tells presence only, not order
// or count, and an empty list gives false.
bool Has(const nlohmann::json& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

TEST(HubThroughDriver, TheMoneyDrawPaysFoldsOfAThousandAndTheBonusRoundButtonKeepsItsCoolDown) {
    // The process id keeps test processes running at the same time out of each other's saves.
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-hub-" + std::to_string(::getpid()))).string();
    // A directory left under a reused process id would hold an old save, and the run would no
    // longer be a first run.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // The order of the dumps is a contract with the checks below, which pick each by its kind and
    // a zero-based index. The save dumps are 0 before the draw, 1 after it and 2 at the end; the
    // screens dumps are 0 at the first refusal, 1 at the victory and 2 at the last refusal. A dump
    // added in between shifts the later indices of its kind.
    const std::string script = std::string("frames 10\n") +
                               "dump node " + kMoneyText + "\n"
                               "dump node " + kRecharge + "\n"
                               "pause\ndump save\nresume\n"
                               "wait 3\n"                      // the rewarded unit has loaded
                               "ad next ok\n"
                               "tap " + kRecharge + "\n"
                               "wait 17\n"
                               "tap UIMessageTips/GetCoinOrMat/Btn_OK\n"
                               "wait 1\n"
                               "pause\ndump save\nresume\n"
                               // A first run's round still cools down: the cool-down screen instead.
                               "tap " + kInterest + "\n"
                               "frames 5\n"
                               "dump screens\n"
                               "tap UIActivityError/Reality/Dynamic/Close_Btn\n"
                               "wait 1\n"
                               "clock +300\n"
                               "frames 5\n"
                               "tap " + kInterest + "\n"
                               "wait 2\n"
                               "dump fight\n"
                               "drive right\n"
                               "wait 35\n"
                               "dump screens\n"
                               "tap UIVictory/VictoryPanel/Dynamic/ContinueBtn\n"
                               "frames 30\n"
                               "tap " + kInterest + "\n"
                               "frames 5\n"
                               "dump screens\n"
                               "pause\ndump save\n"
                               "dump analytics\n"
                               "activity\n";
    const DriverRun run = DriverRun::Run(dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"}, script);
    // Removed before the first assertion, since a failing ASSERT returns from the test at once and
    // would leave the directory behind.
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 3) << "the last line is refused: " << run.err;
    // The full 300 is expected although 35 frames have been run since the victory was left.
    EXPECT_NE(run.err.find("cooling down: " + std::to_string(kCoolDownAfterRound)), std::string::npos) << run.err;

    // The bar is up on a first run with its money, and the "+" takes a tap.
    const nlohmann::json money = run.Dump("node", 0);
    EXPECT_TRUE(money["active"].get<bool>()) << money.dump();
    EXPECT_EQ(run.Dump("node", 1)["tap"], "") << run.Dump("node", 1).dump();

    const nlohmann::json before = run.Dump("save", 0);
    const nlohmann::json paid = run.Dump("save", 1);
    ASSERT_TRUE(paid.is_object()) << run.out;
    // Only the difference counts, so the starting balance is free to change: going from 500 to
    // 3500 gives a draw of 3000, three folds with no remainder.
    const int draw = paid["PlayerData"]["money"].get<int>() - before["PlayerData"]["money"].get<int>();
    EXPECT_EQ(draw % kCoinsPerFold, 0) << draw;
    // The remainder check alone would accept a draw of 0, so this bound is what proves that money
    // was paid.
    EXPECT_GE(draw, 1 * kCoinsPerFold);
    EXPECT_LE(draw, 10 * kCoinsPerFold);
    EXPECT_EQ(paid["PlayerData"]["rollingData"]["rollCoins"], 1);

    const nlohmann::json cooling = run.Dump("screens", 0);
    EXPECT_EQ(cooling["UIActivityError"]["shown"], true) << cooling.dump();
    // No fight has been opened yet, so the combat screen is missing from the dump altogether.
    // After the played round it is listed but not shown, which is why the later check reads its
    // flag instead.
    EXPECT_FALSE(cooling.contains("UICombat")) << "no fight while cooling down";

    const nlohmann::json fight = run.Dump("fight", 0);
    ASSERT_TRUE(fight.is_object()) << run.out;
    EXPECT_EQ(fight["kind"], "activity");
    EXPECT_TRUE(fight["isGame"].get<bool>()) << "the transition led into the round";
    EXPECT_EQ(run.Dump("screens", 1)["UIVictory"]["shown"], true) << "a bonus round always ends won";

    const nlohmann::json refused = run.Dump("screens", 2);
    EXPECT_EQ(refused["UIActivityError"]["shown"], true) << refused.dump();
    EXPECT_EQ(refused["UICombat"]["shown"], false) << "the next round did not start";
    // The save must hold the same number as the refusal message, so both are compared with one
    // constant.
    EXPECT_EQ(run.Dump("save", 2)["Interest"]["residueTime"], kCoolDownAfterRound);

    const nlohmann::json events = run.Dump("analytics")["events"];
    EXPECT_TRUE(Has(events, "home_plus_coin")) << events.dump();
    EXPECT_TRUE(Has(events, "activity_coin")) << events.dump();
}

} // namespace
