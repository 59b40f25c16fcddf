#include "game/app/Main.h"
#include "game/save/NetworkTime.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/core/Time.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Settings.h"
#include "runtime/loop/App.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
        rt::Settings::Set("time_server", TimeServer());
        rt::Settings::Set("time_server_timeout_ms", "60000");   // a server that answers not at all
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
    virtual std::string TimeServer() { return ""; }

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

// A first run whose time server never answers: the request goes out, and the first frame runs on
// the device clock while it is still out.
class MainStartupSilentServer : public MainStartup {
protected:
    void SetUp() override {
        silent = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        socklen_t length = sizeof(address);
        ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        timeval timeout{5, 0};
        ::setsockopt(silent, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
        MainStartup::SetUp();
    }
    void TearDown() override {
        MainStartup::TearDown();
        ::close(silent);
    }
    std::string TimeServer() override { return "127.0.0.1:" + std::to_string(port); }

    int silent = -1;
    uint16_t port = 0;
};

TEST_F(MainStartupSilentServer, TheFirstFrameDoesNotWaitForTheServer) {
    app->Frame();
    EXPECT_TRUE(NetworkTime::GetInstance()->Asking());
    uint8_t request[64];
    EXPECT_EQ(::recv(silent, request, sizeof(request), 0), 48);
    // The task window was measured from the device clock: 2026-01-01 00:00 UTC + 18 h.
    const auto saved = nlohmann::json::parse(StoredPlayerData(), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["firstLogon"]["firstLogonTime"],
              DateTime::FromCivil(2026, 1, 1, 18, 0, 0).ticks);
}

} // namespace
