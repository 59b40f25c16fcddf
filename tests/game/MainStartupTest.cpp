#include "app/Main.h"
#include "core/Clock.h"
#include "core/ProcessReset.h"
#include "core/Time.h"
#include "io/Prefs.h"
#include "io/Resources.h"
#include "io/Settings.h"
#include "loop/App.h"
#include "save/PlayerDataManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

// The real start component in a headless app on a fresh data folder.
class MainStartup : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("zorvik-main-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        rt::ProcessReset::RunAll();
        rt::Paths::SetDataDir(dataDir.string());
        rt::Settings::Clear();
        rt::Settings::Load(ZORVIK_ASSETS_DIR);
        rt::Settings::Set("time_server", "");
        rt::Clock::UseSimulated(1767225600.0);  // 2026-01-01 00:00 UTC
        rt::Clock::SetUtcOffset(0);
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        rt::AppDef def;
        def.headless = true;
        def.assetDir = ZORVIK_ASSETS_DIR;
        def.buildStartScene = [](rt::Scene& scene) { scene.CreateNode("Main")->AddComponent<Main>(); };
        app = std::make_unique<rt::App>(def);
        ASSERT_TRUE(app->Open());
        app->Start();
    }
    void TearDown() override {
        app->Leave();
        app.reset();
        rt::ProcessReset::RunAll();
        rt::Prefs::Close();
        rt::Clock::Reset();
        std::filesystem::remove_all(dataDir);
    }
    std::string StoredPlayerData() { return rt::Prefs::GetString("PlayerData"); }

    std::filesystem::path dataDir;
    std::unique_ptr<rt::App> app;
};

TEST_F(MainStartup, FirstRunCreatesTheSaveAndWritesItBeforeTheFirstFrame) {
    EXPECT_EQ(rt::Time::targetFrameRate, 60);
    EXPECT_FLOAT_EQ(rt::Time::fixedDeltaTime, 0.016666668f);
    app->Frame();
    const auto saved = nlohmann::json::parse(StoredPlayerData(), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["selectCar"], 10001);
    // The record was made today, so the day check found nothing to reset.
    EXPECT_EQ(saved["money"], 0);
    // The purchase-line record and the play-day count went out with the start-up saves, and no
    // transaction is left open behind them.
    EXPECT_FALSE(rt::Prefs::InTransaction());
    EXPECT_TRUE(rt::Prefs::HasKey("ModifiedLine"));
    EXPECT_TRUE(rt::Prefs::HasKey("Dimensionality"));
}

TEST_F(MainStartup, PauseSavesEveryTimeAndResumeSavesNothing) {
    app->Frame();
    PlayerDataManager* player = PlayerDataManager::Initial();
    player->AddMoney(120, CurrencyType::Money);
    app->Pause();
    EXPECT_EQ(nlohmann::json::parse(StoredPlayerData())["money"], 120);
    app->Resume();
    player->AddMoney(5, CurrencyType::Money);
    app->Frame();
    EXPECT_EQ(nlohmann::json::parse(StoredPlayerData())["money"], 120);  // resume wrote nothing
    app->Pause();
    EXPECT_EQ(nlohmann::json::parse(StoredPlayerData())["money"], 125);
}

TEST_F(MainStartup, LeavingTheAppSavesAndARestartKeepsIt) {
    app->Frame();
    PlayerDataManager::Initial()->AddMoney(300, CurrencyType::Money);
    app->Restart();
    app->Frame();
    EXPECT_EQ(PlayerDataManager::Initial()->GetRealMoney(CurrencyType::Money), 300);
}

} // namespace
