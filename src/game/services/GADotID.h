/*
 * Holds the texts sent to the analytics and builds the numbered ones. Whole events are used as
 * they stand, prefixes go through Of, or through OfWeaponLevel when two numbers are needed. There
 * is no state: the constants are literals and both builders return a new string. GAManager
 * forwards the text unchanged, so an edited text counts as a different event.
 */
#pragma once

#include <string>

// Every design event the game sends. Names ending in "_" are prefixes: the event is the prefix
// directly followed by a number (Of), e.g. Of(GameWin, 12) is "zorvik_game_win_12".
class GADotID {
public:
    static constexpr const char* Enter = "zorvik_enter";
    static constexpr const char* GameBegin = "zorvik_game_begi";
    static constexpr const char* HomeTapToEdit = "home_taptoedit";

    // These four are whole events; put through Of, the number would run straight on, as in
    // "upgrade_hp_video3".
    static constexpr const char* UpgradeHpVideo = "upgrade_hp_video";
    static constexpr const char* UpgradeDefenseVideo = "upgrade_defense_video";
    static constexpr const char* UpgradeWeightVideo = "upgrade_weight_video";
    static constexpr const char* UpgradeCoinVideo = "upgrade_coin_video";
    // The closing underscore is the only separator, and the capital L is part of the text:
    // Of(UpgradeHpLevel, 3) gives "upgrade_hp_Level_3".
    static constexpr const char* UpgradeHpLevel = "upgrade_hp_Level_";
    static constexpr const char* UpgradeDefenseLevel = "upgrade_defense_Level_";
    static constexpr const char* UpgradeWeightLevel = "upgrade_weight_Level_";
    static constexpr const char* UpgradeCoinLevel = "upgrade_coin_Level_";

    // SDKManager::ShowRewardAd sends this for each reward paid out, whatever the placement, so it
    // overlaps with the placements' own events.
    static constexpr const char* AllVideo = "all_video";
    // The win and fail names come in two kinds: the one with the closing underscore needs a
    // number, the "_video" one is complete.
    static constexpr const char* GameWin = "zorvik_game_win_";
    static constexpr const char* GameWinVideo = "zorvik_game_win_video";
    static constexpr const char* GameFail = "zorvik_game_fail_";
    static constexpr const char* GameFailVideo = "zorvik_game_fail_video";
    // The 10 is fixed text here, not a number to be filled in.
    static constexpr const char* Level10Video = "level_10_video";
    static constexpr const char* JumpBoss = "Jumpboss_";

    static constexpr const char* UnlockCar = "Unlock_car_";
    // The second underscore keeps this series apart from UnlockCar: number 6 gives "Unlock_car__6"
    // here and "Unlock_car_6" there. Dropping it would merge the two.
    static constexpr const char* UnlockCarByTask = "Unlock_car__";
    static constexpr const char* UnlockWeapon = "Unlock_weapon_";
    // The same rule for weapons: number 4 gives "Unlock_weapon__4" here and "Unlock_weapon_4"
    // above.
    static constexpr const char* UnlockWeaponByTask = "Unlock_weapon__";
    static constexpr const char* UpgradeWeapon = "upgrade_weapon_";   // + id + "_" + level: OfWeaponLevel

    static constexpr const char* EquipmentUpgrade = "equipment_upgrade";
    static constexpr const char* EquipmentPlusMaterial = "equipment_plus_material";
    static constexpr const char* HomePlusCoin = "home_plus_coin";
    static constexpr const char* EquipmentPlusCoin = "equipment_plus_coin";

    static constexpr const char* Shop = "shop";
    static constexpr const char* ShopPlusCoinVideo = "shop_plus_coin_video";
    static constexpr const char* ShopPlusMaterialVideo = "shop_plus_material_video";
    // The digits in the shop names are fixed text. They cannot be produced by Of, which would lose
    // the leading zero: 99 becomes "99", not "099".
    static constexpr const char* ShopMoney099 = "shop_money_099";
    static constexpr const char* ShopMoney499 = "shop_money_499";
    static constexpr const char* ShopMoney999 = "shop_money_999";
    static constexpr const char* ShopMoney1999 = "shop_money_1999";
    static constexpr const char* ShopMoney2999 = "shop_money_2999";
    static constexpr const char* ShopMaterial099 = "shop_material_099";
    static constexpr const char* ShopMaterial499 = "shop_material_499";
    static constexpr const char* ShopMaterial999 = "shop_material_999";
    static constexpr const char* ShopMaterial1999 = "shop_material_1999";
    static constexpr const char* ShopMaterial2999 = "shop_material_2999";
    static constexpr const char* ShopLimitedOffer699 = "shop_LimitedOffer_699";
    static constexpr const char* NoAds = "noads";

    static constexpr const char* OpenWeaponShop = "open_weapon_shop";
    // Both weapon shop names below take a number, unlike OpenWeaponShop: number 2 gives
    // "weapon_shop_2" and "weapon_shop_video_2".
    static constexpr const char* WeaponShop = "weapon_shop_";
    static constexpr const char* WeaponShopVideo = "weapon_shop_video_";

    static constexpr const char* Task = "task";
    // The closing 5 and 6 belong to the names, as does the hyphen in "task_ArrivalsLevel-5"; all
    // three are sent whole.
    static constexpr const char* TaskHaveWeapons5 = "task_haveweapons5";
    static constexpr const char* TaskHaveCar6 = "task_havecar6";
    static constexpr const char* TaskArrivalsLevel5 = "task_ArrivalsLevel-5";

    static constexpr const char* ActivityCoin = "activity_coin";
    static constexpr const char* ActivityMaterials = "activity_materials";
    static constexpr const char* ActivityCoinVideo = "activity_coin_video";
    static constexpr const char* ActivityMaterialsVideo = "activity_materials_video";

    static constexpr const char* WorldBoss = "worldboss";
    static constexpr const char* WorldBossVideo = "worldboss_video";

    // SDKManager::ShowFullAd sends this just before it asks for an interstitial, so it counts
    // requests, not ads that were displayed.
    static constexpr const char* TablePlaque = "table_plaque";
    // Sent when a rewarded request fails, but held back until 60 seconds have built up since the
    // last such event.
    static constexpr const char* NoVideo = "novideo";

    // The custom dimensions: "day" + play day, and the A/B group's text.
    static constexpr const char* DayDimension = "day";
    // ChoosePacing gives group 1 the A text and every other group number the B text.
    static constexpr const char* GroupA = "textA";
    static constexpr const char* GroupB = "textB";

    // The prefix must not be null, and nothing is put between it and the number; a negative number
    // keeps its minus sign.
    static std::string Of(const char* prefix, int number) { return prefix + std::to_string(number); }
    // "upgrade_weapon_" + weapon id + "_" + level.
    static std::string OfWeaponLevel(int weaponId, int level) {
        // The first to_string makes this a string concatenation; adding the bare int would move
        // the pointer instead. The middle underscore keeps pairs distinct: weapon 1 at level 23
        // ends in "1_23", weapon 12 at level 3 in "12_3".
        return UpgradeWeapon + std::to_string(weaponId) + "_" + std::to_string(level);
    }
};
