#pragma once

#include "data/JsonRecord.h"
#include "save/Gate.h"
#include "save/TimeRecords.h"

#include <optional>
#include <string>
#include <vector>

// Music and sound switches.
struct GameAudio {
    bool isMusic = false;
    bool isSound = false;
};

// One player property and its level.
struct PlayerProperty {
    int propertyType = 0;    // PropertyType: 1 Life, 2 Defend, 3 Weight, 4 Earnings
    int propertylevel = 0;   // from 0
};

// A weapon fitted to a car.
struct EquipWeapon {
    int weaponType = 0;   // mount type
    int weaponId = 0;
};

// An owned car with its fitted weapons (at most one per weapon type).
struct PlayerHoldCar {
    int id = 0;
    std::vector<EquipWeapon> weapons;
};

struct PlayerCarDebri {
    int carId = 0;
    int carDebri = 0;   // fragments held
};

// An owned weapon and its strengthening level.
struct PlayerHoldWeapon {
    int weaponId = 0;
    int weaponType = 0;
    int weaponLevel = 0;   // from 0
};

struct PlayerWeaponDebri {
    int weaponId = 0;
    int weaponDebri = 0;
};

// One tutorial-task reward slot.
struct PlayerObtainNoobMissionReward {
    bool hasGetReward = false;     // reward collected
    bool playerHasCheck = false;   // seen completed
};

// Today's random draws.
struct RollingData {
    int rollCoins = 0;
    int rollMat = 0;
};

// One-time offers bought.
struct ShoppingData {
    bool chrismasPurchase = false;
    bool OneTimeOfferPurchase = false;
};

struct PlayerGuide {
    int guiStage = 0;
    bool hasDown = false;   // that guide stage is done
};

struct GuideIndex {
    int guiIndex = 0;   // from 0
};

// The player's own record: wallet, inventory, progress and settings.
struct PlayerData {
    int money = 0;                        // 0..99999999
    int strongFossil = 0;                 // 0..999999
    std::optional<std::string> name;      // nickname; none until set (JSON null)
    Gate gate;
    GameAudio audio;
    bool isAdv = false;                   // ads removed by purchase
    std::vector<PlayerProperty> property;
    int selectCar = 0;                    // id of the car driven
    std::vector<PlayerHoldCar> holdCar;
    std::vector<PlayerCarDebri> carDebri;
    std::vector<PlayerHoldWeapon> holdWeapon;
    std::vector<PlayerWeaponDebri> weaponDebri;
    std::vector<PlayerObtainNoobMissionReward> obtainReward;   // exactly 4 after loading
    bool isAgain = false;
    bool isRestart = false;
    RollingData rollingData;
    ShoppingData shoppingData;
    SavedZeroTime resetTime;
    FirstLogon firstLogon;
    std::vector<PlayerGuide> playerGuide;
    GuideIndex guideIndex;
};

ZORVIK_JSON_RECORD(GameAudio, isMusic, isSound)
ZORVIK_JSON_RECORD(PlayerProperty, propertyType, propertylevel)
ZORVIK_JSON_RECORD(EquipWeapon, weaponType, weaponId)
ZORVIK_JSON_RECORD(PlayerHoldCar, id, weapons)
ZORVIK_JSON_RECORD(PlayerCarDebri, carId, carDebri)
ZORVIK_JSON_RECORD(PlayerHoldWeapon, weaponId, weaponType, weaponLevel)
ZORVIK_JSON_RECORD(PlayerWeaponDebri, weaponId, weaponDebri)
ZORVIK_JSON_RECORD(PlayerObtainNoobMissionReward, hasGetReward, playerHasCheck)
ZORVIK_JSON_RECORD(RollingData, rollCoins, rollMat)
ZORVIK_JSON_RECORD(ShoppingData, chrismasPurchase, OneTimeOfferPurchase)
ZORVIK_JSON_RECORD(PlayerGuide, guiStage, hasDown)
ZORVIK_JSON_RECORD(GuideIndex, guiIndex)

// Written by hand for the one nullable string: a null name stays null both ways.
template <class BasicJson, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0>
void from_json(const BasicJson& json, PlayerData& record) {
    using json_record::ReadMember;
    json_record::RequireObject(json);
    ReadMember(json, "money", record.money);
    ReadMember(json, "strongFossil", record.strongFossil);
    const auto name = json.find("name");
    if (name != json.end() && !name->is_null()) {
        std::string text;
        ReadMember(json, "name", text);
        record.name = std::move(text);
    }
    ReadMember(json, "gate", record.gate);
    ReadMember(json, "audio", record.audio);
    ReadMember(json, "isAdv", record.isAdv);
    ReadMember(json, "property", record.property);
    ReadMember(json, "selectCar", record.selectCar);
    ReadMember(json, "holdCar", record.holdCar);
    ReadMember(json, "carDebri", record.carDebri);
    ReadMember(json, "holdWeapon", record.holdWeapon);
    ReadMember(json, "weaponDebri", record.weaponDebri);
    ReadMember(json, "obtainReward", record.obtainReward);
    ReadMember(json, "isAgain", record.isAgain);
    ReadMember(json, "isRestart", record.isRestart);
    ReadMember(json, "rollingData", record.rollingData);
    ReadMember(json, "shoppingData", record.shoppingData);
    ReadMember(json, "resetTime", record.resetTime);
    ReadMember(json, "firstLogon", record.firstLogon);
    ReadMember(json, "playerGuide", record.playerGuide);
    ReadMember(json, "guideIndex", record.guideIndex);
}

template <class BasicJson, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0>
void to_json(BasicJson& json, const PlayerData& record) {
    using json_record::WriteMember;
    json = BasicJson::object();
    WriteMember(json, "money", record.money);
    WriteMember(json, "strongFossil", record.strongFossil);
    if (record.name) {
        WriteMember(json, "name", *record.name);
    } else {
        json["name"] = nullptr;
    }
    WriteMember(json, "gate", record.gate);
    WriteMember(json, "audio", record.audio);
    WriteMember(json, "isAdv", record.isAdv);
    WriteMember(json, "property", record.property);
    WriteMember(json, "selectCar", record.selectCar);
    WriteMember(json, "holdCar", record.holdCar);
    WriteMember(json, "carDebri", record.carDebri);
    WriteMember(json, "holdWeapon", record.holdWeapon);
    WriteMember(json, "weaponDebri", record.weaponDebri);
    WriteMember(json, "obtainReward", record.obtainReward);
    WriteMember(json, "isAgain", record.isAgain);
    WriteMember(json, "isRestart", record.isRestart);
    WriteMember(json, "rollingData", record.rollingData);
    WriteMember(json, "shoppingData", record.shoppingData);
    WriteMember(json, "resetTime", record.resetTime);
    WriteMember(json, "firstLogon", record.firstLogon);
    WriteMember(json, "playerGuide", record.playerGuide);
    WriteMember(json, "guideIndex", record.guideIndex);
}
