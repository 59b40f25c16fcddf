/*
 * Gives the save records their conversions to and from JSON, so that the structs themselves can
 * stay free of it. Most records need one macro line naming the struct and its fields. PlayerData
 * has a handwritten pair instead, from_json filling an existing record and to_json building a
 * fresh object, and nlohmann's library finds these by argument type when a value is converted. The
 * two functions must agree on every key: a field added to just one of them is either lost on
 * saving or ignored on loading.
 */
#pragma once

// The JSON mapping of the save records, for the code that reads and writes the save; the records
// themselves are plain structs that need no JSON. Some save records hold table records.
#include "game/data/ConfigJson.h"
#include "game/data/JsonRecord.h"
#include "game/save/CarUnlockData.h"
#include "game/save/DailyQuestMission.h"
#include "game/save/Gate.h"
#include "game/save/Interest.h"
#include "game/save/ModifiedLine.h"
#include "game/save/MysteryShop.h"
#include "game/save/PlayerData.h"
#include "game/save/TextJust.h"
#include "game/save/TimeData.h"
#include "game/save/TimeRecords.h"
#include "game/save/WorldBossData.h"
#include "game/services/GADimensionality.h"

// save/CarUnlockData.h
ZORVIK_JSON_RECORD(CarUnlockData, isShake, unlockCount, isFinish, carUnlock)

// save/DailyQuestMission.h
ZORVIK_JSON_RECORD(DailyQuestMission, count, isComplete, isReceive)

// save/Gate.h
ZORVIK_JSON_RECORD(GateShow, gate)
ZORVIK_JSON_RECORD(Gate, stage, gateNumber, seeBoos, getDebris, show, beyondStage, beyondGateNumber, failBack,
                   gameClear)

// save/Interest.h
ZORVIK_JSON_RECORD(Interest, number, day, residueTime, recordTime, interest)

// save/ModifiedLine.h
ZORVIK_JSON_RECORD(ModifiedLine, modifiedLine)

// save/MysteryShop.h
ZORVIK_JSON_RECORD(MysteryShopAllId, id, buyType)
ZORVIK_JSON_RECORD(MysteryShopGoods, id, buyType, isBuy)
ZORVIK_JSON_RECORD(MysteryShopWeaponDebri, id, number)
ZORVIK_JSON_RECORD(MysteryShop, data, all, goods, debris)

// save/PlayerData.h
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
    // Comes before any lookup, since the lines below treat the value as an object with named
    // members.
    json_record::RequireObject(json);
    // The quoted keys are the names found in existing saves. Renaming a C++ field is harmless as
    // long as its key stays; changing the key cuts the field off from data already stored.
    ReadMember(json, "money", record.money);
    ReadMember(json, "strongFossil", record.strongFossil);
    const auto name = json.find("name");
    // A missing name and an explicit null are handled alike: record.name is left as the caller
    // passed it in. Reading into a record that already has a name therefore does not clear it.
    if (name != json.end() && !name->is_null()) {
        // The text is read into a plain string first and then moved into the nullable field, so
        // the field becomes non-null just on this path.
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

// The template accepts any nlohmann basic_json type, so the same code serves both the key-sorted
// json and the ordered_json used by the save dump. With ordered_json the members come out in the
// order of the calls below; with the sorted type that order has no effect.
template <class BasicJson, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJson>::value, int> = 0>
void to_json(BasicJson& json, const PlayerData& record) {
    using json_record::WriteMember;
    // Starts from an empty object, which discards whatever the target held before, so no stale
    // members can survive next to the ones written here.
    json = BasicJson::object();
    WriteMember(json, "money", record.money);
    WriteMember(json, "strongFossil", record.strongFossil);
    // The pointer-like test must come before the dereference, because the name may be unset.
    if (record.name) {
        WriteMember(json, "name", *record.name);
    } else {
        // Writes the key with a null value instead of leaving it out. The reader skips a null, so
        // a newly constructed record loaded from this keeps the name it was constructed with.
        json["name"] = nullptr;
    }
    // From here on the keys mirror those of from_json one for one, and both lists run in the same
    // order, which makes a missing field easy to spot when they are compared.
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

// save/TextJust.h
ZORVIK_JSON_RECORD(TextJust, toSdjust)

// save/TimeData.h
ZORVIK_JSON_RECORD(TimeData, _firstLogon, _resetTime)

// save/TimeRecords.h
ZORVIK_JSON_RECORD(SavedZeroTime, savedTime)
ZORVIK_JSON_RECORD(FirstLogon, firstLogonTime)

// save/WorldBossData.h
ZORVIK_JSON_RECORD(WorldBossData, hp, cd, isEndBoss, isOpenBoss, openBossRemainingTimeOn,
                   defeatBoosRemainingTimeOn, logonTime, recordTime)

// services/GADimensionality.h
ZORVIK_JSON_RECORD(GADimensionality, count, dimensionalityTime)
