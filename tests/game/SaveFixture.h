#pragma once

// A fresh player state on a private store, with small tables and a simulated clock.

#include "game/app/MessageManage.h"
#include "game/data/ConfigManager.h"
#include "game/save/Escaping.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/core/Random.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace savetest {

// 2024-03-10 12:00:00 UTC.
constexpr double StartUnix = 1710072000.0;

// A loopback UDP port with nobody listening: a request to it is refused at once.
inline int UnusedUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Counts the messages it is registered for.
class MessageSpy {
public:
    void Listen(MessageEnum message) {
        listened = message;
        MessageManage::Initial()->Logon(message, this, &MessageSpy::On);
    }
    void On() { ++count; }
    int count = 0;

private:
    MessageEnum listened = MessageEnum::MoneyChange;
};

// Small tables whose first rows are not the starter rows, so "first with purchase 0" is tested.
inline void FillTables() {
    ConfigManager* config = ConfigManager::Initial();
    config->ConfigCar = CarConfig{};
    config->ConfigCar.buyCar = {BuyCar{10002, 1, 500, {}}, BuyCar{10001, 0, 0, {}}, BuyCar{10003, 0, 0, {}},
                                BuyCar{10004, 4, 3, {}}, BuyCar{10005, 4, 5, {}}};
    config->ConfigCar.carUnlock = {CarUnlock{1, false, 10004, 2}, CarUnlock{2, false, 10005, -1}};
    config->ConfigWeapon = WeaponConfig{};
    config->ConfigWeapon.buyWeapon = {BuyWeapon{50002, 2, 3}, BuyWeapon{50001, 0, 0}, BuyWeapon{50003, 0, 0}};
    config->ConfigShow = ShowConfig{};
    config->ConfigShow.weaponShow = {WeaponShow{50002, false, 0}, WeaponShow{50001, false, 1},
                                     WeaponShow{50003, false, 2}, WeaponShow{60001, false, 0},
                                     WeaponShow{60002, true, 0}};
    config->ConfigShow.carShow = {carShow{10001, false}, carShow{10002, false}, carShow{10003, false},
                                  carShow{10004, false}, carShow{10005, false}, carShow{10008, false},
                                  carShow{10009, false}};
    config->ConfigSecretStore = SecretStoreConfig{};
    // 60002 is revealed in the show table, so it never enters the stock.
    config->ConfigSecretStore.SecretStoren = {secretStoren{60001, 0, 100, 0, 0, ""}, secretStoren{60002, 1, 0, 3, 0, ""},
                                              secretStoren{60003, 2, 200, 2, 0, ""}, secretStoren{60004, 1, 0, 4, 0, ""},
                                              secretStoren{60005, 0, 300, 0, 0, ""}};
    config->ConfigWorldBoss = WorldBossConfig{};
    WorldBoss boss;
    boss.bossId = 30006;
    boss.life = 2000;
    config->ConfigWorldBoss.worldBoss = {boss};
    config->ConfigCheck = CheckConfig{};
    config->ConfigCheck.checkPoin.resize(60);
    for (size_t i = 0; i < 60; ++i) {
        config->ConfigCheck.checkPoin[i].id = static_cast<int>(i) + 1;
    }
}

class SaveFixture : public ::testing::Test {
protected:
    void SetUp() override {
        rt::ProcessReset::RunAll();
        if (!dir.empty()) {   // a table of cases calls SetUp once per case
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
        dir = std::filesystem::temp_directory_path() /
              ("zorvik-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "prefs.db").string();
        rt::Prefs::Open(file);
        rt::Clock::UseSimulated(StartUnix);
        rt::Clock::SetUtcOffset(0);
        // Never the real time server: a closed loopback port refuses at once.
        rt::Settings::Set("time_server", "127.0.0.1:" + std::to_string(UnusedUdpPort()));
        rt::Settings::Set("time_server_timeout_ms", "300");
        rt::Random::InitState(7);
        FillTables();
    }

    void TearDown() override {
        rt::Prefs::Close();
        rt::ProcessReset::RunAll();
        rt::Clock::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    PlayerDataManager* Player() { return PlayerDataManager::Initial(); }

    // Start-up as the start component does it, on whatever the store holds.
    PlayerDataManager* StartUp() {
        PlayerDataManager* player = Player();
        player->InitModifiedLine();
        player->PlayerStorage();
        player->CheckResetTheSaveTime();
        return player;
    }

    // The app leaves and comes back as a new process would, `seconds` later.
    void Relaunch(double seconds = 0.0) {
        rt::Prefs::Close();
        rt::ProcessReset::RunAll();
        rt::Clock::Advance(seconds);
        FillTables();
        rt::Prefs::Open(file);
    }

    template <class T>
    static void Put(const char* key, const T& record) {
        rt::Prefs::SetString(key, Escaping::Deserialization(record));
    }

    template <class T>
    static T Get(const char* key) {
        T record{};
        EXPECT_TRUE(Escaping::TrySerialize(rt::Prefs::GetString(key), record)) << key;
        return record;
    }

    std::filesystem::path dir;
    std::string file;
    static inline int counter = 0;
};

} // namespace savetest
