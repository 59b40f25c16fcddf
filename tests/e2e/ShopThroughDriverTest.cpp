#include "DriverRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr long long kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
const std::string kContent = "UIShopping/Dynamic/Scroll View/Viewport/Content/";

int Count(const nlohmann::json& events, const std::string& name) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const nlohmann::json& e) {
        return e.is_string() ? e == name : e.value("event", "") == name;
    }));
}

// Gate 1 won, then the victory screen's shop button: the removal of ads bought, the one-time
// offer cancelled and then failed, a free coin draw by video, the shop closed again.
TEST(ShopThroughDriver, BuysCancelsFailsAndDrawsFromTheVictoryScreensShop) {
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("zorvik-e2e-shop-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const std::string ok = "tap UIMessageTips/GetNormalTips/Btn_OK\nwait 1\n";
    const DriverRun run = DriverRun::Run(
        dataDir, {"--clock", std::to_string(kStart), "--utc-offset", "0"},
        "frames 10\n"
        "tap UIHome/Dynamic/StartGame\n"
        "drive right\n"
        "wait 45\n"
        "drive none\n"
        "tap UIVictory/VictoryPanel/Purchase/Btn_Recharge\n"
        "wait 1\n"
        "store next ok\n"
        "tap " + kContent + "Ads Remove/Ads_Remove_Btn\n"
        "dump node " + kContent + "RandomAndStrengthen/Random Fold/Random_Btn\n"
        "wait 1\n" + ok +
        "dump node " + kContent + "Ads Remove\n"
        "store next cancel\n"
        "tap " + kContent + "One Time Offer/OneTime_Btn\n"
        "wait 1\n" + ok +
        "store next fail\n"
        "tap " + kContent + "One Time Offer/OneTime_Btn\n"
        "wait 1\n" + ok +
        "ad next ok\n"
        "tap " + kContent + "RandomAndStrengthen/Random Fold/Random_Btn\n"
        "wait 20\n"
        "tap UIMessageTips/GetCoinOrMat/Btn_OK\n"
        "wait 1\n"
        "tap UIShopping/Dynamic/CloseBtn\n"
        "wait 1\n"
        "dump screens\n"
        "dump analytics\n"
        "pause\n"
        "dump save\n");
    std::filesystem::remove_all(dataDir);
    ASSERT_EQ(run.status, 0) << run.err;

    // While the store's dialog asks, nothing under it takes a tap.
    EXPECT_NE(run.Dump("node", 0).value("tap", "").find("covered by StoreDialog"), std::string::npos) << run.out;
    EXPECT_EQ(run.Dump("node", 1)["active"], false);   // the removal of ads is gone from the list

    const nlohmann::json screens = run.Dump("screens");
    EXPECT_FALSE(screens.contains("UIShopping")) << screens.dump();
    EXPECT_EQ(screens["UIVictory"]["shown"], true);

    const nlohmann::json save = run.Dump("save");
    ASSERT_TRUE(save.is_object()) << run.out;
    const nlohmann::json& player = save["PlayerData"];
    EXPECT_EQ(player["isAdv"], true);
    EXPECT_EQ(player["shoppingData"]["OneTimeOfferPurchase"], false);
    EXPECT_EQ(player["strongFossil"], 0);
    EXPECT_EQ(player["rollingData"]["rollCoins"], 1);
    // 30000 for the removal of ads and one draw of 1000 to 10000; gate 1 is not paid until Continue.
    const int drawn = player["money"].get<int>() - 30000;
    EXPECT_EQ(drawn % 1000, 0) << drawn;
    EXPECT_GE(drawn, 1000);
    EXPECT_LE(drawn, 10000);
    EXPECT_EQ(save["ModifiedLine"]["modifiedLine"], true);

    const nlohmann::json events = run.Dump("analytics")["events"];
    EXPECT_EQ(Count(events, "shop"), 1);
    EXPECT_EQ(Count(events, "noads"), 1);
    EXPECT_EQ(Count(events, "shop_LimitedOffer_699"), 0);
    EXPECT_EQ(Count(events, "shop_plus_coin_video"), 1);
}

} // namespace
