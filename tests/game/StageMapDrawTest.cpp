#include "runtime/UiTestScene.h"
#include "game/SaveFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/save/GateType.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIStageView.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/ui/Button.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The stage panel and row drawn on the start scene's canvas from the built assets. With
// ZORVIK_SHOTS=DIR set, the frames are also written to DIR/stage_<name>.png for a look.
class StageMapDraw : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        ASSERT_TRUE(ConfigManager::Initial()->Init());
        CheckPointManager::Initial()->Init();
        store = std::filesystem::temp_directory_path() / ("zorvik-stagedraw-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(store);
        rt::Prefs::Open(store.string());
        rt::Clock::UseSimulated(savetest::StartUnix);
        rt::Settings::Set("time_server", "127.0.0.1:" + std::to_string(savetest::UnusedUdpPort()));
        rt::Settings::Set("time_server_timeout_ms", "300");
        PlayerDataManager::Initial()->InitModifiedLine();
        PlayerDataManager::Initial()->PlayerStorage();
        auto root = ResourcesManager::Initial()->LoadRes<rt::Template>("UI", "UIRoot");
        ASSERT_TRUE(root);
        root->Instantiate(*scene);
    }
    void TearDown() override {
        UiTestScene::TearDown();
        rt::Prefs::Close();
        rt::Clock::Reset();
        std::filesystem::remove(store);
    }
    void Shot(SoftwareTarget& target, const std::string& name) {
        if (const char* dir = std::getenv("ZORVIK_SHOTS")) {
            IMG_SavePNG(target.surface, (std::string(dir) + "/stage_" + name + ".png").c_str());
        }
    }
    static int Brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }

    std::filesystem::path store;
};

TEST_F(StageMapDraw, PanelRowAndBossButtonDrawWhereTheyBelong) {
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->NextStage(2, 28);
    player->NextGate(28);
    player->SetGateShow(26, GateType::Victory);
    player->SetGateShow(27, GateType::Fall);
    player->SeeBoos();
    player->SetFailBackTrue(true);
    for (int i = 0; i < 12; ++i) {
        player->AddMissionCount();
    }
    UIManager::Initial()->UIOpenPanel(UIPanel::UINewStage);
    Frame(3);
    SoftwareTarget target(540, 960);
    target.Draw(*scene);
    Shot(target, "home");

    // The jump-to-boss button is up on the right, between the stage panel and the shop button,
    // over nothing else of the stage map.
    UIStageView* row = UIManager::Initial()->Find(UIPanel::UINewStage)->GetNode()->GetComponentInChildren<UIStageView>();
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->bossChallengeObj->ActiveInHierarchy());
    const SDL_Color button = target.At(465, 283);   // canvas (930, 1354): below the label
    EXPECT_GT(button.r, button.g + 60) << "the red jump-to-boss button";

    // Thirty battles: the mission box offers its green collect button at its right end.
    for (int i = 12; i < 30; ++i) {
        player->AddMissionCount();
    }
    MessageManage::Initial()->Send(MessageEnum::gateOrStageChange);
    Frame();
    target.Draw(*scene);
    Shot(target, "collect");
    const SDL_Color collect = target.At(214, 238);   // canvas (428, 476): the ring above the gift
    EXPECT_GT(collect.g, collect.r + 40) << "the collect button";

    // The transition closes over the screen before the jump.
    row->bossChallenge_Btn->Click();
    Frame(40);
    target.Draw(*scene);
    Shot(target, "transition");
    EXPECT_LT(Brightness(target.At(20, 480)), 90);
    EXPECT_LT(Brightness(target.At(520, 480)), 90);
}

} // namespace
