#pragma once

#include "game/app/Singleton.h"
#include "game/data/CarConfig.h"
#include "game/data/CheckConfig.h"
#include "game/data/RewardConfig.h"
#include "game/data/SecretStoreConfig.h"
#include "game/data/ShowConfig.h"
#include "game/data/UpgradeConfig.h"
#include "game/data/WeaponConfig.h"
#include "game/data/WorldBossConfig.h"

#include <string>

// Owns the eight balance tables, loaded from the shipped documents at start-up and again when the
// purchase line switches the folder. Everyone reads the tables here; only the resolve operations
// replace them.
class ConfigManager : public Singleton<ConfigManager> {
public:
    static constexpr const char* standardFolder = "Config";
    static constexpr const char* modifiedLineFolder = "ModifiedLine";

    ConfigManager() = default;

    // Loads every table from the folder the purchase-line flag chooses: "ModifiedLine" once the
    // player has paid (PlayerDataManager::GetModifiedLine), "Config" otherwise.
    bool Init();
    // Loads every table from `folder` (the world boss always comes from "Config"). On a missing
    // or undecodable document prints one line naming the file and where it went wrong, changes
    // no table, and returns false: start-up stops.
    bool Init(const std::string& folder);

    bool CarConfigResolve(const std::string& folder);
    bool CheckConfigResolve(const std::string& folder);
    bool RewardConfigResolve(const std::string& folder);
    bool ShowConfigResolve(const std::string& folder);
    bool WeaponConfigResolve(const std::string& folder);
    bool UpgradeConfigResolve(const std::string& folder);
    bool SecretStoreConfigResolve(const std::string& folder);
    bool WorldBossConfigResolve();

    // The folder of the last successful Init.
    const std::string& GetFolder() const { return folder; }
    // The line printed for the last failure, or empty.
    const std::string& GetLastError() const { return lastError; }

    // The tables. The save keeps its reveal flags in a ShowConfig seeded from ConfigShow.
    CarConfig ConfigCar;
    CheckConfig ConfigCheck;
    RewardConfig ConfigReward;
    ShowConfig ConfigShow;
    WeaponConfig ConfigWeapon;
    UpgradeConfig ConfigUpgrade;
    SecretStoreConfig ConfigSecretStore;
    WorldBossConfig ConfigWorldBoss;

private:
    template <class Root>
    bool Resolve(const std::string& fromFolder, const char* name, Root& table);

    std::string folder;
    std::string lastError;
};
