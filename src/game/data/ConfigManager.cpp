/*
 * Loads the balance tables from JSON documents into typed records. Init picks a folder and
 * resolves the tables one after another into a temporary manager, whose tables are moved into this
 * one only when the whole set has loaded. Each resolve operation names its document and target and
 * leaves the work to the Resolve template, which fetches the text, parses it, decodes it and
 * records an error line on failure.
 */
#include "game/data/ConfigManager.h"

#include "game/app/ResourcesManager.h"
#include "game/data/ConfigJson.h"
#include "game/save/Escaping.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/io/JsonText.h"
#include "runtime/io/Resources.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <SDL_log.h>

namespace {

// nlohmann prefixes its messages with "[json.exception.<kind>.<id>] "; the reader wants the rest.
std::string WithoutExceptionTag(const char* what) {
    // "[json.exception.type_error.302] type must be string" becomes "type must be string". Text
    // without a leading bracket or without "] " is returned whole.
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find("] ");
        if (end != std::string::npos) {
            text.erase(0, end + 2);
        }
    }
    return text;
}

} // namespace

bool ConfigManager::Init() {
    return Init(PlayerDataManager::Initial()->GetModifiedLine() ? modifiedLineFolder : standardFolder);
}

bool ConfigManager::Init(const std::string& fromFolder) {
    // All or nothing: a set that fails halfway must not leave tables of two sets mixed.
    ConfigManager staged;
    // The chain stops at the first table that fails, so the error kept is that table's and later
    // documents are not read.
    const bool loaded = staged.CarConfigResolve(fromFolder) && staged.CheckConfigResolve(fromFolder) &&
                        staged.RewardConfigResolve(fromFolder) && staged.ShowConfigResolve(fromFolder) &&
                        staged.WeaponConfigResolve(fromFolder) && staged.UpgradeConfigResolve(fromFolder) &&
                        staged.SecretStoreConfigResolve(fromFolder) && staged.WorldBossConfigResolve();
    // Copied before the early return so that a failure is reported from this object; after a
    // success it clears the message of an earlier failure.
    lastError = staged.lastError;
    if (!loaded) {
        return false;
    }
    ConfigCar = std::move(staged.ConfigCar);
    ConfigCheck = std::move(staged.ConfigCheck);
    ConfigReward = std::move(staged.ConfigReward);
    ConfigShow = std::move(staged.ConfigShow);
    ConfigWeapon = std::move(staged.ConfigWeapon);
    ConfigUpgrade = std::move(staged.ConfigUpgrade);
    ConfigSecretStore = std::move(staged.ConfigSecretStore);
    ConfigWorldBoss = std::move(staged.ConfigWorldBoss);
    // Set only once the tables are in place, so a failed load leaves the folder naming the set
    // still in use.
    folder = fromFolder;
    return true;
}

// Called on its own, a resolve operation replaces just its one table and leaves the recorded
// folder as it was.
bool ConfigManager::CarConfigResolve(const std::string& fromFolder) {
    return Resolve(fromFolder, "CarConfig", ConfigCar);
}

bool ConfigManager::CheckConfigResolve(const std::string& fromFolder) {
    return Resolve(fromFolder, "CheckConfig", ConfigCheck);
}

bool ConfigManager::RewardConfigResolve(const std::string& fromFolder) {
    return Resolve(fromFolder, "RewardConfig", ConfigReward);
}

bool ConfigManager::ShowConfigResolve(const std::string& fromFolder) {
    return Resolve(fromFolder, "ShowConfig", ConfigShow);
}

bool ConfigManager::WeaponConfigResolve(const std::string& fromFolder) {
    return Resolve(fromFolder, "WeaponConfig", ConfigWeapon);
}

bool ConfigManager::UpgradeConfigResolve(const std::string& fromFolder) {
    return Resolve(fromFolder, "UpgradeConfig", ConfigUpgrade);
}

bool ConfigManager::SecretStoreConfigResolve(const std::string& fromFolder) {
    return Resolve(fromFolder, "SecretStoreConfig", ConfigSecretStore);
}

bool ConfigManager::WorldBossConfigResolve() {
    // The world-boss event is the same for every player, bought or not.
    return Resolve(standardFolder, "WorldBossConfig", ConfigWorldBoss);
}

// Defined here rather than in the header because its callers are all in this file, which also
// keeps the JSON headers away from users of the tables.
template <class Root>
bool ConfigManager::Resolve(const std::string& fromFolder, const char* name, Root& table) {
    // Through the resource cache while the app runs; straight from the package without a scene.
    ResourcesManager* cache = ResourcesManager::Initial();
    const std::shared_ptr<rt::TextAsset> asset = cache != nullptr
                                                     ? cache->LoadRes<rt::TextAsset>(fromFolder, name)
                                                     : rt::Resources::Load<rt::TextAsset>(fromFolder, name);
    if (asset == nullptr) {
        lastError = "config table " + fromFolder + "/" + name + ".json is missing";
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", lastError.c_str());
        return false;
    }
    // Error lines name the asset's own file where it has one, otherwise the folder and table name.
    const std::string file = asset->file.empty() ? fromFolder + "/" + name : asset->file;
    // Parsed here for the byte position of a syntax error; decoded by the records' codec.
    nlohmann::ordered_json json;
    rt::JsonText::Error bad;
    if (!rt::JsonText::Parse(asset->text, json, &bad)) {
        lastError = "config table " + file + ": " + bad.Describe(asset->text);
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", lastError.c_str());
        return false;
    }
    // Decoding goes into a fresh record, so a document that fails partway leaves the caller's
    // table untouched.
    Root decoded{};
    std::string error;
    if (Escaping::FromJson(json, decoded, &error)) {
        table = std::move(decoded);
        return true;
    }
    lastError = "config table " + file + ": " + WithoutExceptionTag(error.c_str());
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", lastError.c_str());
    return false;
}
