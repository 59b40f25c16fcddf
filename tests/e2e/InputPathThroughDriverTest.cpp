#include "DriverSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr long long kStart = 1767225600;  // 2026-01-01 00:00:00 UTC
const std::string kShopView = "UIShopping/Dynamic/Scroll View";
const std::string kShopContent = kShopView + "/Viewport/Content/";
const std::string kLastProduct = kShopContent + "SixAndThree/Three/Three_Btn";
const std::string kFirstProduct = kShopContent + "Ads Remove/Ads_Remove_Btn";

class InputPathThroughDriver : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = (std::filesystem::temp_directory_path() /
                   ("zorvik-e2e-input-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        game = std::make_unique<DriverSession>(
            dataDir, std::vector<std::string>{"--clock", std::to_string(kStart), "--utc-offset", "0", "--size", "540x960"});
        ASSERT_TRUE(game->Do("frames 10")) << game->ErrorText();
    }
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dataDir);
    }

    std::string dataDir;
    std::unique_ptr<DriverSession> game;
};

// At 540x960 the shop's list runs past the screen: its last products cannot be tapped until the
// list is dragged up, and the wheel brings the first one back. `dump node` shows the label, the
// picture, the rectangle on screen (1080 reference pixels across) and whether it takes a press.
TEST_F(InputPathThroughDriver, ShopProductsOffScreenAreReachedByDragAndWheel) {
    ASSERT_TRUE(game->Do("open UIShopping"));
    ASSERT_TRUE(game->Do("wait 1"));
    const nlohmann::json before = game->Dump("node " + kLastProduct);
    ASSERT_TRUE(before.is_object()) << game->ErrorText();
    EXPECT_NE(before["tap"].get<std::string>().find(" is off screen"), std::string::npos) << before.dump();
    ASSERT_TRUE(before.contains("rect")) << before.dump();
    EXPECT_GT(before["rect"][1].get<double>(), 1920.0) << before.dump();   // below the bottom edge
    EXPECT_EQ(before["interactable"], true);
    EXPECT_TRUE(before.contains("sprite")) << before.dump();

    const nlohmann::json title = game->Dump("node " + kShopContent + "Ads Remove/Title");
    EXPECT_TRUE(title.contains("text") && !title["text"].get<std::string>().empty()) << title.dump();
    EXPECT_FALSE(title.contains("sprite"));

    // Drag the list up a screen at a time, as a finger would, until the last product is on screen.
    std::string tap = before["tap"];
    for (int i = 0; i < 6 && !tap.empty(); ++i) {
        ASSERT_TRUE(game->Do("drag " + kShopView + " 0 -400 0.3")) << game->ErrorText();
        ASSERT_TRUE(game->Do("wait 1"));
        tap = game->Dump("node " + kLastProduct)["tap"];
    }
    EXPECT_EQ(tap, "") << "the last product stays out of reach";
    EXPECT_NE(game->Dump("node " + kFirstProduct)["tap"], "");

    ASSERT_TRUE(game->Do("scroll " + kShopView + " 40"));
    EXPECT_EQ(game->Dump("node " + kFirstProduct)["tap"], "");
    EXPECT_NE(game->Dump("node " + kLastProduct)["tap"], "");
}

// The garage's description bubble closes on the next press of the primary pointer, a finger as
// much as the mouse, pressed through the driver's raw pointer samples; of several list items of
// one name each is reached by its index.
TEST_F(InputPathThroughDriver, GarageBubbleClosesOnAFingerPress) {
    const std::string page = "UIRefitNew/Reality/RefitPanel/WeaponDepotPanel/WeaponDepot/WeaponViewport/WeaponContentRear";
    ASSERT_TRUE(game->Do("tap UIHome/Refit/Btn_Refit"));
    ASSERT_TRUE(game->Do("wait 1"));
    ASSERT_TRUE(game->Do("tap UIRefitNew/Reality/RefitPanel/General/Btn/Rear/RearDown"));
    ASSERT_TRUE(game->Do("wait 1"));
    const nlohmann::json items = game->Dump("children " + page);
    ASSERT_TRUE(items.is_object()) << game->ErrorText();
    ASSERT_GE(items["children"].size(), 2u) << items.dump();
    EXPECT_EQ(items["children"][1]["step"], "WeaponItem[1]") << items.dump();
    // The first item whose info button takes a tap (weapons without a description hide it).
    std::string info;
    for (const nlohmann::json& child : items["children"]) {
        const std::string path = page + "/" + child["step"].get<std::string>() + "/Info_Obj";
        if (game->Dump("node " + path)["tap"] == "") {
            info = path;
            break;
        }
    }
    ASSERT_FALSE(info.empty()) << items.dump();

    const std::string bubble = "UIRefitNew/Descript";
    for (const int pointer : {0, 1, 3}) {
        SCOPED_TRACE("pointer " + std::to_string(pointer));
        ASSERT_TRUE(game->Do("tap " + info)) << game->ErrorText();
        ASSERT_TRUE(game->Do("frames 2"));
        ASSERT_TRUE(game->Active(bubble));
        const std::string at = " 4 640 " + std::to_string(pointer);   // the bare left edge
        ASSERT_TRUE(game->Do("pointer down" + at));
        ASSERT_TRUE(game->Do("frames 1"));
        ASSERT_TRUE(game->Do("pointer up" + at));
        ASSERT_TRUE(game->Do("frames 1"));
        EXPECT_FALSE(game->Active(bubble));
    }
}

} // namespace
