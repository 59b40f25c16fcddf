#pragma once

#include "game/save/Gate.h"
#include "game/save/TimeRecords.h"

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
